/*
 * Checks the path of an earning or a spending from the MoneyScript call through the stored
 * "MoneyAmount" entry to the label text and the animator's flags. The fixture opens the stores in
 * memory, wires a small scene and runs one frame before the test body, so the script has started
 * by then. Timed pulses advance only with scene frames, so the tests step time by hand and look at
 * the flags just before and after a pulse should end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene.h"
#include "game/money/MoneyScript.h"
#include "game/save/Stores.h"

using namespace game;

namespace {

class Money : public ::testing::Test {
protected:
    // The stores are opened before the component exists because the script shows the stored
    // balance when it starts. The labels are wired before the frame that starts it.
    // textMoneyAnimator is left unset on purpose, as a test expects the script to find it on the
    // label's object.
    void SetUp() override {
        Stores::openInMemory();
        eng::SceneObject* label = scene.createObject("Money");
        money = scene.createObject("GameController")->addComponent<MoneyScript>();
        money->textMoney = label->addComponent<eng::Label>();
        animator = label->addComponent<eng::Animator>();
        eng::SceneObject* multiplier = scene.createObject("Multiplier");
        money->textMultiplyMagnet = multiplier->addComponent<eng::Label>();
        multiplier->setShown(false);
        frame();
    }
    void TearDown() override { Stores::close(); }
    void frame(float dt = 0.02f) { scene.runFrame(dt); }
    // The small slack absorbs rounding in the summed float. frames(0.1f) steps at 0, 0.02, 0.04,
    // 0.06 and 0.08, which is five frames; without it a sum just under 0.1 could add a sixth.
    void frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) frame();
    }
    std::string label() const { return money->textMoney->text; }
    // Writing the preference goes round the script, so an earning of zero follows to bring the
    // label in line with the new balance.
    void setBalance(int b) {
        Stores::preferences().setInt("MoneyAmount", b);
        money->getMoneyBTN(0);
    }

    eng::Scene scene;
    MoneyScript* money = nullptr;
    eng::Animator* animator = nullptr;
};

TEST(MoneyFormat, ThousandsAboveNineThousandNineHundredNinetyNine) {
    // 9999 is the last balance shown in full. Above it the thousands are cut off and not rounded,
    // so 15999 gives 15K, and there is no larger unit.
    const std::pair<int, const char*> cases[] = {{0, "0"},       {9999, "9999"}, {10000, "10K"},
                                                 {10999, "10K"}, {15999, "15K"}, {1234567, "1234K"}};
    for (auto [balance, shown] : cases) EXPECT_EQ(MoneyScript::FormatBalance(balance), shown) << balance;
}

TEST_F(Money, StartShowsTheStoredBalanceAndTakesTheLabelsAnimator) {
    EXPECT_EQ(money->textMoneyAnimator.get(), animator);
    EXPECT_EQ(label(), "0");
}

TEST_F(Money, SpendingTheWholeBalanceWorksAndOneMoreChangesNothing) {
    setBalance(500);
    EXPECT_TRUE(money->spendMoney(500));
    EXPECT_EQ(MoneyScript::Balance(), 0);
    EXPECT_EQ(label(), "0");
    setBalance(500);
    // A marker text shows whether the refused spending rewrote the label, which comparing balances
    // alone would miss.
    money->textMoney->text = "untouched";
    EXPECT_FALSE(money->spendMoney(501));
    EXPECT_EQ(MoneyScript::Balance(), 500);
    EXPECT_EQ(label(), "untouched");
}

TEST_F(Money, TwoSmallEarningsWithinAPulseSetPlusOnceAndStillCount) {
    money->getMoreMoney(50, false);
    EXPECT_TRUE(animator->getBool("Plus"));
    EXPECT_EQ(money->runningSequences(), 1u);
    frames(0.1f);
    money->getMoreMoney(50, false);
    EXPECT_EQ(money->runningSequences(), 1u) << "no second pulse";
    EXPECT_EQ(label(), "100");
    // With the 0.1 s above this makes 0.3 s since the first earning. A pulse restarted by the
    // second would last until 0.4 s and fail here.
    frames(0.2f);
    EXPECT_FALSE(animator->getBool("Plus")) << "cleared 0.3 s after the first";
    EXPECT_FALSE(money->addMoney);
}

TEST_F(Money, ALargeEarningAlwaysPulsesEvenDuringASmallPulse) {
    money->getMoreMoney(10, false);
    money->getMoreMoney(100, false);
    EXPECT_TRUE(animator->getBool("PlusMore"));
    EXPECT_TRUE(animator->getBool("Plus"));
    // The small pulse ends at 0.3 s and the large one at 0.5 s. Both clear the shared addMoney,
    // but each clears its own animator flag.
    frames(0.3f);
    EXPECT_FALSE(money->addMoney) << "whichever pulse ends first clears it";
    EXPECT_TRUE(animator->getBool("PlusMore"));
    frames(0.2f);
    EXPECT_FALSE(animator->getBool("PlusMore"));
}

TEST_F(Money, MagnetEarningsFlashTheMultiplierOnce) {
    eng::SceneObject& multiplier = money->textMultiplyMagnet->object();
    money->getMoreMoney(20, true);
    EXPECT_TRUE(multiplier.shownSelf());
    frames(0.5f);
    money->getMoreMoney(20, true);
    // This reaches 0.7 s after the first earning but only 0.2 s after the second, so a second
    // earning that prolonged the flash would be caught.
    frames(0.2f);
    EXPECT_FALSE(multiplier.shownSelf()) << "hidden 0.7 s after the first";
}

TEST_F(Money, AnEarningWhilePausedShowsAtOnceAndItsPulseWaitsForTheGame) {
    // At scale zero frames still run but game time stands still, so the 2 s of frames below use up
    // none of the 0.3 s pulse.
    scene.time().scale = 0.0f;
    money->getMoreMoney(50, false);
    EXPECT_EQ(label(), "50");
    EXPECT_TRUE(animator->getBool("Plus"));
    frames(2.0f);
    EXPECT_TRUE(animator->getBool("Plus"));
    scene.time().scale = 1.0f;
    frames(0.3f);
    EXPECT_FALSE(animator->getBool("Plus"));
}

TEST_F(Money, SumsStopAtTheLargestBalanceInsteadOfWrapping) {
    // Ten below the maximum, an earning of 50 would overflow an int. The balance must stop at
    // 2147483647, shown as 2147483K.
    setBalance(std::numeric_limits<int>::max() - 10);
    money->getMoreMoney(50, false);
    EXPECT_EQ(MoneyScript::Balance(), std::numeric_limits<int>::max());
    money->getMoneyBTN(1000);
    EXPECT_EQ(MoneyScript::Balance(), std::numeric_limits<int>::max());
    EXPECT_EQ(label(), std::to_string(std::numeric_limits<int>::max() / 1000) + "K");
}

} // namespace
