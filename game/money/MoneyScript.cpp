/*
 * Keeps no balance of its own: each change reads the stored amount, writes the new one and redraws
 * the label from the store. Earnings go through credit and spending through spendMoney, and both
 * report to RunTally. getMoreMoney adds the label effects, which run as timed sequences with flags
 * that are cleared when they end.
 */
#include "game/money/MoneyScript.h"

#include <limits>

#include "game/money/RunTally.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

void MoneyScript::describe(eng::FieldVisitor& v) {
    v("textMoney", textMoney);
    v("textMultiplyMagnet", textMultiplyMagnet);
    v.handler("getMoneyBTN", this, &MoneyScript::getMoneyBTN);
}

std::string MoneyScript::FormatBalance(std::int32_t balance) {
    // The division drops the remainder, so 12999 shows as "12K".
    if (balance > 9999) return std::to_string(balance / 1000) + "K";
    return std::to_string(balance);
}

std::int32_t MoneyScript::Balance() { return Stores::preferences().getInt(kMoneyAmountKey); }

std::int32_t MoneyScript::addSaturating(std::int32_t balance, std::int32_t amount) {
    // Added in 64 bits, since a 32-bit sum could overflow before the limits are tested.
    std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

void MoneyScript::showBalance() {
    if (textMoney) textMoney->text = FormatBalance(Balance());
}

void MoneyScript::onStart() {
    if (textMoney) textMoneyAnimator = textMoney->object().getComponent<eng::Animator>();
    showBalance();
}

void MoneyScript::credit(std::int32_t moneyAmount) {
    const std::int32_t before = Balance();
    const std::int32_t after = addSaturating(before, moneyAmount);
    // Near the limit this is less than the amount: 2147483600 plus 100 stops at 2147483647, so 47
    // is counted.
    RunTally::instance().countEarning(after - before); // what reached the balance
    Stores::preferences().setInt(kMoneyAmountKey, after);
    showBalance();
}

void MoneyScript::getMoreMoney(std::int32_t moneyAmount, bool GetMoney) {
    credit(moneyAmount);
    // A small earning during a pulse is credited but starts no second one; 100 or more starts the
    // large pulse regardless.
    if (moneyAmount <= 99 && !addMoney) {
        addMoney = true;
        startSequence(smallPulse());
    } else if (moneyAmount >= 100) {
        addMoney = true;
        startSequence(largePulse());
    }
    // Further magnet money during the 0.7 s flash is credited but does not prolong it.
    if (GetMoney && !addMoneyMagnet) {
        addMoneyMagnet = true;
        startSequence(magnetFlash());
    }
}

bool MoneyScript::spendMoney(std::int32_t moneyAmount) {
    std::int32_t balance = Balance();
    // A refusal changes nothing; an amount equal to the balance passes and leaves 0.
    if (balance < moneyAmount) return false;
    Stores::preferences().setInt(kMoneyAmountKey, balance - moneyAmount);
    RunTally::instance().countSpending(moneyAmount);
    showBalance();
    return true;
}

// Credits without pulse or flash.
void MoneyScript::getMoneyBTN(std::int32_t moneyAmount) { credit(moneyAmount); }

eng::Sequence MoneyScript::smallPulse() {
    if (textMoneyAnimator) textMoneyAnimator->setBool("Plus", true);
    co_await eng::waitSeconds(0.3);
    addMoney = false;
    if (textMoneyAnimator) textMoneyAnimator->setBool("Plus", false);
}

eng::Sequence MoneyScript::largePulse() {
    if (textMoneyAnimator) textMoneyAnimator->setBool("PlusMore", true);
    co_await eng::waitSeconds(0.5);
    addMoney = false;
    if (textMoneyAnimator) textMoneyAnimator->setBool("PlusMore", false);
}

eng::Sequence MoneyScript::magnetFlash() {
    if (textMultiplyMagnet) textMultiplyMagnet->object().setShown(true);
    co_await eng::waitSeconds(0.7);
    addMoneyMagnet = false;
    if (textMultiplyMagnet) textMultiplyMagnet->object().setShown(false);
}

} // namespace game
