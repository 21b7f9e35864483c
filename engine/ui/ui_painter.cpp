#include "engine/ui/ui_painter.h"

#include "engine/ui/canvas.h"
#include "engine/ui/estimated_text_measurer.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_tree.h"

namespace eng {

void submitUi(Scene& scene, DrawTarget& target, Vec2 screenSize, TextMeasurer* measurer) {
    if (screenSize.x > 0.0f && screenSize.y > 0.0f)
        for (Canvas* canvas : scene.findComponents<Canvas>()) canvas->setScreenSize(screenSize);
    EstimatedTextMeasurer estimate;
    UiPaintContext context{target, measurer ? *measurer : estimate, 1.0f};
    for (const UiNode& node : collectUiNodes(scene)) {
        if (node.alpha <= 0.0f) continue;
        context.alpha = node.alpha;
        for (auto& c : node.object->components()) {
            auto* graphic = dynamic_cast<UiGraphic*>(c.get());
            if (graphic && graphic->isActiveAndEnabled()) graphic->paint(context, node.rect);
        }
    }
}

} // namespace eng
