// The data folder's hash, which a replay checks: the same files give the same
// number however they came to be, and any change a player could make to the data
// (an edit, a new file, a renamed or removed one) gives another.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "app/replay/DataHash.h"

namespace fs = std::filesystem;

namespace {

class DataHash : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
            ("drill-data-hash-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The game's data in miniature, its files written in the order given.
    fs::path folder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path at = root_ / name;
        for (const auto& [path, contents] : files) {
            fs::create_directories((at / path).parent_path());
            std::ofstream(at / path, std::ios::binary) << contents;
        }
        return at;
    }

    fs::path root_;
};

const std::vector<std::pair<std::string, std::string>> kData = {
    {"scenes.json", "[\"scenes/workshop.json\"]"},
    {"scenes/workshop.json", "{\"objects\": []}"},
    {"templates/Drill1.json", "{\"name\": \"Drill1\"}"},
    {"resources/Languages/en", "play=Play\n"},
};

TEST_F(DataHash, TheSameFilesHashTheSameWhateverOrderTheyWereWrittenIn) {
    auto reversed = kData;
    std::reverse(reversed.begin(), reversed.end());
    const std::uint64_t first = app::hashDataFolder(folder("a", kData));
    EXPECT_NE(first, 0u);
    EXPECT_EQ(app::hashDataFolder(folder("b", reversed)), first);
    EXPECT_EQ(app::hashDataFolder(root_ / "a"), first) << "and again on the same folder";
}

TEST_F(DataHash, AnyChangeToTheDataChangesTheHash) {
    const std::uint64_t original = app::hashDataFolder(folder("original", kData));
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    };
    auto edited = kData;
    edited[3].second = "play=Jogar\n";
    auto added = kData;
    added.emplace_back("templates/Drill2.json", "{}");
    auto renamed = kData;
    renamed[2].first = "templates/Drill9.json";
    auto removed = kData;
    removed.pop_back();
    auto moved = kData; // the same bytes split differently between path and contents
    moved[1] = {"scenes/workshop.jso", "n{\"objects\": []}"};
    const Case cases[] = {
        {"a language line edited", edited},
        {"a template added", added},
        {"a template renamed", renamed},
        {"a file removed", removed},
        {"a name's end moved into its contents", moved},
    };
    int n = 0;
    for (const Case& c : cases)
        EXPECT_NE(app::hashDataFolder(folder("changed" + std::to_string(n++), c.files)), original) << c.what;
}

TEST_F(DataHash, AFolderThatIsNotThereHashesToZero) {
    EXPECT_EQ(app::hashDataFolder(root_ / "missing"), 0u);
}

} // namespace
