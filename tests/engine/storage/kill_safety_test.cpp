// A writer process killed at random moments must leave both stores readable and
// holding at least every value it had reported as committed, and a store killed while
// it is first created must work for real on the next start.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"
#include "engine/storage/save_file.h"
#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

constexpr const char* kCounterKey = "Counter";

// Runs in the forked child: no gtest here, and it leaves only through _exit.
[[noreturn]] void runWriter(const std::filesystem::path& folder, int reportFd) {
    PreferencesStore preferences(folder / "preferences.db");
    SaveFile save(folder / "save.db");
    std::int32_t value = std::max(preferences.getInt(kCounterKey), save.load<std::int32_t>(kCounterKey)) + 1;
    // Guards against a parent that never kills; normally SIGKILL ends this loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        preferences.setInt(kCounterKey, value);
        save.save<std::int32_t>(kCounterKey, value);
        // Reported only once both writes have returned; 4 bytes go through a pipe atomically.
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(2);
        ++value;
    }
    _exit(0);
}

bool waitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) == 1;
}

// Reads every reported value up to the end of the pipe; returns the last one, or
// `last` when nothing more came.
std::int32_t drainReports(int fd, std::int32_t last) {
    std::int32_t value = 0;
    while (read(fd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

bool anyFileMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
    }
    return false;
}

TEST(KillSafety, CommittedWritesSurviveSigkillAtAnyMoment) {
    testing::TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    constexpr int kKills = 240;
    std::int32_t lastReported = 0;
    std::int32_t lastPreferencesValue = 0;
    int killsWhileWriting = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runWriter(folder.path(), pipeFds[1]);
        }
        close(pipeFds[1]);

        // One kill in four counts from the fork, so it may hit the opening of the
        // stores; the rest count from the first committed write.
        std::int32_t reported = lastReported;
        if (random() % 4 != 0) {
            if (!waitReadable(pipeFds[0], 5000)) {
                ::kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                FAIL() << "the writer reported nothing within 5 s";
            }
            std::int32_t first = 0;
            ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            reported = first;
            ++killsWhileWriting;
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
        reported = drainReports(pipeFds[0], reported);
        close(pipeFds[0]);
        ASSERT_GE(reported, lastReported);
        lastReported = reported;

        // The check opens the stores in this process; they are closed again before the
        // next fork so that no SQLite connection is shared with a child.
        LogCapture logs;
        {
            PreferencesStore preferences(folder / "preferences.db");
            SaveFile save(folder / "save.db");
            const std::int32_t preferencesValue = preferences.getInt(kCounterKey);
            ASSERT_GE(preferencesValue, lastReported) << "kill " << kill;
            ASSERT_GE(save.load<std::int32_t>(kCounterKey), lastReported) << "kill " << kill;
            ASSERT_GE(preferencesValue, lastPreferencesValue) << "kill " << kill;
            lastPreferencesValue = preferencesValue;
        }
        ASSERT_EQ(logs.count(LogLevel::Error), 0) << "kill " << kill << ": " << logs.lines().front().text;
        ASSERT_FALSE(anyFileMovedAside(folder.path())) << "kill " << kill;
    }
    EXPECT_GE(killsWhileWriting, kKills / 2);
    EXPECT_GT(lastReported, kKills / 2); // the writer did make progress between kills
}

// Runs in the forked child on a fresh folder: reports that it runs, creates both
// stores, writes to each, reports again once both writes have returned, then waits to
// be killed.
[[noreturn]] void createAndWrite(const std::filesystem::path& folder, int reportFd) {
    const char started = 'S';
    if (write(reportFd, &started, 1) != 1) _exit(2);
    PreferencesStore preferences(folder / "preferences.db");
    SaveFile save(folder / "save.db");
    preferences.setInt("MoneyAmount", 50);
    save.save("Tutorial", true);
    const char written = 'W';
    if (write(reportFd, &written, 1) != 1) _exit(2);
    sleep(10); // normally SIGKILL ends the wait
    _exit(0);
}

// Waits up to timeout for fd to become readable, to the microsecond.
bool waitReadableFor(int fd, std::chrono::microseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    const timespec wait{static_cast<time_t>(timeout.count() / 1000000),
                        static_cast<long>(timeout.count() % 1000000) * 1000};
    return ppoll(&entry, 1, &wait, nullptr) == 1;
}

