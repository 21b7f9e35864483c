/*
 * Drives the bonus offers against a small game scene: the +100 gift, the gem doubling, the barrier
 * break-through and the delayed ad requests. The fixture puts balance, terrain and offers on a
 * controller and its child, and replaces four ad units with counters, so a payment can be told
 * apart from an ad request. Tests call the button handlers directly and then run fixed frames,
 * since some effects happen inside the call and others after a wait in game time. The stores have
 * to be open before the components are created, and the time scale decides whether those waits
 * advance.
 */
#include "game/money/CallAdsStart.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "game/ads/RewardedAds.h"
#include "game/collect/AddMoneyMagnet.h"
#include "game/run/ValueOreOB.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"
#include "game/world/StageRules.h"
#include "game/world/TerrainDepthSource.h"

using namespace game;
using eng::SceneObject;

namespace {

// At 0.02 s a frame, 0.1 s is five frames and the 0.2 s ad wait is ten.
constexpr float kFrame = 0.02f;

// An ad unit that counts the requests to show it.
struct CountingAd : RewardedAds {
    int shows = 0;
    // Counts and does nothing else, reporting no finished ad or reward, so money that arrives in
    // these tests was paid by the offers' own code.
    void Show() override { ++shows; }
};

// The slot and the returned pointer share one object. The slot sees it as a BaseAds, while the
// test keeps the concrete type to read the count.
std::shared_ptr<CountingAd> countingAd(eng::AssetRef<BaseAds>& slot) {
    auto ad = std::make_shared<CountingAd>();
    slot.ptr = ad;
    return ad;
}

class FixedDepth : public eng::Component, public TerrainDepthSource {
public:
    float depth = 0.0f;
    // Ignores the request, so the depth changes just when a test sets it.
    void setPlusDepth(std::int32_t) override {}
    float currentDepth() const override { return depth; }
};

// Plain named templates, so a spawned object tells which list entry it came from.
std::vector<eng::TemplateRef> listOf(const std::string& prefix) {
    auto& library = eng::TemplateLibrary::instance();
    std::vector<eng::TemplateRef> list;
    for (int k = 0; k < kStageCount; ++k) {
        const std::string name = prefix + std::to_string(k);
        // The template library outlives a single test while SetUp runs for each one, so a name
        // already present is reused instead of being added twice.
        if (!library.find(name)) library.add(name, nlohmann::json{{"name", name}}, "test");
        eng::TemplateRef ref;
        ref.name = name;
        ref.templ = library.find(name);
        list.push_back(ref);
    }
    return list;
}

// Records what the terrain looked like at the moment the barrier's wall was hidden.
struct WallProbe : eng::Component {
    // Has to be set before the wall is hidden, because onDisable dereferences it without a check.
    GenerateTerrain* gen = nullptr;
    std::string layoutWhenHidden;
    int stageWhenHidden = -1;
    void onDisable() override;
};

// Gives the segments in list order, for example "Seg0@-21 Barrier0@-32". The cast drops the
// fraction towards zero, and an entry whose object no longer exists prints as "<gone>".
std::string layout(const GenerateTerrain& gen) {
    std::string out;
    for (const auto& ref : gen.terrainGO) {
        if (!out.empty()) out += " ";
        out += ref ? ref->name() + "@" + std::to_string(static_cast<int>(ref->position().y)) : "<gone>";
    }
    return out;
}

// Runs while the wall is being hidden, in the middle of RewardBarrier, and so catches a state that
// can't be seen once that call returns.
void WallProbe::onDisable() {
    layoutWhenHidden = layout(*gen);
    stageWhenHidden = Stores::preferences().getInt(kLevelStageKey, -1);
}

// The game controller with the balance, the terrain and the bonus offers on a
// child (where the game may keep them), the gem-doubling screen and the +100 button.
class Offers : public ::testing::Test {
protected:
    void SetUp() override {
        Stores::openInMemory();
        SceneObject* controller = scene.createObject("GameController");
        controller->setTag("GameController");
        money = controller->addComponent<MoneyScript>();
        SceneObject* moneyLabel = scene.createObject("Money");
        money->textMoney = moneyLabel->addComponent<eng::Label>();
        pulse = moneyLabel->addComponent<eng::Animator>();
        gen = controller->addComponent<GenerateTerrain>();
        gen->terrainPrefab = listOf("Seg");
        gen->barrierPrefab = listOf("Barrier");
        gen->terrainPrefabRandom = listOf("RandSeg");
        gen->barrierPrefabRandom = listOf("RandBarrier");
        gen->backgroundPrefab = listOf("Back");
        gen->depthChangeTerrain = {0, 100, 200, 300, 400, 500};
        depth = scene.createObject("Depth")->addComponent<FixedDepth>();
        gen->setDepthScript(depth);

        diamondScreen = scene.createObject("Diamond Screen");
        // Hidden at first, so a test that finds the screen shown knows the offer opened it.
        diamondScreen->setShown(false);
        giftButton = scene.createObject("Gift Button");
        giftButton->setShown(false);

        // The references below are set before any frame runs, so they are in place when the
        // component starts. addMagnet is left out on purpose of this list: the doubling test
        // checks that it points at the collector once a gem waits.
        offers = scene.createObject("Offers", controller)->addComponent<CallAdsStart>();
        offers->moneyScp = money;
        offers->genTerrain = gen;
        offers->rewardDiamondScreen = diamondScreen;
        offers->btnOn100Money = giftButton;
        giftAd = countingAd(offers->RewardedAd100Money);
        diamondAd = countingAd(offers->RewardedAdDiamond);
        gasAd = countingAd(offers->GasAd);
        drillAd = countingAd(offers->DrillAd);
    }
    void TearDown() override { Stores::close(); }

