#pragma once
// The root of a UI tree. Children are laid out in canvas units against a
// reference resolution (portrait 1080 x 1920) and scaled to the real screen:
// match = 0 follows the width, 1 the height, values between blend the two.
#include "engine/core/scene_object.h"
#include "engine/ui/screen_rect.h"

namespace eng {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    bool scaleWithScreen = true; // false: one canvas unit is one pixel
    int sortOrder = 0; // canvases with higher orders draw on top and are hit first

    void describe(FieldVisitor& v) override;

    // The app (or a headless test) tells every canvas the drawable size each frame.
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    Vec2 screenSize() const { return screenSize_; }
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The whole screen, at the canvas scale.
    ScreenRect screenRect() const;

    // The canvas an object's UI belongs to (the nearest one above it), or null.
    static Canvas* of(const SceneObject& object);

private:
    Vec2 screenSize_{1080.0f, 1920.0f};
};

} // namespace eng
