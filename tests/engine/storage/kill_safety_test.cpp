// A writer process killed at random moments must leave both stores readable and
// holding at least every value it had reported as committed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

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

} // namespace
} // namespace eng
