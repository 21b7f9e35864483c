/*
 * Keeps at most one picture alive during a drag: show() spawns it, follow() shifts it by the
 * pointer's motion, and remove() destroys it and turns later follow() calls into no-ops.
 */
#include "game/workshop/DragImage.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_layout.h"

namespace game {

void DragImage::show(const eng::Template& templ, eng::Canvas& canvas, const eng::PointerEvent& event,
                     eng::Ref<eng::ImageView>& image, eng::Ref<eng::CanvasGroup>& group) {
    // A second show() would otherwise lose the reference to the earlier copy and leave it on the
    // canvas.
    remove();
    eng::SceneObject* copy = canvas.scene().spawn(templ, &canvas.object(), eng::Vec3(0.0f));
    root_.reset(copy);
    canvas_.reset(&canvas);
    image.reset(copy->getComponentInChildren<eng::ImageView>());
    auto* layout = copy->getComponent<eng::RectLayout>();
    if (!layout) layout = copy->addComponent<eng::RectLayout>();
    layout->setScreenPosition(event.position);
    follow(event);
    auto* canvasGroup = copy->getComponent<eng::CanvasGroup>();
    if (!canvasGroup) canvasGroup = copy->addComponent<eng::CanvasGroup>();
    canvasGroup->takesPointerHits = false;
    group.reset(canvasGroup);
}

void DragImage::follow(const eng::PointerEvent& event) {
    if (!root_ || !canvas_) return;
    const float scale = canvas_->scaleFactor();
    if (scale <= 0.0f) return;
    // Pixels become canvas units: at scale 2, a motion of 10 pixels shifts the offset by 5.
    if (auto* layout = root_->getComponent<eng::RectLayout>()) layout->offset += event.delta / scale;
}

void DragImage::remove() {
    if (root_) root_->scene().destroy(root_.get());
    root_.reset();
}

} // namespace game
