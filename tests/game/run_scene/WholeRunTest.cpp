// A whole run on a fresh install, played through the real scene: mount the
// starting drill and propeller, press Play, hold the stick down, drill until
// the tank is empty, and come back to the workshop with everything kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/collect/PowerUpsScript.h"
#include "game/money/MoneyScript.h"
#include "game/run/MachineMovement.h"
#include "game/run_flow/DepthScript.h"
#include "game/save/Stores.h"
#include "tests/support/scene_driver.h"
#include "tests/support/sound_playing.h"

namespace {

const std::string kPlay = "/HUD/Play Button";
const std::string kRunScreen = "/HUD/Run Screen";
const std::string kNoFuel = "/HUD/No Fuel Screen";
const std::string kCannotStart = "/HUD/Cannot Start";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

bool playing(drive::SceneDriver& game, const std::string& sound) { return drive::soundPlaying(game, sound); }

// Segments sit at the root of the scene. Those already marked for destruction are left out so that
// the count reflects the ones still in use.
std::vector<eng::SceneObject*> liveSegments(drive::SceneDriver& game) {
    std::vector<eng::SceneObject*> out;
    for (eng::SceneObject* o : game.scene().roots())
        if (o->name().starts_with("Segment") && !o->isBeingDestroyed()) out.push_back(o);
    return out;
}

// A failed ASSERT here returns from this helper only; the failure is recorded, but the calling
// test carries on.
void mountStartingParts(drive::SceneDriver& game) {
    game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
    game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
    ASSERT_EQ(game.storedInt("SlotToolHas0"), 1);
    ASSERT_EQ(game.storedInt("SlotToolHas4"), 1);
}

// Each test gets its own driver. The helpers look their component up on every call instead of
// keeping a pointer, so they still find the right object after the scene has been reloaded.
class Run : public ::testing::Test {
protected:
    drive::SceneDriver game;
    game::MachineMovement* machine() { return game.component<game::MachineMovement>("/Machine"); }
    game::DepthScript* depth() { return game.component<game::DepthScript>("/Depth Meter"); }
    eng::Slider* gauge() { return game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge"); }
};

TEST_F(Run, AFreshInstallDrillsUntilTheTankIsEmptyAndTheNextRunKeepsEverything) {
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(game.text("Best"), "MAX: 0");
    mountStartingParts(game);
    ASSERT_NE(machine(), nullptr);
    const float capacity = machine()->maxValueFuel;
    EXPECT_GT(capacity, 10.0f) << "the propeller adds its share to the base capacity";

    // Play keeps the fast drill's period as it stands when the run starts.
    auto* powerUps = game.component<game::PowerUpsScript>("/GameController");
    ASSERT_NE(powerUps, nullptr);
    // The two values are set apart so that the copy made by Play can be seen.
    powerUps->timeDrillFast = 7.5f;
    powerUps->saveTimeDrillFast = 0.0f;

    game.tap(kPlay);
    EXPECT_FLOAT_EQ(powerUps->saveTimeDrillFast, 7.5f);
    EXPECT_TRUE(game.shown(kRunScreen));
    EXPECT_FALSE(game.shown(kPlay));
    EXPECT_FALSE(game.shown("/HUD/Shop"));
    EXPECT_FALSE(game.shown(kCannotStart));
    EXPECT_TRUE(playing(game, "IdleEngine"));
    EXPECT_TRUE(game.component<eng::Animator>("/Camera Rig/Main Camera")->getBool("Transition"));
    EXPECT_FLOAT_EQ(gauge()->maxValue(), capacity);
    EXPECT_FLOAT_EQ(gauge()->value(), capacity);

    // The stick does nothing for the first 1.2 s.
    const float startHeight = game.find("/Machine")->position().y;
    game.holdStick({0.0f, -1.0f});
    // One second falls inside the 1.2 s during which the stick is ignored, so neither height nor
    // fuel may have changed. The stick stays held from here until the tank is empty.
    game.seconds(1.0f);
    EXPECT_NEAR(game.find("/Machine")->position().y, startHeight, 1e-3f);
    EXPECT_FLOAT_EQ(gauge()->value(), capacity);

    // Drive until the tank is empty, watching every frame.
    const std::set<int> pays = {10, 20, 30, 50};
    int balance = game::MoneyScript::Balance(), cuts = 0;
    std::vector<int> otherEarnings;
    size_t mostSegments = 0;
    std::set<eng::SceneObject*> seenSegments;
    float deepest = 0.0f;
    bool depthNeverFell = true;
    // The condition both gathers the figures and decides when to stop. Its limit grows with the
    // tank: a capacity of 20 gives (20 + 5) * 60 = 1500.
    const bool emptied = game.runUntil(
        [&] {
            const int now = game::MoneyScript::Balance();
            // Only changes in the balance are sorted, by their size. A rise of 30 counts as a cut,
            // while a rise of 40 lands in the other list and later fails for being under 100.
            if (now != balance) {
                // A cut pays one block's price; a gem picked up on the way pays more, in one go.
                if (pays.count(now - balance))
                    ++cuts;
                else
                    otherEarnings.push_back(now - balance);
                balance = now;
            }
            // The set keeps addresses only to count distinct segments. They must not be
            // dereferenced, as older segments are destroyed along the way.
            auto segments = liveSegments(game);
            mostSegments = std::max(mostSegments, segments.size());
            seenSegments.insert(segments.begin(), segments.end());
            // A loss of up to 0.1 below the deepest point is tolerated, so small bounces on
            // contact don't count as climbing.
            if (depth()->depthNumber + 0.1f < deepest) depthNeverFell = false;
            deepest = std::max(deepest, depth()->depthNumber);
            return gauge()->value() <= 0.0f;
        },
        static_cast<int>((capacity + 5.0f) * 60.0f));
    ASSERT_TRUE(emptied) << "fuel left " << gauge()->value() << " at depth " << depth()->depthNumber;

    EXPECT_GT(cuts, 20);
    // Other earnings must stay under a tenth of the cuts: 30 cuts allow two, since three would
    // give 30 against 30.
    EXPECT_LT(otherEarnings.size() * 10, static_cast<size_t>(cuts)) << "nearly every earning is one cut's pay";
    for (int other : otherEarnings) EXPECT_GE(other, 100) << "no cut pays an odd amount";
    EXPECT_GT(balance, 0);
    EXPECT_TRUE(depthNeverFell);
    EXPECT_GT(deepest, 15.0f) << "the machine drove down through the ground";
    EXPECT_EQ(game.text("Metres"), game::DepthScript::wholeMetres(depth()->depthNumber) + " meters");
    EXPECT_GT(seenSegments.size(), 2u) << "segments were appended below the opening pair";
    EXPECT_LE(mostSegments, 4u) << "old segments are destroyed as new ones come";

    // The empty tank: the engine stops, "NoGas" plays, and 2 s later the best depth is kept.
    game.frames(2);
    EXPECT_FALSE(machine()->canMove);
    EXPECT_TRUE(playing(game, "NoGas"));
    EXPECT_FALSE(playing(game, "IdleEngine"));
    EXPECT_FALSE(game.shown(kNoFuel));
    // Checked before the 2 s have passed, to show that the best depth is not written at the moment
    // the tank runs dry.
    EXPECT_FALSE(game.preferences().hasKey("Highscore"));
    game.seconds(2.1f);
    EXPECT_TRUE(game.shown(kNoFuel));
    const float best = game.preferences().getFloat("Highscore");
    EXPECT_NEAR(best, depth()->depthNumber, 0.05f) << "the depth reached, kept 2 s after the tank ran dry";
    EXPECT_EQ(game.text("Best"), "MAX: " + game::DepthScript::wholeMetres(best));
    const float restingHeight = game.find("/Machine")->position().y;
    game.seconds(0.5f);
    EXPECT_NEAR(game.find("/Machine")->position().y, restingHeight, 0.1f)
        << "an empty machine stays put: no gravity, no motion left over (contacts may settle it by a hair)";

    // Its control reloads the scene: back in the workshop, everything kept.
    const int stage = game.storedInt("LevelStage", -1);
    // The stick is released so that it isn't still held down when the new scene begins.
    game.holdStick({0.0f, 0.0f});
    game.tap("/HUD/No Fuel Screen/Panel/Restart Button");
    ASSERT_TRUE(game.waitForReload());
    // Gives the reloaded scene time to start before its screens and labels are read.
    game.frames(40);
    // The first load and this reload make two.
    EXPECT_EQ(game.loads(), 2);
    EXPECT_TRUE(game.shown(kPlay));
    EXPECT_FALSE(game.shown(kRunScreen));
    EXPECT_FALSE(game.shown(kNoFuel));
    EXPECT_EQ(game::MoneyScript::Balance(), balance);
    EXPECT_EQ(game.storedInt("SlotToolHas0"), 1);
    EXPECT_EQ(game.storedInt("SlotToolHas4"), 1);
    EXPECT_EQ(game.storedInt("LevelStage", -1), stage);
    EXPECT_FLOAT_EQ(game.preferences().getFloat("Highscore"), best);
    EXPECT_EQ(game.text("Best"), "MAX: " + game::DepthScript::wholeMetres(best));
    // The machine is a new object now, so an equal capacity means the stored propeller was mounted
    // again and added its fuel.
    EXPECT_NEAR(machine()->maxValueFuel, capacity, 1e-4f) << "the mounted propeller is back";
}

// One set of mounted parts and whether Play should start a run with it. The name becomes the
// test's suffix, so it must be unique and use only letters, digits or underscores.
struct MountCase {
    const char* name;
    std::vector<std::pair<std::string, int>> parts; // card, slot
    bool runs;
};

class PlayNeeds : public ::testing::TestWithParam<MountCase> {};

// Every outcome is checked against the one runs flag: either the run screen replaces Play and the
// tank fills, or Play stays, the message appears and the tank is empty.
TEST_P(PlayNeeds, APropellerAndADrillOrAGrinder) {
    const MountCase& c = GetParam();
    drive::DriverOptions options;
    // These counts are written before the scene loads, so the workshop opens with the grinder
    // already owned and its card can be dragged.
    options.beforeLoad = [] {
        // A player who also bought a grinder.
        game::Stores::preferences().setInt("ItemAmountGrinder", 1);
        game::Stores::preferences().setInt("ItemAmountTotalGrinder", 1);
    };
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    for (const auto& [card, n] : c.parts) game.drag("/HUD/Shop/" + card + " Card/Icon", slot(n));
    game.tap(kPlay);
    EXPECT_EQ(game.shown(kRunScreen), c.runs);
    EXPECT_EQ(game.shown(kPlay), !c.runs);
    EXPECT_EQ(game.shown(kCannotStart), !c.runs);
    auto* gauge = game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge");
    EXPECT_EQ(gauge->value() > 0.0f, c.runs) << "only a run fills the tank";
    // The rest concerns a refused start, so cases that run end here.
    if (c.runs) return;
    // The message stays 4 s; a second press meanwhile does not restart its clock.
    game.seconds(2.0f);
    // Measured from the first press, the message is still up at 2.0 + 1.8 = 3.8 s and gone at 4.2
    // s. Had this second press restarted the clock, it would have lasted until 6 s.
    game.tap(kPlay);
    game.seconds(1.8f);
    EXPECT_TRUE(game.shown(kCannotStart));
    game.seconds(0.4f);
    EXPECT_FALSE(game.shown(kCannotStart));
    EXPECT_TRUE(game.shown(kPlay));
    // A refused start must leave the camera in the workshop as well.
    EXPECT_FALSE(game.component<eng::Animator>("/Camera Rig/Main Camera")->getBool("Transition"));
}

// The refused cases cover nothing mounted, each half of the pair alone, and two cutting tools with
// no propeller. The last case uses slots 1 and 5, so a run doesn't depend on slots 0 and 4 in
// particular.
INSTANTIATE_TEST_SUITE_P(
    Mounted, PlayNeeds,
    ::testing::Values(MountCase{"Nothing", {}, false}, MountCase{"PropellerOnly", {{"Propeler", 4}}, false},
                      MountCase{"DrillOnly", {{"Drill", 0}}, false},
                      MountCase{"DrillAndGrinderNoPropeller", {{"Drill", 0}, {"Grinder", 1}}, false},
                      MountCase{"DrillAndPropeller", {{"Drill", 0}, {"Propeler", 4}}, true},
                      MountCase{"GrinderAndPropeller", {{"Grinder", 1}, {"Propeler", 5}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
