/*
 * Checks that a SaveFile keeps typed values under string keys, and that reads alone leave nothing
 * on disk while the first save creates the database. The fixture gives each test its own folder,
 * so a test can look at what lies on disk as well as at the values returned. The last test runs
 * the same cycle of save, read and delete on a store held in memory, with no path at all.
 */
#include "engine/storage/save_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

// The folder must be declared before the path: members are initialised in declaration order and
// the path is built from it.
class SaveFileTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path file = folder / "save.db";

    bool anyFileInFolder() const { return !std::filesystem::is_empty(folder.path()); }
};

TEST_F(SaveFileTest, ReadsOfAMissingFileCreateNothing) {
    SaveFile save(file);
    EXPECT_FALSE(save.fileExists());
    EXPECT_FALSE(save.keyExists("Tutorial"));
    EXPECT_FALSE(save.load<bool>("Tutorial"));
    EXPECT_EQ(save.load<std::int32_t>("TutorialParts"), 0);
    EXPECT_EQ(save.load<std::int32_t>("TutorialParts", 3), 3);
    EXPECT_FALSE(save.fileExists());
    EXPECT_FALSE(anyFileInFolder());
}

TEST_F(SaveFileTest, TypedValuesSurviveReopening) {
    {
        SaveFile save(file);
        save.save("RandomTerrains", true);
        save.save("SecondTimeGem", false);
        save.save<std::int32_t>("NumberNewSavePlace", -350);
        save.save<float>("Ratio", 0.3f);
        save.save<std::string>("Name", "slot A");
        EXPECT_TRUE(save.fileExists());
    }
    // The first object has gone out of scope, so what this one returns was read back from the
    // file.
    SaveFile save(file);
    EXPECT_TRUE(save.keyExists("SecondTimeGem"));
    EXPECT_TRUE(save.load<bool>("RandomTerrains"));
    // The default is the opposite of the stored value, so a lost key would read as true and fail
    // here.
    EXPECT_FALSE(save.load<bool>("SecondTimeGem", true));
    EXPECT_EQ(save.load<std::int32_t>("NumberNewSavePlace"), -350);
    EXPECT_EQ(save.load<float>("Ratio"), 0.3f);
    EXPECT_EQ(save.load<std::string>("Name"), "slot A");
}

TEST_F(SaveFileTest, ATypeMismatchReadsTheDefaultWithOneWarning) {
    SaveFile save(file);
    save.save("Tutorial", true);
    save.save<std::int32_t>("TutorialParts", 1); // 1 must not pass for true

    // Capture starts after the saves, so the two warnings counted below come from the two
    // mismatched loads.
    LogCapture logs;
    EXPECT_EQ(save.load<std::int32_t>("Tutorial", -7), -7);
    EXPECT_FALSE(save.load<bool>("TutorialParts"));
    ASSERT_EQ(logs.count(LogLevel::Warning), 2);
    EXPECT_NE(logs.lines()[0].text.find("'Tutorial'"), std::string::npos);
    EXPECT_NE(logs.lines()[1].text.find("'TutorialParts'"), std::string::npos);
}

TEST_F(SaveFileTest, DeleteFileRemovesTheDatabaseWithItsLogFiles) {
    SaveFile save(file);
    save.save("Tutorial", true);
    // While the connection is open the WAL and its index sit next to the database.
    ASSERT_TRUE(std::filesystem::exists(folder / "save.db-wal"));
    ASSERT_TRUE(std::filesystem::exists(folder / "save.db-shm"));

    save.deleteFile();
    EXPECT_FALSE(save.fileExists());
    EXPECT_FALSE(anyFileInFolder());
    // Looking up a key after the delete must not bring the file back, which the repeated folder
    // check proves.
    EXPECT_FALSE(save.keyExists("Tutorial"));
    EXPECT_FALSE(anyFileInFolder());

    save.save<std::int32_t>("TutorialParts", 2); // the next save starts a new file
    EXPECT_TRUE(save.fileExists());
    EXPECT_FALSE(save.keyExists("Tutorial"));
    EXPECT_EQ(save.load<std::int32_t>("TutorialParts"), 2);
}

TEST_F(SaveFileTest, DeleteFileWithoutAFileIsHarmless) {
    LogCapture logs;
    SaveFile save(file);
    save.deleteFile();
    EXPECT_FALSE(save.fileExists());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SaveFileTest, AFileCreatedByAnotherSaveFileIsFoundOnFirstUse) {
    SaveFile reader(file); // constructed while there is no file yet
    SaveFile writer(file);
    writer.save("RandomTerrains", true);
    EXPECT_TRUE(reader.fileExists());
    EXPECT_TRUE(reader.load<bool>("RandomTerrains"));
}

TEST(SaveFileInMemory, ExistsFromTheFirstSaveUntilDeleted) {
    SaveFile save = SaveFile::inMemory();
    EXPECT_FALSE(save.fileExists());
    EXPECT_FALSE(save.keyExists("Tutorial"));
    // Asked again because the lookup in between must not count as creating the store.
    EXPECT_FALSE(save.fileExists());
    save.save("Tutorial", true);
    EXPECT_TRUE(save.fileExists());
    EXPECT_TRUE(save.load<bool>("Tutorial"));
    save.deleteFile();
    EXPECT_FALSE(save.fileExists());
    EXPECT_FALSE(save.keyExists("Tutorial"));
}

} // namespace
} // namespace eng
