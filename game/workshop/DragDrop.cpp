#include "game/workshop/DragDrop.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_layout.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/TypeDragOB.h"

namespace game {

void DragDrop::describe(eng::FieldVisitor& v) {
    v("prefabSprite", prefabSprite);
    v("canvas", canvas);
    v("buyScript", buyScript);
    v("tutoScript", tutoScript);
    v("currentSlot", currentSlot);
    v("ob", ob);
    v("obCanvasGroup", obCanvasGroup);
}

bool DragDrop::cardHasStock() const { return buyScript && buyScript->itemAmount >= 1; }

int DragDrop::draggedToolNumber() const {
    auto* type = object().getComponent<TypeDragOB>();
    return type ? type->numberDrag : -1;
}

bool DragDrop::dropped() {
    const bool taken = buyScript && buyScript->lessOneAmount();
    if (taken && tutoScript)
        if (auto* type = object().getComponent<TypeDragOB>()) {
            if (type->typeDrill)
                tutoScript->secondStepTutorial();
            else if (type->typeFuel)
                tutoScript->thirdStepTutorial();
        }
    return taken;
}

void DragDrop::onPointerDown(const eng::PointerEvent&) {}

void DragDrop::onBeginDrag(const eng::PointerEvent& event) {
    if (!cardHasStock()) return;
    if (!prefabSprite || !canvas) {
        eng::logError("DragDrop " + object().path() + ": no drag image template or canvas");
        return;
    }
    eng::SceneObject* copy = scene().spawn(*prefabSprite, &canvas->object(), eng::Vec3(0.0f));
    dragImage_.reset(copy);
    ob.reset(copy->getComponentInChildren<eng::ImageView>());
    if (ob) ob->sprite = buyScript->imageIcon2;
    auto* layout = copy->getComponent<eng::RectLayout>();
    if (!layout) layout = copy->addComponent<eng::RectLayout>();
    layout->setScreenPosition(event.position);
    layout->offset += event.delta / canvas->scaleFactor();
    auto* group = copy->getComponent<eng::CanvasGroup>();
    if (!group) group = copy->addComponent<eng::CanvasGroup>();
    obCanvasGroup.reset(group);
    group->takesPointerHits = false;
}

void DragDrop::onDrag(const eng::PointerEvent& event) {
    if (!cardHasStock()) return;
    if (dragImage_ && canvas)
        if (auto* layout = dragImage_->getComponent<eng::RectLayout>())
            layout->offset += event.delta / canvas->scaleFactor();
    if (!event.hitObject()) {
        if (currentSlot) currentSlot->destroyPreview();
        return;
    }
    SlotTool* target = SlotTool::under(event);
    if (!target || (target->hasTool && target->itsBigTool)) return;
    if (target->toolTest) return;
    if (currentSlot && currentSlot.get() != target) currentSlot->destroyPreview();
    currentSlot.reset(target);
    target->instantiateTestTool(draggedToolNumber(), false, false);
}

void DragDrop::clearDrag() {
    if (currentSlot) currentSlot->destroyPreview();
    if (dragImage_) scene().destroy(dragImage_.get());
    dragImage_.reset();
    ob.reset();
    obCanvasGroup.reset();
}

void DragDrop::onPointerUp(const eng::PointerEvent&) {
    eng::logDebug("Up");
    clearDrag();
}

void DragDrop::onEndDrag(const eng::PointerEvent&) { clearDrag(); }

} // namespace game
