#pragma once
// Every shown UI element of a scene in drawing order: canvases by sort order,
// then each canvas depth first, parents before children, siblings in order.
// Hit testing walks the same list from the back (front-most first).
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/screen_rect.h"

namespace eng {

class Canvas;

struct UiNode {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    ScreenRect rect;
    float alpha = 1.0f; // product of the canvas groups' alphas
    bool blocksHits = true; // false under a canvas group that lets hits through
};

std::vector<UiNode> collectUiNodes(const Scene& scene);

// Root canvases (those not inside another canvas) that are shown, by sort order.
std::vector<Canvas*> rootCanvases(const Scene& scene);

} // namespace eng
