/*
 * Turns objects entering a collector's trigger into money, gem offers or power-up screens. An ore
 * below kGemValue is paid and destroyed at once, while a gem goes through gemRule, which either
 * pays it or parks it in valueOre and opens the offer. The offer's answer comes back through
 * duplicateValue or normalValue, which settle the parked gem. Payments all end in pay, which
 * updates the multiplier label and the balance.
 */
#include "game/collect/AddMoneyMagnet.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/collect/DrillPowerUp.h"
#include "game/collect/GasPowerUp.h"
#include "game/collect/GemRewardOffer.h"
#include "game/collect/PowerUpsScript.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"

namespace game {

namespace {

// Null when no object has the tag or the tagged object lacks the component, so callers test a
// single pointer.
template <class T>
T* componentOnTagged(eng::Scene& scene, std::string_view tag) {
    eng::SceneObject* o = scene.findWithTag(tag);
    return o ? o->getComponent<T>() : nullptr;
}

bool isCollectable(const eng::SceneObject& o) { return o.tag() == "Collectable"; }

} // namespace

void AddMoneyMagnet::describe(eng::FieldVisitor& v) {
    v("upgradeNumber", upgradeNumber);
    v("itsForGems", itsForGems);
    v("itsForGas", itsForGas);
    v.handler("duplicateValue", this, &AddMoneyMagnet::duplicateValue);
    v.handler("normalValue", this, &AddMoneyMagnet::normalValue);
}

void AddMoneyMagnet::onStart() {
    money = componentOnTagged<MoneyScript>(scene(), "GameController");
    audioMan = componentOnTagged<AudioManager>(scene(), "AudioManager");
    Volmar::SaveSystem::SaveData(kSecondTimeGemKey, false);
}

void AddMoneyMagnet::onTriggerEnter(const eng::Collision& other) {
    eng::SceneObject* entering = other.other;
    // An object already taken (by this or another collector in the same step) is not paid again.
    if (!entering || entering->isBeingDestroyed()) return;
    ValueOreOB* ore = isCollectable(*entering) ? entering->getComponent<ValueOreOB>() : nullptr;
    // A parked gem stays in the scene until the choice is made, so it can enter the trigger again;
    // without this test it would run through gemRule twice.
    if (ore && ore == valueOre.get()) return; // the gem already waiting for a choice
    // Gems are tested first, so a collector with itsForGems set still takes them but leaves plain
    // ores lying. A value of 99 is plain, 100 is a gem.
    if (ore && ore->valueOre >= kGemValue)
        gemRule(*ore);
    else if (ore && !itsForGems)
        plainPayment(*ore);
    if (itsForGas && isCollectable(*entering)) openPowerUps(*entering);
}

void AddMoneyMagnet::plainPayment(ValueOreOB& ore) {
    pay(static_cast<std::int64_t>(ore.valueOre) * upgradeNumber);
    scene().destroy(&ore.object());
}

void AddMoneyMagnet::gemRule(ValueOreOB& gem) {
    GemRewardOffer* offer = nullptr;
    if (eng::SceneObject* controller = scene().findWithTag("GameController"))
        offer = controller->getComponentInChildren<GemRewardOffer>();
    // The saved flag alternates: the first gem finds false, sets it and is paid; the second finds
    // true, clears it and is offered; the third is paid again.
    if (Volmar::SaveSystem::LoadData<bool>(kSecondTimeGemKey)) {
        Volmar::SaveSystem::SaveData(kSecondTimeGemKey, false);
        if (offer) {
            // The gem is parked and the collector handed over before the offer opens, so a choice
            // has both to work on.
            valueOre.reset(&gem);
            offer->takeGemMagnet(*this);
            offer->RewardDiamond();
        } else {
            // No doubling offer in this scene: the gem must still be paid and taken away.
            eng::logWarning("AddMoneyMagnet: no gem offer under the game controller; the gem pays at once");
            plainPayment(gem);
        }
    } else {
        Volmar::SaveSystem::SaveData(kSecondTimeGemKey, true);
        plainPayment(gem);
    }
    if (audioMan) audioMan->Play("DiamondCollect");
}

void AddMoneyMagnet::duplicateValue() { payWaitingGem(2); }

void AddMoneyMagnet::normalValue() { payWaitingGem(1); }

void AddMoneyMagnet::payWaitingGem(std::int32_t times) {
    ValueOreOB* gem = valueOre.get();
    // Cleared before paying, so a second choice finds no gem and pays nothing.
    valueOre.reset();
    if (!gem || gem->isBeingDestroyed() || gem->object().isBeingDestroyed()) return;
    // Widened to 64 bits before multiplying: a gem of 100 with multiplier 3, doubled, pays 600.
    pay(static_cast<std::int64_t>(upgradeNumber) * gem->valueOre * times);
    scene().destroy(&gem->object());
}

// The label shows the magnet's multiplier alone, so a doubled gem at multiplier 3 still reads
// "X3".
void AddMoneyMagnet::pay(std::int64_t amount) {
    if (money && money->textMultiplyMagnet) {
        // Appended rather than "X" + to_string: GCC 12 at -O2 warns falsely (-Wrestrict) on that form.
        std::string label = "X";
        label += std::to_string(upgradeNumber);
        money->textMultiplyMagnet->text = std::move(label);
    }
    // Values and multipliers are template data; a product past the balance's range is held at its edge.
    const std::int64_t held = std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    if (money) money->getMoreMoney(static_cast<std::int32_t>(held), true);
}

void AddMoneyMagnet::openPowerUps(eng::SceneObject& pickup) {
    PowerUpsScript* powerUps = componentOnTagged<PowerUpsScript>(scene(), "GameController");
    if (pickup.getComponent<GasPowerUp>()) {
        if (powerUps) powerUps->gasScreen();
        scene().destroy(&pickup);
    }
    if (pickup.getComponent<DrillPowerUp>()) {
        if (powerUps) powerUps->drillScreen();
        scene().destroy(&pickup);
    }
}

} // namespace game
