/*
 * Answers the first contact of a "Player" object by passing the wall to the bonus offers and then
 * opening the barrier screen, both found through the "GameController" tag.
 */
#include "game/barrier/BarrierScript.h"

#include "engine/core/scene.h"
#include "game/barrier/BarrierUIScript.h"
#include "game/money/CallAdsStart.h"

namespace game {

void BarrierScript::describe(eng::FieldVisitor& v) {
    v("cantGenerate", cantGenerate);
    v("barrierOB", barrierOB);
}

void BarrierScript::onTriggerEnter(const eng::Collision& other) {
    if (!other.other || !other.other->compareTag("Player") || cantGenerate) return;
    eng::SceneObject* controller = scene().findWithTag("GameController");
    if (CallAdsStart* offers = controller ? controller->getComponentInChildren<CallAdsStart>() : nullptr)
        offers->barrierOB = barrierOB;
    // Set even when no controller was found, so later contacts return at the first test.
    cantGenerate = true;
    if (BarrierUIScript* screen = controller ? controller->getComponent<BarrierUIScript>() : nullptr)
        screen->SetActiveUI();
}

} // namespace game
