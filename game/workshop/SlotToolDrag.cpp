// The slot-to-slot drag, on the dragged slot: an image follows the pointer, the
// slot under it previews the drop, and the end drag (after the drop on the
// slot under the pointer) settles what happens to this slot's tool.
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/StoredNumbers.h"

namespace game {

void SlotTool::onPointerDown(const eng::PointerEvent&) {
    if (takesInput()) eng::logDebug("OnPointerDown");
}

void SlotTool::onBeginDrag(const eng::PointerEvent& event) {
    if (!hasTool || !takesInput()) return;
    const eng::TemplateRef* image = listEntry(prefabSprite, toolNumber, "SlotTool " + object().path(), "prefabSprite");
    if (image && *image && canvas) {
        dragImage_.show(**image, *canvas, event, ob, obCanvasGroup);
    } else if (image && !*image) {
        eng::logError("SlotTool " + object().path() + ": prefabSprite entry " + std::to_string(toolNumber) +
                      " names no template");
    }
    if (toolOB) toolOB->setShown(false);
}

void SlotTool::onDrag(const eng::PointerEvent& event) {
    if (!hasTool || !takesInput()) return;
    dragImage_.follow(event);
    if (!event.hitObject()) {
        if (currentSlot) currentSlot->destroyPreview();
        return;
    }
    SlotTool* target = under(event);
    if (!target) return;
    if (target->hasTool) {
        if (target == this)
            showPreviewIn(*target, true, false);
        else if (!target->itsBigTool)
            showPreviewIn(*target, false, false);
        return;
    }
    showPreviewIn(*target, false, itsBigTool);
}

void SlotTool::showPreviewIn(SlotTool& target, bool canSpawn, bool itsBig) {
    if (target.toolTest) return;
    if (currentSlot && currentSlot.get() != &target) currentSlot->destroyPreview();
    currentSlot.reset(&target);
    target.instantiateTestTool(toolNumber, canSpawn, itsBig);
}

void SlotTool::destroyDragImage() {
    dragImage_.remove();
    ob.reset();
    obCanvasGroup.reset();
}

void SlotTool::onEndDrag(const eng::PointerEvent& event) {
    if (!takesInput()) {
        // Frozen in the middle of a drag: the tool stays where it is.
        destroyDragImage();
        if (toolOB) toolOB->setShown(true);
    } else if (hasTool) {
        destroyDragImage();
        SlotTool* target = event.hitObject() ? under(event) : nullptr;
        if (!target) {
            takeBackToStock();
        } else if (target == this) {
            if (toolOB) toolOB->setShown(true);
        } else if (target->hasTool && target->toolNumber == toolNumber) {
            if (toolOB) {
                removeToolObject();
                eng::logDebug("Destroy?");
            }
            returnParts();
            eng::logDebug("isso");
        } else if (target->hasTool) {
            if (toolOB) toolOB->setShown(true);
            eng::logDebug("isso2");
        } else {
            takeBackToStock();
            eng::logDebug("isso10");
        }
    }
    if (currentSlot) currentSlot->destroyPreview();
}

} // namespace game
