#pragma once
// The one currency: the balance lives in the preferences store under
// "MoneyAmount" and is shown on one label, with a pulse on every earning and a
// flash of the magnet multiplier for money a magnet brought in.
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace game {

class MoneyScript : public eng::Component {
public:
    eng::Ref<eng::Label> textMoney;
    eng::Ref<eng::Label> textMultiplyMagnet;
    bool addMoney = false;
    bool addMoneyMagnet = false;
    eng::Ref<eng::Animator> textMoneyAnimator;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void getMoreMoney(std::int32_t moneyAmount, bool GetMoney);
    bool spendMoney(std::int32_t moneyAmount);
    void getMoneyBTN(std::int32_t moneyAmount);

    // "9999", "10K", "1234K": amounts above 9999 in whole thousands.
    static std::string FormatBalance(std::int32_t balance);
    static std::int32_t Balance();

private:
    // Sums stop at the largest (or smallest) 32-bit balance instead of wrapping.
    static std::int32_t addSaturating(std::int32_t balance, std::int32_t amount);
    void showBalance();
    void credit(std::int32_t moneyAmount); // adds to the stored balance and shows it
    eng::Sequence smallPulse();
    eng::Sequence largePulse();
    eng::Sequence magnetFlash();
};

} // namespace game
