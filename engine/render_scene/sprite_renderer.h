/*
 * Holds the settings that RenderSystem::drawScene() copies into a SpriteDraw; animation code can
 * change the tint through IColorTarget.
 */
#pragma once
// A sprite drawn at its object's world transform.
#include "engine/anim/color_target.h"
#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_commands.h"
#include "engine/render_scene/render_assets.h"

namespace eng {

class SpriteRenderer : public Component, public IColorTarget {
public:
    Color animatedColor() const override { return color; }
    void setAnimatedColor(Color c) override { color = c; }
    // While this is empty, drawScene() skips the component, even an enabled one.
    AssetRef<Sprite> sprite;
    Color color{1.0f};
    int sortOrder = 0;
    bool flipX = false;
    bool flipY = false;
    bool additive = false;

    void describe(FieldVisitor& v) override;
};

} // namespace eng
