/*
 * Works out how many pixels one canvas unit covers, from the screen size and the reference
 * resolution, and finds the canvas above an object.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Canvas::describe(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleWithScreen", scaleWithScreen);
    v("sortOrder", sortOrder);
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreen) return 1.0f;
    // The ratios below need positive sizes for division and log2; anything else falls back to one
    // pixel per unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize_.x <= 0.0f ||
        screenSize_.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for match 0.5.
    float logWidth = std::log2(screenSize_.x / referenceResolution.x);
    float logHeight = std::log2(screenSize_.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With the reference 1080 x 1920 and a screen of 2160 x 1920 the logs are 1 and 0, so match 0
    // gives 2, match 1 gives 1 and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

ScreenRect Canvas::screenRect() const {
    float s = scaleFactor();
    return ScreenRect{Vec2(0.0f), screenSize_, Vec2(s)};
}

Canvas* Canvas::of(const SceneObject& object) { return object.getComponentInParent<Canvas>(); }

} // namespace eng
