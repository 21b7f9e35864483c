/*
 * Lets the player drag a part from a shop card to a machine slot. A drag starts only while the
 * card has stock; it moves a picture with the pointer and keeps currentSlot on the slot last asked
 * for a preview. The receiving slot calls dropped() to take the part, and clearDrag() removes
 * picture and preview.
 */
#include "game/workshop/DragDrop.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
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

// The part is taken first, so a refused drop does not advance the tutorial.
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
    dragImage_.show(*prefabSprite, *canvas, event, ob, obCanvasGroup);
    if (ob) ob->sprite = buyScript->imageIcon2;
}

void DragDrop::onDrag(const eng::PointerEvent& event) {
    if (!cardHasStock()) return;
    dragImage_.follow(event);
    if (!event.hitObject()) {
        // currentSlot stays set, but its toolTest is cleared, so returning to that slot shows the
        // preview again.
        if (currentSlot) currentSlot->destroyPreview();
        return;
    }
    SlotTool* target = SlotTool::under(event);
    if (!target || (target->hasTool && target->itsBigTool)) return;
    // Without this check each motion over the slot would spawn another preview.
    if (target->toolTest) return;
    if (currentSlot && currentSlot.get() != target) currentSlot->destroyPreview();
    currentSlot.reset(target);
    target->instantiateTestTool(draggedToolNumber(), false, false);
}

// Runs on pointer up and again on end drag; the second run finds no preview and no picture left to
// remove.
void DragDrop::clearDrag() {
    if (currentSlot) currentSlot->destroyPreview();
    dragImage_.remove();
    ob.reset();
    obCanvasGroup.reset();
}

void DragDrop::onPointerUp(const eng::PointerEvent&) {
    eng::logDebug("Up");
    clearDrag();
}

void DragDrop::onEndDrag(const eng::PointerEvent&) { clearDrag(); }

} // namespace game