    void frame() { scene.runFrame(kFrame); }
    void seconds(float s) {
        // Adding 0.02 repeatedly can end just below the target and cost one frame too many; the
        // small margin prevents that. seconds(0.1f) runs five frames, at 0, 0.02, 0.04, 0.06 and
        // 0.08. Frames are counted whatever the time scale, so a paused game runs them too.
        for (float t = 0; t < s - 1e-4f; t += kFrame) frame();
    }
    float timeScale() { return scene.time().scale; }
    static int balance() { return MoneyScript::Balance(); }

    // A collector with multiplier 3 holding a gem of value 100 that waits for the choice.
    ValueOreOB* waitingGem() {
        collector = scene.createObject("Collector")->addComponent<AddMoneyMagnet>();
        collector->upgradeNumber = 3;
        SceneObject* gemObject = scene.createObject("Gem");
        gemObject->setTag("Collectable");
        ValueOreOB* gem = gemObject->addComponent<ValueOreOB>();
        gem->valueOre = 100;
        gem->isGem = true;
        // Gives the collector and the gem a frame to start before they meet.
        frame();
        Volmar::SaveSystem::SaveData(kSecondTimeGemKey, true);
        eng::Collision entering;
        entering.other = gemObject;
        // The contact is passed in by hand, without physics. When it returns the game is paused,
        // the diamond screen is shown and nothing has been paid.
        collector->onTriggerEnter(entering);
        return gem;
    }

