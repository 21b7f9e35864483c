/*
 * Calls a collector's trigger callback with hand-built objects and checks the balance, the
 * doubling offer, the gem sound and the pause. The case table covers the decision for one entering
 * object; the tests after it cover sequences, such as two gems in a row, a choice made twice or a
 * gem that vanishes. An object is spawned far from the machine, a frame starts its components, and
 * then the callback is called by hand. The saved flag "SecondTimeGem" links one big gem to the
 * next, so several tests preset it through the save system to choose between payment and offer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CollectTestScene.h"
#include "game/save/SaveSystem.h"

using collect_test::CollectScene;
using collect_test::CollectTest;
using collect_test::Loose;

namespace {

// Reads the save store rather than a member of the collector, because the alternation has to be
// shared by collectors.
bool secondTimeGem() { return Volmar::SaveSystem::LoadData<bool>("SecondTimeGem"); }

// One object entering one collector. The first fields set up the situation, the rest are the
// expected results.
struct CollectCase {
    const char* name;
    Loose loose;
    bool itsForGems;
    bool itsForGas;
    bool secondGem; // "SecondTimeGem" before the object enters
    // The multiplier is the upgradeNumber set in CollectScene, so an ore worth 30 pays 90.
    int paid; // with a multiplier of 3
    // False together with offered: a gem waiting for the player's choice must stay in the scene
    // unpaid.
    bool taken; // the object is destroyed
    bool offered; // the doubling offer opened
    bool sound; // "DiamondCollect"
    bool gasOffer;
    bool drillOffer;
};

class CollectRules : public CollectTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectRules, PayTakeOrOffer) {
    const CollectCase& c = GetParam();
    run->collector->itsForGems = c.itsForGems;
    run->collector->itsForGas = c.itsForGas;
    // Has to come after the scene is built, because a collector's start clears this flag.
    Volmar::SaveSystem::SaveData("SecondTimeGem", c.secondGem);
    // Far from the machine's areas, so only the call below decides.
    eng::SceneObject* o = run->spawn(c.loose, eng::Vec2(50.0f, 0.0f));
    run->frame();

    run->collector->onTriggerEnter(CollectScene::entering(*o));

    EXPECT_EQ(balance(), c.paid);
    EXPECT_EQ(o->isBeingDestroyed(), c.taken);
    EXPECT_EQ(run->offer->offers, c.offered ? 1 : 0);
    EXPECT_EQ(run->playing("DiamondCollect"), c.sound);
    EXPECT_EQ(run->gasScreen->shownSelf(), c.gasOffer);
    EXPECT_EQ(run->drillScreen->shownSelf(), c.drillOffer);
    const bool paused = c.offered || c.gasOffer || c.drillOffer;
    // Each of the three offers stops game time; a plain payment or an ignored object must leave it
    // running.
    EXPECT_EQ(run->scene().time().scale, paused ? 0.0f : 1.0f);
    if (c.paid > 0) {
        EXPECT_EQ(run->multiplier->text, "X3");
    }
    // The later choice is paid through these two links, so the offer must hold this collector and
    // the collector must hold this gem's value.
    if (c.offered) {
        EXPECT_EQ(run->offer->magnet, run->collector);
        EXPECT_EQ(run->collector->valueOre.get(), o->getComponent<game::ValueOreOB>());
    }
    // 100 is the lowest value treated as a gem; 99 is still an ore. The flag flips on both turns:
    // a paid gem sets it, an offered gem clears it. A gem without the tag must leave it alone,
    // hence the tag in the condition.
    if (c.loose.hasValue && c.loose.tag == "Collectable" && c.loose.value >= 100) {
        EXPECT_EQ(secondTimeGem(), !c.secondGem) << "every big gem flips the alternation";
    }
}

// Whether the result counts as ore or gem follows from the value alone.
Loose ore(int value, std::string tag = "Collectable") {
    Loose l;
    l.value = value;
    l.tag = std::move(tag);
    return l;
}

// Has neither a value nor a rigid body, so spawn turns its circle into a trigger.
Loose pickup(bool gas, bool fastDrill, std::string tag = "Collectable") {
    Loose l;
    l.hasValue = false;
    l.body = Loose::Body::None;
    l.gas = gas;
    l.fastDrill = fastDrill;
    l.tag = std::move(tag);
    return l;
}

// Keeps the "Collectable" tag but has nothing to pay or open, which shows that the tag is not
// enough to be taken.
Loose valueless() {
    Loose l;
    l.hasValue = false;
    return l;
}

// clang-format off
const CollectCase kCollectCases[] = {
    // name                  object                       gems   gas    2nd    paid  taken  offer  sound  gasO   drillO
    {"OrePaysTimesMultiplier", ore(30),                   false, false, false, 90,   true,  false, false, false, false},
    {"OreIgnoredByGemCollector", ore(30),                 true,  false, false, 0,    false, false, false, false, false},
    {"Value99IsAnOre",        ore(99),                    false, false, false, 297,  true,  false, false, false, false},
    {"Value99IgnoredForGems", ore(99),                    true,  false, false, 0,    false, false, false, false, false},
    {"FirstGemPaysAtOnce",    ore(100),                   false, false, false, 300,  true,  false, true,  false, false},
    {"FirstGemForGemCollector", ore(100),                 true,  false, false, 300,  true,  false, true,  false, false},
    {"SecondGemIsOffered",    ore(100),                   false, false, true,  0,    false, true,  true,  false, false},
    {"OreWithoutTagIgnored",  ore(30, ""),                false, true,  false, 0,    false, false, false, false, false},
    {"GemWithoutTagIgnored",  ore(150, ""),               false, false, true,  0,    false, false, false, false, false},
    {"CollectableWithoutValue", valueless(),              false, false, false, 0,    false, false, false, false, false},
    {"GasNeedsAGasCollector", pickup(true, false),        false, false, false, 0,    false, false, false, false, false},
    {"GasOpensItsOffer",      pickup(true, false),        false, true,  false, 0,    true,  false, false, true,  false},
    {"FastDrillOpensItsOffer", pickup(false, true),       true,  true,  false, 0,    true,  false, false, false, true},
    {"GasWithoutTagIgnored",  pickup(true, false, ""), false, true, false, 0, false, false, false, false, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Collector, CollectRules, ::testing::ValuesIn(kCollectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's own collector has already started, so the true saved here can be cleared only by
// the second one. It is added while hidden and shown afterwards, so its start runs in the next
// frame.
TEST_F(CollectTest, CollectorStartResetsTheGemAlternation) {
    Volmar::SaveSystem::SaveData("SecondTimeGem", true);
    eng::SceneObject* second = run->scene().createObject("Second Collector", run->machineObject);
    second->setShown(false);
    second->addComponent<game::AddMoneyMagnet>();
    second->setShown(true);
    run->frame();
    EXPECT_FALSE(secondTimeGem());
}

// Gems alternate, counted over every collector: pay, offer, pay, offer.
TEST_F(CollectTest, BigGemsAlternateBetweenPayingAndTheOffer) {
    // Worth 150 * 3 = 450 on a paying turn, and the same when the doubling is declined.
    Loose gem = ore(150);
    int expected = 0;
    for (int n = 1; n <= 4; ++n) {
        eng::SceneObject* o = run->spawn(gem, eng::Vec2(50.0f, 0.0f));
        run->frame();
        run->collector->onTriggerEnter(CollectScene::entering(*o));
        // Odd turns pay at once and even turns offer. The integer n / 2 is the number of offers so
        // far: 0, 1, 1, 2 for turns 1 to 4.
        if (n % 2 == 1) {
            expected += 450;
            EXPECT_EQ(run->offer->offers, n / 2) << n;
        } else {
            EXPECT_EQ(run->offer->offers, n / 2) << n;
            // Declining pays the single amount, so the expected balance grows by 450 on both kinds
            // of turn and ends at 1800.
            run->collector->normalValue();
            expected += 450;
            // The offer stopped game time, so it is set running again before the next turn.
            run->scene().time().scale = 1.0f;
        }
        EXPECT_EQ(balance(), expected) << n;
        run->frame();
    }
}

// The offer's choices: the doubling pays twice the multiplied value, the decline
// once; either pays only once, and nothing once the gem is gone.
struct ChoiceCase {
    const char* name;
    bool doubled;
    int paid;
};

class GemChoice : public CollectTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void choose(bool doubled) { doubled ? run->collector->duplicateValue() : run->collector->normalValue(); }
    // Presets the flag so that the first gem is offered instead of paid. The gem is returned alive
    // and unpaid, with the collector waiting for choose.
    eng::SceneObject* offeredGem() {
        Volmar::SaveSystem::SaveData("SecondTimeGem", true);
        eng::SceneObject* o = run->spawn(ore(100), eng::Vec2(50.0f, 0.0f), "Gem");
        run->frame();
        run->collector->onTriggerEnter(CollectScene::entering(*o));
        EXPECT_EQ(run->offer->offers, 1);
        return o;
    }
};

// A gem of 100 at multiplier 3 gives 300 for the single choice and 600 for the doubled one.
TEST_P(GemChoice, PaysOnceThenRemovesTheGem) {
    eng::SceneObject* gem = offeredGem();
    choose(GetParam().doubled);
    EXPECT_EQ(balance(), GetParam().paid);
    EXPECT_EQ(run->multiplier->text, "X3");
    EXPECT_TRUE(gem->isBeingDestroyed());
    // No frame has passed, so the gem is only marked for destruction. Both the same and the
    // opposite choice are repeated, since either could pay again if the collector did not notice
    // the mark.
    choose(GetParam().doubled);
    choose(!GetParam().doubled);
    EXPECT_EQ(balance(), GetParam().paid) << "a second choice pays nothing";
}

// Covers two states of a lost gem: first marked but still present, then removed by a frame. The
// collector's link to the value has to be checked for both.
TEST_P(GemChoice, AGemGoneBeforeTheChoicePaysNothing) {
    eng::SceneObject* gem = offeredGem();
    run->scene().destroy(gem);
    choose(GetParam().doubled);
    EXPECT_EQ(balance(), 0);
    run->scene().time().scale = 1.0f;
    run->frame(); // the gem is really gone now
    choose(GetParam().doubled);
    EXPECT_EQ(balance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Collector, GemChoice,
                         ::testing::Values(ChoiceCase{"Doubled", true, 600}, ChoiceCase{"Single", false, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same object enters twice with no frame between, while it is marked but still exists. The
// balance must be 30 * 3 = 90, not 180.
TEST_F(CollectTest, TwoCollectorsInOneStepPayAnOreOnce) {
    eng::SceneObject* o = run->spawn(ore(30), eng::Vec2(50.0f, 0.0f));
    run->frame();
    run->collector->onTriggerEnter(CollectScene::entering(*o));
    run->collector->onTriggerEnter(CollectScene::entering(*o));
    EXPECT_EQ(balance(), 90);
}

// The flag asks for an offer, but none is left to open, so the gem must be paid as 100 * 3 = 300
// instead of being held for a choice that cannot come. The alternation still moves on.
TEST_F(CollectTest, WithoutAnOfferInTheSceneTheSecondGemPaysAtOnce) {
    run->scene().destroy(run->offer);
    run->frame();
    Volmar::SaveSystem::SaveData("SecondTimeGem", true);
    eng::SceneObject* o = run->spawn(ore(100), eng::Vec2(50.0f, 0.0f));
    run->frame();
    run->collector->onTriggerEnter(CollectScene::entering(*o));
    EXPECT_EQ(balance(), 300);
    EXPECT_TRUE(o->isBeingDestroyed());
    EXPECT_FALSE(secondTimeGem());
}

// 2^20 * 2^20 is 2^40, far beyond the 32-bit maximum of 2^31 - 1. The product itself overflows an
// int, so limiting only the final sum would not be enough.
TEST_F(CollectTest, APaymentPastTheBalanceRangeStopsAtItsEdge) {
    run->collector->upgradeNumber = 1 << 20;
    eng::SceneObject* o = run->spawn(ore(1 << 20), eng::Vec2(50.0f, 0.0f));
    run->frame();
    run->collector->onTriggerEnter(CollectScene::entering(*o));
    EXPECT_EQ(balance(), std::numeric_limits<std::int32_t>::max());
}

} // namespace
