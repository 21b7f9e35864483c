#pragma once
// An image or panel (scene data kind "Image"). With a sprite it draws the
// picture, tinted, optionally filled partly (progress bars, radial timers).
// Without one it draws a panel: a rounded rectangle with an optional top-to-bottom
// gradient, an outline and a soft shadow. Sizes are canvas units.
#include "engine/core/assets.h"
#include "engine/render/draw_commands.h"
#include "engine/render_scene/render_assets.h"
#include "engine/ui/ui_graphic.h"

namespace eng {

class ImageView : public UiGraphic {
public:
    AssetRef<Sprite> sprite;
    ImageFill fillMethod = ImageFill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
    bool preserveAspect = false; // fit the sprite inside the rectangle, centred

    // Panel look.
    float cornerRadius = 0.0f;
    bool gradient = false;
    Color gradientBottom{1.0f};
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color shadowColor{0.0f}; // transparent: no shadow
    Vec2 shadowOffset{0.0f, 6.0f};
    float shadowSoftness = 0.0f;

    void describe(FieldVisitor& v) override;
    void paint(UiPaintContext& context, const ScreenRect& rect) override;

    void setFillAmount(float amount);
    // The rectangle the picture occupies (smaller than rect when keeping its aspect).
    ScreenRect pictureRect(const ScreenRect& rect) const;
};

} // namespace eng
