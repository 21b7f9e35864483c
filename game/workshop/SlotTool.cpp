/*
 * Mounts, upgrades, restores and returns the tool of one slot. A drop on an empty slot mounts a
 * tool, and a second ordinary part of the same kind turns it into a super tool. A mount touches
 * four things: the fields, the slot's three keys, the object spawned through slotController, and
 * the stored stock of that kind. onStart() rebuilds fields and object from the keys and leaves the
 * stock alone, since the parts left it when they were mounted.
 */
#include "game/workshop/SlotTool.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/colliders_2d.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/workshop/DragDrop.h"
#include "game/workshop/FuelCapacityPart.h"
#include "game/workshop/SlotToolController.h"
#include "game/workshop/StoredNumbers.h"
#include "game/workshop/ToolNumbers.h"
#include "game/workshop/TypeDragOB.h"

namespace game {

namespace {
eng::PreferencesStore& prefs() { return Stores::preferences(); }
} // namespace

void SlotTool::describe(eng::FieldVisitor& v) {
    v("slotController", slotController);
    v("visualOB", visualOB);
    v("slotNumber", slotNumber);
    v("toolOB", toolOB);
    v("hasTool", hasTool);
    v("canOnlyPropeler", canOnlyPropeler);
    v("toolNumber", toolNumber);
    v("itsBigTool", itsBigTool);
    v("toolTest", toolTest);
    v("currentSlot", currentSlot);
    v("prefabSprite", prefabSprite);
    v("canvas", canvas);
    v("ob", ob);
    v("obCanvasGroup", obCanvasGroup);
    v.handler("resetTool", this, &SlotTool::resetTool);
}

SlotTool* SlotTool::under(const eng::PointerEvent& event) {
    eng::SceneObject* hit = event.hitObject();
    return hit ? hit->getComponentInParent<SlotTool>() : nullptr;
}

// The controller's stopChanging() disables the collider to lock the slot. Without a box collider
// there is nothing to disable, and input stays on.
bool SlotTool::takesInput() const {
    auto* collider = object().getComponent<eng::BoxCollider2D>();
    return !collider || collider->enabled();
}

bool SlotTool::fits(int number) const {
    if (!isKnownTool(number)) return false;
    // Both sides must agree: a propeller slot takes just propellers, an ordinary slot the other
    // known kinds.
    return canOnlyPropeler == (number == kToolPropeller);
}

eng::SceneObject* SlotTool::visualParent() const { return visualOB ? visualOB.get() : &object(); }

void SlotTool::storeContent() {
    prefs().setInt(slotHasKey(slotNumber), hasTool ? 1 : 0);
    prefs().setInt(toolOfSlotKey(slotNumber), toolNumber);
    prefs().setInt(superToolKey(slotNumber), itsBigTool ? 1 : 0);
}

void SlotTool::onStart() {
    slotController.reset(object().getComponentInParent<SlotToolController>());
    const std::string hasKey = slotHasKey(slotNumber);
    if (!prefs().hasKey(hasKey)) prefs().setInt(hasKey, 0);
    if (prefs().getInt(hasKey) != 1) return;

    const int number = prefs().getInt(toolOfSlotKey(slotNumber));
    if (!isKnownTool(number)) {
        // An edited store: no such part kind, so the slot is empty, in the store too.
        logStoredValueOutOfRange(toolOfSlotKey(slotNumber), number, "an empty slot");
        storeContent();
        return;
    }
    const int super = prefs().getInt(superToolKey(slotNumber));
    if (super != 0 && super != 1) {
        // Neither ordinary nor super: the slot stays empty, and says so in the store.
        logStoredValueOutOfRange(superToolKey(slotNumber), super, "an empty slot");
        storeContent();
        return;
    }
    if (slotController) {
        if (super == 1)
            slotController->spawnSuperTool(number, visualParent(), *this);
        else
            slotController->spawnTool(number, visualParent(), *this);
    }
    // Set even when the spawn gave no object: the stored tool still counts as mounted, so its
    // parts can go back to stock.
    hasTool = true;
    toolNumber = number;
    itsBigTool = super == 1;
}

void SlotTool::onDrop(const eng::PointerEvent& event) {
    if (!takesInput()) return;
    eng::SceneObject* dragged = event.draggedObject();
    if (!dragged) return;
    if (dragged->getComponent<TypeDragOB>())
        dropBoughtPart(*dragged);
    else if (auto* source = dragged->getComponent<SlotTool>())
        dropSlotTool(*source);
}

void SlotTool::dropBoughtPart(eng::SceneObject& dragged) {
    const TypeDragOB& type = *dragged.getComponent<TypeDragOB>();
    // Stays -1 for a part of the wrong kind, such as a drill over a propeller slot, and the drop
    // ends before any stock is touched.
    int number = -1;
    if (type.typeDrill && !canOnlyPropeler)
        number = kToolDrill;
    else if (type.typeGrinder && !canOnlyPropeler)
        number = kToolGrinder;
    else if (type.typeMagnet && !canOnlyPropeler)
        number = kToolMagnet;
    else if (type.typeFuel && canOnlyPropeler)
        number = kToolPropeller;
    if (number < 0) return;

    auto* card = dragged.getComponent<DragDrop>();
    if (!hasTool) {
        // dropped() takes the part from the card, so it is asked last, once the slot is sure to
        // accept it.
        if (!card || !card->dropped()) return;
        if (slotController) slotController->spawnTool(number, visualParent(), *this);
        hasTool = true;
        toolNumber = number;
        itsBigTool = false;
        storeContent();
    } else {
        // Only an ordinary tool of the same kind can be upgraded; otherwise the card keeps its
        // part.
        if (toolNumber != number || itsBigTool) return;
        if (!card || !card->dropped()) return;
        removeToolObject();
        if (slotController) slotController->spawnSuperTool(number, visualParent(), *this);
        itsBigTool = true;
        prefs().setInt(superToolKey(slotNumber), 1);
    }
    // Both branches cost one part, so a super tool built from two drops has used 1 + 1 = 2.
    addToStoredNumber(stockKeyOfTool(number), -1);
    if (slotController) slotController->playSoundInstall();
}

// Receiving half of a slot-to-slot move. The source is only read: it still holds its tool, in
// memory and in the store, when this returns.
void SlotTool::dropSlotTool(SlotTool& source) {
    if (!source.hasTool || source.slotNumber == slotNumber) return;
    if (!fits(source.toolNumber)) return;
    const int number = source.toolNumber;

    if (!hasTool) {
        hasTool = true;
        toolNumber = number;
        itsBigTool = source.itsBigTool;
        storeContent();
        if (slotController) {
            if (itsBigTool)
                slotController->spawnSuperTool(number, visualParent(), *this);
            else
                slotController->spawnTool(number, visualParent(), *this);
        }
        // Charged in full like a fresh mount, because the source has not given its own parts back
        // at this point.
        addToStoredNumber(stockKeyOfTool(number), -partsOfTool(itsBigTool));
        if (slotController) {
            slotController->playSoundInstall();
            slotController->refreshCards();
        }
        return;
    }
    if (itsBigTool || source.itsBigTool || toolNumber != number) return;
    removeToolObject();
    if (slotController) slotController->spawnSuperTool(number, visualParent(), *this);
    itsBigTool = true;
    prefs().setInt(superToolKey(slotNumber), 1);
    // The tool already here was paid for when it was mounted, so the merge charges just the one
    // added part.
    addToStoredNumber(stockKeyOfTool(number), -1);
    eng::logDebug("Pkei");
    if (slotController) slotController->playSoundInstall();
}

void SlotTool::resetTool() {
    if (hasTool) addToStoredNumber(stockKeyOfTool(toolNumber), partsOfTool(itsBigTool));
    prefs().setInt(slotHasKey(slotNumber), 0);
    prefs().setInt(toolOfSlotKey(slotNumber), 0);
    prefs().setInt(superToolKey(slotNumber), 0);
}

// An empty slot previews the part in the size itsBig gives. With the same kind mounted, canSpawn
// previews that tool at its present size; without canSpawn an ordinary tool previews its super
// form, and a super tool leaves index at -1, so nothing appears. A different kind shows nothing
// either.
void SlotTool::instantiateTestTool(int number, bool canSpawn, bool itsBig) {
    if (!fits(number)) return;
    int index = -1;
    if (!hasTool)
        index = previewIndex(number, itsBig);
    else if (toolNumber != number)
        return;
    else if (canSpawn)
        index = previewIndex(number, itsBigTool);
    else if (!itsBigTool)
        index = previewIndex(number, true);
    if (index < 0 || !slotController) return;
    slotController->spawnTestTool(index, visualParent(), *this);
}

void SlotTool::destroyPreview() {
    if (toolTest) scene().destroy(toolTest.get());
    toolTest.reset();
}

void SlotTool::removeToolObject() {
    if (!toolOB) return;
    // toolNumber must still name the mounted tool here, or a propeller's fuel share would stay
    // with the machine.
    if (toolNumber == kToolPropeller)
        if (auto* fuel = toolOB->getComponentInChildren<FuelCapacityPart>()) fuel->minusFuel();
    scene().destroy(toolOB.get());
    toolOB.reset();
}

// Expects a mounted tool and does not check hasTool. The stock is credited first, because clearing
// the fields loses the kind and size it depends on.
void SlotTool::returnParts() {
    addToStoredNumber(stockKeyOfTool(toolNumber), partsOfTool(itsBigTool));
    hasTool = false;
    toolNumber = 0;
    itsBigTool = false;
    storeContent();
    if (slotController) slotController->refreshCards();
}

void SlotTool::takeBackToStock() {
    // The object goes first: returnParts() clears toolNumber, which removeToolObject() needs to
    // recognise a propeller.
    removeToolObject();
    returnParts();
}

} // namespace game
