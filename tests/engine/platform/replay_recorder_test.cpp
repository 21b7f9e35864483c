// The recorder keeps each frame's input calls in order and only the changes of
// what holds between frames (the stick, the screen size); the player puts back
// exactly that input, frame for frame, and tells the first frame whose state
// hash differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/platform/replay_player.h"
#include "engine/platform/replay_recorder.h"

using namespace eng;

namespace {

// One frame of a script. The stick and the screen are given anew for each frame, so a value meant
// to hold must be repeated; an entry left at its defaults puts the stick back to rest and the
// screen back to 540x960, the size in the header.
struct Scripted {
    Vec2 stick{0.0f};
    Vec2 screen{540.0f, 960.0f};
    void (*inject)(InputState&) = nullptr;
};

// Every frame a step of its own.
float stepOf(long frame) { return 0.004f + 0.001f * static_cast<float>(frame % 16); }

// Records the script to a temporary file and reads that file back, so the tests see what survives
// the file format. The process id in the name keeps test processes that run at the same time
// apart. The checks here are non-fatal: after a failure the caller still gets a replay, possibly
// an empty one.
Replay recordFrames(const std::vector<Scripted>& script, std::uint64_t (*hashAfter)(long frame)) {
    const auto file = std::filesystem::temp_directory_path() / ("replay-recorder-" + std::to_string(getpid()) + ".rec");
    ReplayRecorder recorder;
    ReplayHeader header;
    header.width = 540;
    header.height = 960;
    std::string error;
    EXPECT_TRUE(recorder.begin(file, header, error)) << error;
    long frame = 0;
    // The probe reads the loop's counter by reference. The counter may therefore advance only
    // after frameDone, or a hash would carry the number of the next frame.
    recorder.setStateProbe([&] { return hashAfter(frame); });
    InputState input;
    for (const Scripted& s : script) {
        input.beginFrame();
        input.stick = s.stick;
        if (s.inject) s.inject(input);
        recorder.captureFrame(stepOf(frame), input, s.screen);
        recorder.frameDone();
        ++frame;
    }
    EXPECT_TRUE(recorder.finish({{"frames", std::to_string(frame)}}, error)) << error;
    Replay replay;
    EXPECT_TRUE(readReplay(file, replay, error)) << error;
    std::filesystem::remove(file);
    return replay;
}

// Differs for each frame (frame 7 gives 1007), so a hash stored with the wrong frame cannot match.
std::uint64_t frameHash(long frame) { return 1000 + static_cast<std::uint64_t>(frame); }

TEST(ReplayRecorder, KeepsTheCallsOfEachFrameAndOnlyTheChangesOfWhatHolds) {
    std::vector<Scripted> script(ReplayRecorder::kCheckEvery * 2);
    script[1].stick = Vec2(0.5f, -1.0f);
    script[2].stick = Vec2(0.5f, -1.0f);
    // This frame also leaves its stick at the default, which is the letting go checked below.
    script[3].inject = [](InputState& in) {
        in.pointerDown({10, 10});
        in.pointerMove({12, 14});
        in.setKey(Key::Space, true);
    };
    script[4].screen = Vec2(1280.0f, 720.0f);
    script[5].screen = Vec2(1280.0f, 720.0f);
    // The new size is repeated to the end, since a default entry would count as a change back to
    // 540x960.
    for (size_t i = 4; i < script.size(); ++i) script[i].screen = Vec2(1280.0f, 720.0f);

    const Replay replay = recordFrames(script, frameHash);
    ASSERT_EQ(replay.frames.size(), script.size());
    EXPECT_FALSE(replay.frames[0].stick) << "the stick starts at rest";
    EXPECT_EQ(replay.frames[1].stick, Vec2(0.5f, -1.0f));
    EXPECT_FALSE(replay.frames[2].stick) << "held, not changed";
    // Coming to rest is a change too: it is stored as an explicit zero, while an empty value means
    // "as before".
    EXPECT_EQ(replay.frames[3].stick, Vec2(0.0f));
    EXPECT_EQ(replay.frames[3].events.size(), 3u);
    EXPECT_EQ(replay.frames[3].events[1].kind, InputEvent::Kind::Move);
    EXPECT_FALSE(replay.frames[0].screen) << "the header's size";
    EXPECT_EQ(replay.frames[4].screen, Vec2(1280.0f, 720.0f));
    EXPECT_FALSE(replay.frames[5].screen);
    EXPECT_EQ(replay.frames[6].step, stepOf(6));
    // Hashes after every kCheckEvery-th frame, of the state after that frame.
    for (size_t i = 0; i < replay.frames.size(); ++i) {
        // Frames count from 0, so with an interval of N the checks fall on frames N-1 and 2N-1,
        // the latter being the last frame of this script.
        const bool due = (i + 1) % ReplayRecorder::kCheckEvery == 0;
        EXPECT_EQ(replay.frames[i].check.has_value(), due) << "frame " << i;
        if (due) {
            EXPECT_EQ(*replay.frames[i].check, frameHash(static_cast<long>(i)));
        }
    }
}

TEST(ReplayPlayer, PutsBackTheSameInputFrameForFrame) {
    std::vector<Scripted> script(8);
    script[1].stick = Vec2(-1.0f, 0.0f);
    script[2].stick = Vec2(-1.0f, 0.0f);
    script[2].inject = [](InputState& in) {
        // The finger goes down between the pointer's calls and is never lifted, so the next
        // frame's fingerMove and the touch counts depend on state carried over from this frame.
        in.pointerDown({5, 5});
        in.fingerDown(1, {50, 60});
        in.pointerMove({6, 9});
        in.pointerUp({7, 9});
    };
    script[3].inject = [](InputState& in) { in.fingerMove(1, {55, 61}); };
    // Just one frame has this size: the player must follow the change at frame 5 and the change
    // back at frame 6.
    script[5].screen = Vec2(720.0f, 1280.0f);
    const Replay replay = recordFrames(script, frameHash);

    ReplayPlayer player(replay);
    InputState played;
    InputState original;
    for (long frame = 0; frame < player.frameCount(); ++frame) {
        const Scripted& s = script[static_cast<size_t>(frame)];
        original.beginFrame();
        original.stick = s.stick;
        if (s.inject) s.inject(original);
        played.beginFrame();
        EXPECT_EQ(player.feed(frame, played), stepOf(frame));
        EXPECT_EQ(player.screen(), s.screen) << "frame " << frame;
        EXPECT_EQ(played.stick, original.stick) << "frame " << frame;
        EXPECT_EQ(played.receivedEvents(), original.receivedEvents()) << "frame " << frame;
        EXPECT_EQ(played.touchCount(), original.touchCount()) << "frame " << frame;
        EXPECT_EQ(played.pointerPosition, original.pointerPosition) << "frame " << frame;
    }
}

TEST(ReplayPlayer, NamesTheFirstFrameWhoseStateDiffers) {
    std::vector<Scripted> script(ReplayRecorder::kCheckEvery * 3);
    const Replay replay = recordFrames(script, frameHash);
    struct Case {
        const char* what;
        long differsFrom; // -1: never
        std::optional<long> expected;
    };
    const long every = ReplayRecorder::kCheckEvery;
    // A difference shows only at the next check. Starting at frame N it misses the check at N-1
    // and is found at 2N-1; starting at 2N+5 it is found at 3N-1.
    const Case cases[] = {
        {"the same all along", -1, std::nullopt},
        {"different from the first frame", 0, every - 1},
        {"different just after a check", every, 2 * every - 1},
        {"different only in the last stretch", 2 * every + 5, 3 * every - 1},
    };
    for (const Case& c : cases) {
        // A new player for each case, so that a divergence found in one cannot show up in the
        // next.
        ReplayPlayer player(replay);
        long frame = 0;
        player.setStateProbe([&] {
            return frameHash(frame) + (c.differsFrom >= 0 && frame >= c.differsFrom ? 1 : 0);
        });
        InputState input;
        for (; frame < player.frameCount(); ++frame) {
            input.beginFrame();
            player.feed(frame, input);
            player.frameDone(frame);
        }
        EXPECT_EQ(player.firstDivergence(), c.expected) << c.what;
    }
}

} // namespace