// How long the child took from its start to its writes; nullopt when it was killed first.
using CreationTime = std::optional<std::chrono::microseconds>;

// Forks a child that creates the stores in folder and kills it `delay` after it starts
// (counted from its first report, so that the time fork takes does not blur the moment).
CreationTime killWhileCreating(const std::filesystem::path& folder, std::chrono::microseconds delay) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        close(pipeFds[0]);
        createAndWrite(folder, pipeFds[1]);
    }
    close(pipeFds[1]);
    char report = 0;
    const bool started = waitReadable(pipeFds[0], 5000) && read(pipeFds[0], &report, 1) == 1;
    const auto startedAt = std::chrono::steady_clock::now();
    const bool wrote = started && waitReadableFor(pipeFds[0], delay);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startedAt);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    if (!started) std::abort(); // a child that cannot even start leaves nothing to test
    if (!wrote) return std::nullopt;
    return took;
}

// Restarts on the folder: the stores must use their files and keep a new value.
void expectStoresSaveAgain(const std::filesystem::path& folder, int kill) {
    LogCapture logs;
    {
        PreferencesStore preferences(folder / "preferences.db");
        SaveFile save(folder / "save.db");
        ASSERT_EQ(preferences.file(), folder / "preferences.db") << "kill " << kill << " left it in memory";
        preferences.setInt("MoneyAmount", 125);
        save.save<std::int32_t>("TutorialParts", 2);
    }
    {
        PreferencesStore preferences(folder / "preferences.db");
        SaveFile save(folder / "save.db");
        ASSERT_EQ(preferences.getInt("MoneyAmount"), 125) << "kill " << kill;
        ASSERT_EQ(save.load<std::int32_t>("TutorialParts"), 2) << "kill " << kill;
    }
    ASSERT_EQ(logs.count(LogLevel::Error), 0) << "kill " << kill << ": " << logs.lines().front().text;
    ASSERT_FALSE(anyFileMovedAside(folder)) << "kill " << kill;
}

TEST(KillSafety, AStoreKilledWhileBeingCreatedSavesAgainOnTheNextStart) {
    testing::TempFolder root;
    auto freshFolder = [&root](const std::string& name) {
        const auto folder = root / name;
        std::filesystem::create_directory(folder);
        return folder;
    };

    // The kills must land in every step of creating the files, which takes some
    // milliseconds that vary with the machine's load: the estimate is the median of
    // creations left to run to the end, a few at the start and one every so often.
    std::vector<std::chrono::microseconds> creationTimes;
    auto timeOneCreation = [&] {
        const auto folder = freshFolder("timing" + std::to_string(creationTimes.size()));
        const CreationTime took = killWhileCreating(folder, std::chrono::seconds(5));
        ASSERT_TRUE(took.has_value()) << "the child did not create its stores within 5 s";
        creationTimes.push_back(*took);
        std::filesystem::remove_all(folder);
    };
    auto estimate = [&creationTimes] {
        std::vector<std::chrono::microseconds> sorted = creationTimes;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        return sorted[sorted.size() / 2];
    };
    for (int run = 0; run < 3; ++run) ASSERT_NO_FATAL_FAILURE(timeOneCreation());

    constexpr int kKills = 200;
    int killedWhileCreating = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        if (kill % 20 == 19) {
            ASSERT_NO_FATAL_FAILURE(timeOneCreation());
        }
        // Moments spread evenly over the creation (the fractional parts of multiples of
        // the golden ratio), reaching a little past its usual end.
        const double fraction = std::fmod(kill * 0.6180339887, 1.0) * 1.2;
        const auto delay = std::chrono::microseconds(static_cast<long>(fraction * estimate().count()));
        const auto folder = freshFolder("start" + std::to_string(kill));
        if (!killWhileCreating(folder, delay)) ++killedWhileCreating;
        expectStoresSaveAgain(folder, kill);
        if (::testing::Test::HasFatalFailure()) return;
        std::filesystem::remove_all(folder);
    }
    // Many kills must hit the creation itself, or the test would show nothing. The
    // share depends on how steadily a loaded machine runs the child, so the bar is
    // well below the usual seven in ten.
    EXPECT_GE(killedWhileCreating, kKills / 4);
}

} // namespace
} // namespace eng
