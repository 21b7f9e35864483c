// The data folder watcher: a change is reported once, after it has settled, and a
// burst of saves gives a single report. Time is handed in, so nothing here waits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/folder_watcher.h"

namespace fs = std::filesystem;

namespace {

class FolderWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
            ("drill-watch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "scenes");
        write("scenes/workshop.json", "{}");
        write("scenes.json", "{\"scenes\": []}");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the file and moves its time on, so that a rewrite of the same length is a
    // change whatever the file system's clock resolution.
    void write(const std::string& name, const std::string& text) {
        fs::path p = folder_ / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::seconds(++stamp_));
    }

    // Polls every half second from `from` for `scans` scans; counts the reports.
    int reportsOver(eng::FolderWatcher& watcher, double from, int scans) {
        int reports = 0;
        for (int i = 0; i < scans; ++i) reports += watcher.poll(from + 0.5 * i) ? 1 : 0;
        return reports;
    }

    fs::path folder_;
    int stamp_ = 0;
};

TEST_F(FolderWatcherTest, AChangedFileIsReportedOnceWhenItHasSettled) {
    eng::FolderWatcher watcher(folder_, 0.5);
    EXPECT_FALSE(watcher.poll(0.0)) << "the first scan only learns the folder";
    EXPECT_EQ(reportsOver(watcher, 0.5, 4), 0) << "nothing changed";

    write("scenes/workshop.json", "{\"objects\": []}");
    EXPECT_FALSE(watcher.poll(2.5)) << "seen changing: it may still be being written";
    EXPECT_TRUE(watcher.poll(3.0)) << "the next scan finds it as it was";
    EXPECT_EQ(reportsOver(watcher, 3.5, 6), 0) << "one change, one report";
}

TEST_F(FolderWatcherTest, ABurstOfSavesGivesOneReport) {
    eng::FolderWatcher watcher(folder_, 0.5);
    watcher.poll(0.0);
    // An editor saving over several scans: every scan sees a new change.
    int reports = 0;
    for (int i = 1; i <= 5; ++i) {
        write("scenes/workshop.json", "{\"objects\": [" + std::string(static_cast<size_t>(i), ' ') + "]}");
        write("scenes.json", "{\"scenes\": []}");
        reports += watcher.poll(0.5 * i) ? 1 : 0;
    }
    EXPECT_EQ(reports, 0) << "no report while saves keep coming";
    EXPECT_EQ(reportsOver(watcher, 3.0, 6), 1) << "one report once the saves stop";
}

TEST_F(FolderWatcherTest, ScansWaitForTheirInterval) {
    eng::FolderWatcher watcher(folder_, 0.5);
    watcher.poll(0.0);
    write("scenes.json", "{\"scenes\": [1]}");
    // Polls every frame: only two of them are a half second apart, so the change is
    // seen at the first of those and reported at the second, not before.
    int reportedAt = -1;
    for (int frame = 1; frame <= 60 && reportedAt < 0; ++frame)
        if (watcher.poll(frame / 60.0)) reportedAt = frame;
    EXPECT_EQ(reportedAt, 60) << "seen at 0.5 s, reported at the scan of 1.0 s";
}

TEST_F(FolderWatcherTest, AddingRemovingAndSubfoldersCountHiddenFilesAndBackupsDoNot) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"a new file", [this] { write("templates.json", "{}"); }, true},
        {"a new file in a new folder",
         [this] {
             fs::create_directories(folder_ / "templates");
             write("templates/Drill1.json", "{}");
         },
         true},
        {"a removed file", [this] { fs::remove(folder_ / "scenes/workshop.json"); }, true},
        {"a renamed file", [this] { fs::rename(folder_ / "scenes.json", folder_ / "scenes.old"); }, true},
        {"an editor's swap file", [this] { write("scenes/.workshop.json.swp", "x"); }, false},
        {"an editor's backup", [this] { write("scenes.json~", "x"); }, false},
        {"a hidden folder",
         [this] {
             fs::create_directories(folder_ / ".git");
             write(".git/index", "x");
         },
         false},
    };
    for (const Case& c : cases) {
        SetUp();
        eng::FolderWatcher watcher(folder_, 0.5);
        watcher.poll(0.0);
        c.change();
        EXPECT_EQ(reportsOver(watcher, 0.5, 4), c.reported ? 1 : 0) << c.what;
    }
}

TEST_F(FolderWatcherTest, AFolderThatIsNotThereIsQuietUntilItComes) {
    fs::remove_all(folder_);
    eng::FolderWatcher watcher(folder_, 0.5);
    EXPECT_EQ(reportsOver(watcher, 0.0, 4), 0);
    fs::create_directories(folder_);
    write("scenes.json", "{}");
    EXPECT_EQ(reportsOver(watcher, 2.0, 4), 1) << "its files appearing is a change";
}

} // namespace
