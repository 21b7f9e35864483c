// A game played through the real workshop scene and recorded as it goes: money
// in the stores, a part bought and mounted, Play, the stick steering down while
// the drill cuts until the tank is empty (held twice on the way: the window
// losing the focus, the controller's Start), the no-fuel screen's restart and the
// scene's reload, all with frame steps that vary the way a real device's do.
// Played back headless on a fresh folder it must end exactly the same: the
// stores entry for entry, money, depth, stage and every object's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/replay/ReplayMode.h"
#include "app/replay/RunState.h"
#include "engine/core/random.h"
#include "engine/platform/replay_file.h"
#include "engine/platform/replay_recorder.h"
#include "engine/ui/slider.h"
#include "game/run_flow/DepthScript.h"
#include "game/save/Stores.h"
#include "tests/support/scene_driver.h"

namespace {

constexpr std::uint64_t kSeed = 20261223;
const std::string kPlay = "/HUD/Play Button";
const std::string kResume = "/Pause Canvas/Pause Screen/Panel/Resume";
const std::string kPauseScreen = "/Pause Canvas/Pause Screen";
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

std::string valueOf(const eng::ReplaySummary& summary, const std::string& name) {
    for (const auto& [key, value] : summary)
        if (key == name) return value;
    return "";
}

int storedIntIn(const std::vector<eng::ReplayStore>& stores, const std::string& key) {
    for (const eng::ReplayStore& store : stores)
        if (store.name == "preferences")
            for (const auto& [k, v] : store.entries)
                if (k == key && std::holds_alternative<std::int32_t>(v)) return std::get<std::int32_t>(v);
    return -1;
}

// What the recorded game left behind, made once for every test here.
struct RecordedGame {
    eng::Replay replay;
    bool pausedByFocus = false;
    bool pausedByStart = false;
    std::vector<eng::ReplayStore> storesAtEnd;
    long driveStart = 0; // the first frame after Play
    float depthAtRunEnd = 0.0f;
    bool tankEmptied = false;
    int loads = 0;
};

class RecordedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // These draws are the test's own; the process's go back afterwards.
        const eng::Random savedGame = eng::rng();
        const eng::Random savedEffects = eng::effectsRng();
        eng::rng().seed(kSeed);
        eng::effectsRng().seed(kSeed);
        file_ = std::filesystem::temp_directory_path() / ("drillwright-recorded-run-" + std::to_string(getpid()) + ".rec");
        recorded_ = new RecordedGame;
        record();
        std::string error;
        ASSERT_TRUE(eng::readReplay(file_, recorded_->replay, error)) << error;
        eng::rng() = savedGame;
        eng::effectsRng() = savedEffects;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        delete recorded_;
        recorded_ = nullptr;
    }

    static void record() {
        eng::ReplayRecorder recorder;
        drive::DriverOptions options;
        options.recorder = &recorder;
        options.beforeLoad = [&] {
            game::Stores::preferences().setInt("MoneyAmount", 1000);
            std::string error;
            ASSERT_TRUE(recorder.begin(file_, app::recordingHeader(drive::sharedContent(), kSeed, options.screen,
                                                                   "workshop"),
                                       error))
                << error;
        };
        drive::SceneDriver game(options);
        ASSERT_TRUE(game.loaded());
        recorder.setStateProbe([&game] { return app::stateHash(game.scene()); });

        // Mount the starting parts, buy a second drill and mount it too.
        game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
        game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
        game.tap("/HUD/Shop/Drill Card/Buy Button");
        game.drag("/HUD/Shop/Drill Card/Icon", slot(1));
        game.frames(10);
        game.tap(kPlay);
        recorded_->driveStart = recorder.frames();

        // Drive down, veering left and right, each frame with a step of its own, until the tank is empty.
        const float steps[] = {1.0f / 60, 1.0f / 45, 1.0f / 75, 1.0f / 60, 1.0f / 30, 1.0f / 90};
        auto* gauge = game.component<eng::Slider>("/HUD/Run Screen/Fuel Gauge");
        ASSERT_NE(gauge, nullptr);
        for (int i = 0; i < 3000 && gauge->value() > 0.0f; ++i) {
            game.setFrameTime(steps[(i + i / 7) % 6]);
            const float side = i < 150 ? 0.0f : (i < 280 ? -0.6f : (i < 420 ? 0.5f : 0.0f));
            game.holdStick({side, -1.0f});
            if (i == 200) {
                // The player looks away (the game holds), comes back and resumes; later
                // holds it with the controller's Start for a moment.
                game.focusLost();
                recorded_->pausedByFocus = game.shown(kPauseScreen);
                game.frames(20);
                game.focusGained();
                game.tap(kResume);
            }
            if (i == 300) {
                game.pressPadButton(eng::PadButton::Start);
                recorded_->pausedByStart = game.shown(kPauseScreen);
                game.frames(15);
                game.pressPadButton(eng::PadButton::Start);
            }
            game.frame();
        }
        recorded_->tankEmptied = gauge->value() <= 0.0f;
        game.holdStick({0.0f, 0.0f});
        game.seconds(4.5f); // the no-fuel sound, then the best depth and the no-fuel screen
        const auto* meter = game.component<game::DepthScript>("/Depth Meter");
        recorded_->depthAtRunEnd = meter ? meter->currentDepth() : -1.0f;
        game.tap("/HUD/No Fuel Screen/Panel/Restart Button");
        game.waitForReload();
        recorded_->loads = game.loads();

        game.scene().quit();
        recorded_->storesAtEnd = app::snapshotStores();
        std::string error;
        ASSERT_TRUE(recorder.finish(app::endState(game.scene(), recorder.frames()), error)) << error;
    }

    static std::filesystem::path file_;
    static RecordedGame* recorded_;
};

