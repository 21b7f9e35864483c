/*
 * Handles a press of Play in one of two ways. With the needed parts mounted, pressPlay runs
 * through its steps in a single call, skipping a collaborator whose reference is empty. Otherwise
 * it starts textCant, a sequence that shows the message, waits and hides it, while playCant marks
 * that it is under way.
 */
#include "game/run_flow/ClickPlayBTN.h"

#include "engine/core/log.h"

namespace game {

namespace {
// An unset card counts as a part that is not mounted.
bool mounted(const eng::Ref<BuyItemScript>& card) { return card && card->testIfPutItems(); }
} // namespace

void ClickPlayBTN::describe(eng::FieldVisitor& v) {
    v("allActivateObjects", allActivateObjects);
    v("allDeactivateObjects", allDeactivateObjects);
    v("rb", rb);
    v("slotController", slotController);
    v("changeCamera", changeCamera);
    v("machineMov", machineMov);
    v("audioMan", audioMan);
    v("machineAnimator", machineAnimator);
    v("powerScripts", powerScripts);
    v("buyItemDrill", buyItemDrill);
    v("buyItemGrinder", buyItemGrinder);
    v("buyItemPropeler", buyItemPropeler);
    v("tutoScript", tutoScript);
    v("textOBCant", textOBCant);
    v("playCant", playCant);
    v.handler("pressPlay", this, &ClickPlayBTN::pressPlay);
}

// With only grinder and propeller mounted, the first pair fails at the drill and the second gives
// true.
bool ClickPlayBTN::machineCanRun() {
    // Tested in this order, each pair stopping at its first missing part.
    return (mounted(buyItemDrill) && mounted(buyItemPropeler)) || (mounted(buyItemGrinder) && mounted(buyItemPropeler));
}

void ClickPlayBTN::pressPlay() {
    if (!machineCanRun()) {
        // While the message is up, further presses start no second sequence, so each message keeps
        // its full time.
        if (!playCant) startSequence(textCant());
        return;
    }
    if (rb) rb->wakeUp();
    if (slotController) slotController->stopChanging();
    if (changeCamera) changeCamera->changeAnimator();
    if (machineMov) machineMov->getAmountGas();
    if (audioMan) {
        audioMan->Play("StartEngine");
        audioMan->Play("IdleEngine");
    }
    if (machineAnimator) machineAnimator->setEnabled(true);
    if (machineMov) machineMov->getOutAnimator();
    // Clears a message left from a failed press moments ago; its sequence keeps running and hides
    // the text again when its wait ends.
    if (textOBCant) textOBCant->setShown(false);
    for (const auto& shownInRun : allActivateObjects)
        if (shownInRun) shownInRun->setShown(true);
    for (const auto& workshopOnly : allDeactivateObjects)
        if (workshopOnly) workshopOnly->setShown(false);
    if (powerScripts) powerScripts->ClickPlay(); // the fast drill's period as it stands at the start
    eng::logDebug("Pressed Play");
    if (tutoScript) tutoScript->fourthStepTutorial();
}

eng::Sequence ClickPlayBTN::textCant() {
    playCant = true;
    if (textOBCant) textOBCant->setShown(true);
    co_await eng::waitSeconds(kMessageSeconds);
    if (textOBCant) textOBCant->setShown(false);
    playCant = false;
}

} // namespace game
