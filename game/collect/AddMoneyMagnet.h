#pragma once
// The collector area of a magnet (or of the machine): pays for the valuables that
// enter it, the ore's value times this magnet's multiplier. Every second big gem
// (value 100 or more) is not paid at once but offered for doubling; the
// alternation is one flag in the save file, shared by every collector and reset
// whenever one starts. A collector set for gas also takes the power-up pickups
// and opens their offers.
#include <cstdint>

#include "engine/core/scene_object.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/run/ValueOreOB.h"

namespace game {

class AddMoneyMagnet : public eng::Component {
public:
    static constexpr std::int32_t kGemValue = 100; // from this value on an ore is a big gem

    eng::Ref<MoneyScript> money;
    eng::Ref<AudioManager> audioMan;
    std::int32_t upgradeNumber = 1;
    bool itsForGems = false;
    bool itsForGas = false;
    eng::Ref<ValueOreOB> valueOre; // the gem waiting for the player's choice

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onTriggerEnter(const eng::Collision& other) override;

    // The waiting gem paid twice, or once, then removed. Only the first call for
    // a waiting gem pays; later calls, or calls once the gem is gone, do nothing.
    void duplicateValue();
    void normalValue();

private:
    void plainPayment(ValueOreOB& ore);
    void gemRule(ValueOreOB& gem);
    void payWaitingGem(std::int32_t times);
    void pay(std::int64_t amount);
    void openPowerUps(eng::SceneObject& pickup);
};

} // namespace game
