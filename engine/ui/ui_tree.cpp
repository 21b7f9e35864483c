/*
 * Flattens the canvas hierarchy into a node list. rootCanvases picks and orders the outermost
 * canvases, and collect walks down from each, passing rectangle, opacity and hit blocking from
 * parent to children. The list is built anew on every call and holds plain pointers, so it must
 * not be kept once objects may be destroyed.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_layout.h"

namespace eng {

namespace {

void collect(SceneObject& object, Canvas* canvas, const ScreenRect& parentRect, float alpha, bool blocks,
             std::vector<UiNode>& out) {
    if (!object.shownSelf() || object.isBeingDestroyed()) return;
    UiNode node;
    node.object = &object;
    node.canvas = canvas;
    // Only the root canvas's own object matches here; a nested canvas is placed by its RectLayout
    // like other elements.
    if (object.getComponent<Canvas>() == canvas)
        node.rect = parentRect;
    else if (RectLayout* layout = object.getComponent<RectLayout>())
        node.rect = layout->layoutIn(parentRect);
    else
        node.rect = parentRect;
    for (auto& c : object.components())
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->isActiveAndEnabled()) {
            // Changes this call's copy, so siblings are unaffected; nested groups of 0.5 and 0.5
            // give 0.25.
            alpha *= group->alpha;
            blocks = blocks && group->takesPointerHits;
        }
    node.alpha = alpha;
    node.blocksHits = blocks;
    out.push_back(node);
    ScreenRect rect = node.rect;
    for (SceneObject* child : object.children()) collect(*child, canvas, rect, alpha, blocks, out);
}

} // namespace

std::vector<Canvas*> rootCanvases(const Scene& scene) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : scene.findComponents<Canvas>()) {
        if (!canvas->isActiveAndEnabled()) continue;
        SceneObject* parent = canvas->object().parent();
        if (parent && parent->getComponentInParent<Canvas>()) continue; // drawn with its outer canvas
        roots.push_back(canvas);
    }
    // Stable, so canvases with equal sortOrder keep the order findComponents gave.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

std::vector<UiNode> collectUiNodes(const Scene& scene) {
    std::vector<UiNode> nodes;
    for (Canvas* canvas : rootCanvases(scene))
        collect(canvas->object(), canvas, canvas->screenRect(), 1.0f, true, nodes);
    return nodes;
}

} // namespace eng
