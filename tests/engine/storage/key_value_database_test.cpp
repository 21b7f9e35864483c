// A store whose writes keep failing logs the first failure of a streak only; reads in
// between, which still succeed, do not start a new streak.
#include "engine/storage/key_value_database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"
#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

// While it lives, no file of this process may grow past the given size: every write
// beyond it fails as on a full disk, whoever runs the test (a read-only file does not
// stop the superuser). The signal such a write raises is ignored, so the write fails
// with an error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

class FailingWritesTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path file = folder / "preferences.db";
    PreferencesStore store{file};

    void SetUp() override { store.setInt("MoneyAmount", 100); }

    // Every commit appends to the WAL, so a limit at its present size fails the next one.
    std::uintmax_t walSize() const { return std::filesystem::file_size(file.string() + "-wal"); }

    // What the game does on every cut: read the balance, write it back raised.
    void earn(std::int32_t amount) { store.setInt("MoneyAmount", store.getInt("MoneyAmount") + amount); }
};

TEST_F(FailingWritesTest, AStreakOfFailedWritesLogsOnceThoughReadsSucceedInBetween) {
    LogCapture logs;
    {
        FileSizeLimit diskFull(walSize());
        for (int write = 0; write < 50; ++write) earn(50);
    }
    ASSERT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].text.find("cannot write key 'MoneyAmount'"), std::string::npos) << logs.lines()[0].text;
    EXPECT_EQ(store.getInt("MoneyAmount"), 100); // no write went through, every read did
}

TEST_F(FailingWritesTest, AFailureAfterASuccessfulWriteLogsAgain) {
    LogCapture logs;
    {
        FileSizeLimit diskFull(walSize());
        earn(50);
        earn(50);
    }
    ASSERT_EQ(logs.count(LogLevel::Error), 1);

    earn(50); // room again: the write goes through without a log
    EXPECT_EQ(store.getInt("MoneyAmount"), 150);
    EXPECT_EQ(logs.count(LogLevel::Error), 1);

    {
        FileSizeLimit diskFull(walSize());
        earn(50);
        earn(50);
    }
    EXPECT_EQ(logs.count(LogLevel::Error), 2);
    EXPECT_EQ(store.getInt("MoneyAmount"), 150);
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.getInt("MoneyAmount"), 150);
}

} // namespace
} // namespace eng
