/*
 * Paints one frame of UI in a single pass over the nodes from collectUiNodes. The screen size goes
 * to the canvases first, then the focused button is looked up once, and the loop hands each
 * visible node's rectangle and opacity to the active graphics on that object. The focused object
 * gets two extra layers, one before and one after its own graphics.
 */
#include "engine/ui/ui_painter.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/estimated_text_measurer.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/focus_highlight.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image_view.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_tree.h"

namespace eng {

namespace {

// The keyboard focus to draw this frame, if any.
struct FocusDraw {
    // Null means no focus; a node's object is a real one, so the loop then matches none.
    const SceneObject* target = nullptr;
    FocusHighlightLook look;
};

FocusDraw focusToDraw(const Scene& scene) {
    FocusDraw draw;
    const FocusNavigator* navigator = scene.system<FocusNavigator>();
    if (!navigator) return draw;
    FocusGroup* group = nullptr;
    Button* button = navigator->highlightedButton(scene, &group);
    if (!button || !group) return draw;
    draw.target = &button->object();
    draw.look.color = group->highlightColor;
    draw.look.seconds = static_cast<float>(scene.time().realSeconds);
    if (auto* panel = dynamic_cast<ImageView*>(button->targetGraphic.get())) draw.look.cornerRadius = panel->cornerRadius;
    return draw;
}

void paintGraphics(UiPaintContext& context, const UiNode& node) {
    for (auto& c : node.object->components()) {
        auto* graphic = dynamic_cast<UiGraphic*>(c.get());
        if (graphic && graphic->isActiveAndEnabled()) graphic->paint(context, node.rect);
    }
}

} // namespace

void submitUi(Scene& scene, DrawTarget& target, Vec2 screenSize, TextMeasurer* measurer) {
    if (screenSize.x > 0.0f && screenSize.y > 0.0f)
        for (Canvas* canvas : scene.findComponents<Canvas>()) canvas->setScreenSize(screenSize);
    // Declared before the context, which keeps a reference to it when no measurer is passed.
    EstimatedTextMeasurer estimate;
    UiPaintContext context{target, measurer ? *measurer : estimate, 1.0f};
    const FocusDraw focus = focusToDraw(scene);
    for (const UiNode& node : collectUiNodes(scene)) {
        if (node.alpha <= 0.0f) continue;
        context.alpha = node.alpha;
        if (node.object != focus.target) {
            paintGraphics(context, node);
            continue;
        }
        paintFocusGlow(context, node.rect, focus.look);
        paintGraphics(context, node);
        // Child elements have later nodes, so they are painted over this ring.
        paintFocusRing(context, node.rect, focus.look);
    }
}

} // namespace eng