std::filesystem::path RecordedRun::file_;
RecordedGame* RecordedRun::recorded_ = nullptr;

TEST_F(RecordedRun, TheRecordedGameBoughtMountedDroveARunToItsEndAndCameBack) {
    ASSERT_NE(recorded_, nullptr);
    const eng::Replay& replay = recorded_->replay;
    EXPECT_EQ(storedIntIn(replay.header.stores, "MoneyAmount"), 1000) << "the stores as they were before the load";
    EXPECT_EQ(storedIntIn(recorded_->storesAtEnd, "ItemAmountTotalDrill"), 2) << "a drill was bought";
    EXPECT_EQ(storedIntIn(recorded_->storesAtEnd, "SlotToolHas1"), 1) << "and mounted";
    EXPECT_TRUE(recorded_->pausedByFocus) << "looking away held the game";
    EXPECT_TRUE(recorded_->pausedByStart);
    EXPECT_TRUE(recorded_->tankEmptied);
    EXPECT_GT(recorded_->depthAtRunEnd, 5.0f) << "the machine drilled its way down";
    // The best is kept 2 s after the tank ran dry; the resting machine may settle a little after.
    EXPECT_NEAR(std::stof(valueOf(replay.end, "best depth")), recorded_->depthAtRunEnd, 0.5f)
        << "the run's depth was kept as the best";
    EXPECT_EQ(recorded_->loads, 2) << "the restart reloaded the scene";
    std::set<float> steps;
    long checks = 0;
    for (const eng::ReplayFrame& f : replay.frames) {
        steps.insert(f.step);
        checks += f.check.has_value();
    }
    EXPECT_GE(steps.size(), 5u);
    EXPECT_EQ(checks, static_cast<long>(replay.frames.size()) / eng::ReplayRecorder::kCheckEvery);
    EXPECT_EQ(valueOf(replay.end, "frames"), std::to_string(replay.frames.size()));
}

TEST_F(RecordedRun, PlayedBackHeadlessItEndsExactlyTheSame) {
    ASSERT_NE(recorded_, nullptr);
    const eng::Replay& replay = recorded_->replay;
    const eng::Random savedGame = eng::rng();
    const app::PlaybackResult result = app::playBackHeadless(drive::sharedContent(), replay);
    eng::rng() = savedGame;

    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.frames, static_cast<long>(replay.frames.size()));
    EXPECT_EQ(result.end, replay.end);
    EXPECT_EQ(result.storesAtEnd, recorded_->storesAtEnd) << "every stored entry, exactly";
    EXPECT_FALSE(result.firstDivergence.has_value()) << "diverged after frame " << result.firstDivergence.value_or(-1);
    EXPECT_TRUE(result.matches(replay));
    EXPECT_NE(app::describeOutcome(replay, result).find("matches"), std::string::npos);
}

TEST_F(RecordedRun, OtherInputInTheMiddleIsFoundNearWhereItWasChanged) {
    ASSERT_NE(recorded_, nullptr);
    eng::Replay changed = recorded_->replay;
    // Steer hard left for a stretch of frames where the recording went straight down.
    const long from = recorded_->driveStart + 120;
    changed.frames[static_cast<size_t>(from)].stick = eng::Vec2(-1.0f, -0.3f);
    changed.frames[static_cast<size_t>(from + 40)].stick = eng::Vec2(0.0f, -1.0f);

    const eng::Random savedGame = eng::rng();
    const app::PlaybackResult result = app::playBackHeadless(drive::sharedContent(), changed);
    eng::rng() = savedGame;

    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.matches(changed));
    ASSERT_TRUE(result.firstDivergence.has_value());
    EXPECT_GE(*result.firstDivergence, from) << "nothing can differ before the changed frame";
    EXPECT_LE(*result.firstDivergence, from + 2 * eng::ReplayRecorder::kCheckEvery);
    const std::string verdict = app::describeOutcome(changed, result);
    EXPECT_NE(verdict.find("diverged at the end"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("world recorded"), std::string::npos) << verdict;
}

TEST_F(RecordedRun, ARecordingOfOtherDataOrOfAnUnknownSceneIsRefused) {
    ASSERT_NE(recorded_, nullptr);
    std::string error;
    EXPECT_TRUE(app::canReplay(drive::sharedContent(), recorded_->replay, error)) << error;

    eng::Replay otherData = recorded_->replay;
    otherData.header.dataHash ^= 1;
    EXPECT_FALSE(app::canReplay(drive::sharedContent(), otherData, error));
    EXPECT_NE(error.find("other game data"), std::string::npos) << error;

    eng::Replay otherScene = recorded_->replay;
    otherScene.header.scene = "mine-shaft";
    EXPECT_FALSE(app::canReplay(drive::sharedContent(), otherScene, error));
    EXPECT_NE(error.find("mine-shaft"), std::string::npos) << error;
}

} // namespace