    eng::Scene scene;
    MoneyScript* money = nullptr;
    eng::Animator* pulse = nullptr;
    GenerateTerrain* gen = nullptr;
    FixedDepth* depth = nullptr;
    SceneObject* diamondScreen = nullptr;
    SceneObject* giftButton = nullptr;
    CallAdsStart* offers = nullptr;
    AddMoneyMagnet* collector = nullptr;
    std::shared_ptr<CountingAd> giftAd, diamondAd, gasAd, drillAd;
};

TEST_F(Offers, GiftButtonShowsAtStartOnlyWhenAnItemIsAtMost100AwayFromTheBalance) {
    struct Case {
        int balance;
        std::vector<std::int32_t> firstPrices, secondPrices;
        bool shown;
    };
    // The button shows when price minus balance is from 1 to 100 for at least one item. 5000 - 899
    // is far too much, but 950 - 899 = 51 is enough, while 1000 - 1000 = 0 means the item can be
    // bought already.
    const Case cases[] = {
        {950, {1000}, {5000}, true}, // 50 short
        {900, {1000}, {5000}, true}, // exactly 100 short
        {899, {1000}, {5000}, false}, // 101 short
        {899, {5000}, {950}, true}, // the second item qualifies
        {1000, {1000}, {1000}, false}, // affordable already
        {950, {}, {}, false}, // sold out: no price for the next step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // A new scene for each case makes the offers start again, as the decision is taken at
        // start. The balance is stored before that.
        eng::Scene local;
        Stores::preferences().setInt(kMoneyAmountKey, c.balance);
        SceneObject* button = local.createObject("Gift Button");
        button->setShown(false);
        // The offers are created before the shop items, so they start first.
        CallAdsStart* gift = local.createObject("Offers")->addComponent<CallAdsStart>();
        gift->btnOn100Money = button;
        for (const auto* prices : {&c.firstPrices, &c.secondPrices}) {
            BuyItemScript* item = local.createObject("Card")->addComponent<BuyItemScript>();
            item->nameItem = "Grinder";
            item->itemPrices = *prices;
            gift->buyScript.emplace_back(item);
        }
        // The items start after the offers, so the result is read after a few frames, not straight
        // after the first start.
        for (int i = 0; i < 3; ++i) local.runFrame(kFrame);
        EXPECT_EQ(button->shownSelf(), c.shown);
    }
}

TEST_F(Offers, GiftPaysOneHundredWithALargePulseOnEveryPress) {
    frame();
    offers->reward100Money();
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(pulse->getBool("PlusMore"));
    // Waits for the pulse flag to drop, so that the check after the second press sees it raised
    // again and not left over.
    seconds(0.6f);
    EXPECT_FALSE(pulse->getBool("PlusMore"));
    offers->reward100Money();
    EXPECT_EQ(balance(), 200);
    EXPECT_TRUE(pulse->getBool("PlusMore"));
    // No frame has run since the second press, so this unit is asked within the call, unlike the
    // delayed units in the last test.
    EXPECT_EQ(giftAd->shows, 2);
}

TEST_F(Offers, BreakThroughAdvancesTheStageAndLaysTwoSegmentsAroundHidingTheWall) {
    frame(); // the grass opening pair at -10 and -21
    depth->depth = 75.0f;
    gen->generateNewTerrain(); // the barrier at -32, the ice background at -54
    ASSERT_TRUE(gen->canGenerateBarrier);
    // The barrier was laid last, so it is at the back of the list. The wall hangs below it and
    // stays valid because the barrier is still listed after the break-through.
    SceneObject* barrier = gen->terrainGO.back().get();
    SceneObject* wall = scene.createObject("Wall", barrier);
    WallProbe* probe = wall->addComponent<WallProbe>();
    probe->gen = gen;
    frame();
    offers->barrierOB = wall;

    offers->RewardBarrier();
    // Carries out pending removals without running a whole frame, in which other components could
    // change the scene.
    scene.flushDestroyed();

    EXPECT_EQ(probe->stageWhenHidden, 1) << "the stage advances before the wall goes";
    EXPECT_EQ(probe->layoutWhenHidden, "Seg0@-21 Barrier0@-32 Seg1@-65") << "one new segment before the wall goes";
    EXPECT_FALSE(wall->shownSelf());
    // Compared with the probe's snapshot, Seg0@-21 has left the front and Seg1@-76 has joined the
    // back, so the list still has three entries. The first new segment lies 33 below the barrier,
    // the second the usual 11 below that.
    EXPECT_EQ(layout(*gen), "Barrier0@-32 Seg1@-65 Seg1@-76");
    EXPECT_FALSE(gen->canGenerateBarrier);
    EXPECT_TRUE(gen->gelo);
}

TEST_F(Offers, EachDiamondControlResumesHidesAndPaysOnceButOnlyTheDoublingPaysTwice) {
    struct Case {
        const char* control;
        bool doubling;
        int paid;
        int adShows;
    };
    // The gem is worth 100 and the collector multiplies by 3, so going back pays 300 and doubling
    // pays 600.
    const Case cases[] = {{"double", true, 600, 1}, {"back", false, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Both cases share one fixture, so the balance and the ad count left by the first are
        // cleared.
        Stores::preferences().setInt(kMoneyAmountKey, 0);
        diamondAd->shows = 0;
        ValueOreOB* gem = waitingGem();
        // Taken before the press, since payment marks the gem for destruction. The object can
        // still be read further down because no frame has run by then.
        SceneObject* gemObject = &gem->object();
        EXPECT_EQ(offers->addMagnet.get(), collector);
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_TRUE(diamondScreen->shownSelf());
        seconds(1.0f);
        EXPECT_EQ(balance(), 0) << "nothing is paid while the offer waits";

        if (c.doubling)
            offers->ClickAdDiamond();
        else
            offers->ClickBackDiamond();
        EXPECT_EQ(balance(), c.paid) << "paid before play resumes";
        EXPECT_TRUE(gemObject->isBeingDestroyed());
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(diamondScreen->shownSelf());

        // A second press, of either control, pays nothing more.
        offers->ClickAdDiamond();
        offers->ClickBackDiamond();
        // Longer than the 0.2 s wait, so the requests of all doubling presses have arrived. The
        // count is 2 when the first press was the doubling one and 1 when it was going back.
        seconds(0.3f);
        EXPECT_EQ(balance(), c.paid);
        EXPECT_EQ(diamondAd->shows, c.adShows + 1) << "the later doubling press still asks its unit";
        frame();
    }
}

TEST_F(Offers, AdRequestsWaitTwoTenthsOfGameTimeThatStandStillWhilePaused) {
    struct Case {
        const char* offer;
        void (*press)(CallAdsStart&);
        CountingAd* ad;
    };
    // Each case has an ad unit of its own, so its count starts at zero. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const Case cases[] = {{"gas", [](CallAdsStart& o) { o.ClickAdGasUp(); }, gasAd.get()},
                          {"fast drill", [](CallAdsStart& o) { o.ClickDrillAd(); }, drillAd.get()},
                          {"diamond", [](CallAdsStart& o) { o.ClickAdDiamond(); }, diamondAd.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        CountingAd& ad = *c.ad;
        scene.time().scale = 0.0f; // the offer's screen paused the game
        c.press(*offers);
        EXPECT_EQ(timeScale(), 1.0f) << "the resume step lifts the pause even with the offer already hidden";
        seconds(0.1f);
        EXPECT_EQ(ad.shows, 0);
        scene.time().scale = 0.0f; // another screen pauses the game meanwhile
        // 50 frames pass with no game time. A wait counted in real time would have ended here,
        // with 1.1 s gone.
        seconds(1.0f);
        EXPECT_EQ(ad.shows, 0) << "the wait counts game time";
        scene.time().scale = 1.0f;
        // Seven more frames bring the game time to 0.1 + 0.14 = 0.24 s, just past the 0.2 s wait.
        // Had the pause restarted the wait, 0.14 s would not be enough.
        seconds(0.14f);
        EXPECT_EQ(ad.shows, 1);
    }
}

} // namespace
