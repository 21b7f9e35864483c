/*
 * Checks how values survive saving, reopening, resetting and switching folders. SaveSystem works
 * on the save file held by Stores, which also holds the preferences, and both stores are shared by
 * the whole process. The fixture therefore opens them in a temporary folder before each of its
 * tests and closes them afterwards, while the plain Stores tests do their own opening and closing.
 * Log captures make sure that quiet cases stay quiet.
 */
#include "game/save/SaveSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/core/log.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "tests/engine/storage/temp_folder.h"

namespace game {
namespace {

namespace SaveSystem = Volmar::SaveSystem;

class SaveSystemTest : public ::testing::Test {
protected:
    eng::testing::TempFolder folder;

    void SetUp() override { Stores::open(folder.path()); }
    void TearDown() override { Stores::close(); }

    // Looks at the disk and not at the store, so a test can tell a value held in memory from a
    // file that was really created.
    bool saveFileOnDisk() const { return std::filesystem::exists(folder / Stores::kSaveFileName); }
};

TEST_F(SaveSystemTest, LoadingAKeyNeverSavedGivesTheDefaultAndCreatesNothing) {
    eng::LogCapture logs;
    EXPECT_FALSE(SaveSystem::LoadData<bool>(kTutorialKey));
    EXPECT_EQ(SaveSystem::LoadData<std::int32_t>(kTutorialPartsKey), 0);
    EXPECT_FALSE(saveFileOnDisk());

    // With one key saved, the same kind of load runs against a store that has data but lacks the
    // requested keys. Loading must still give the default and must not add the key.
    SaveSystem::SaveData(kRandomTerrainsKey, true);
    EXPECT_FALSE(SaveSystem::LoadData<bool>(kSecondTimeGemKey));
    EXPECT_EQ(SaveSystem::LoadData<std::int32_t>(kNumberNewSavePlaceKey), 0);
    EXPECT_FALSE(Stores::saveFile().keyExists(kSecondTimeGemKey));
    EXPECT_FALSE(Stores::saveFile().keyExists(kNumberNewSavePlaceKey));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SaveSystemTest, SavedValuesReplaceEarlierOnesAndOutliveReopening) {
    SaveSystem::SaveData("TutorialParts", 1);
    SaveSystem::SaveData("TutorialParts", 3);
    SaveSystem::SaveData("NumberNewSavePlace", 1840);
    SaveSystem::SaveData("Tutorial", true);
    SaveSystem::SaveData("SecondTimeGem", false);

    // Closing and opening again makes the loads below depend on what reached the disk.
    // TutorialParts was saved as 1 and then 3, so 3 shows that the later value replaced the
    // earlier one.
    Stores::close();
    Stores::open(folder.path());
    EXPECT_EQ(SaveSystem::LoadData<std::int32_t>("TutorialParts"), 3);
    EXPECT_EQ(SaveSystem::LoadData<std::int32_t>("NumberNewSavePlace"), 1840);
    EXPECT_TRUE(SaveSystem::LoadData<bool>("Tutorial"));
    EXPECT_FALSE(SaveSystem::LoadData<bool>("SecondTimeGem"));
}

TEST_F(SaveSystemTest, ResetWithoutASaveFileDoesNothing) {
    // Gives the reset something it could wrongly wipe although there is no save file.
    Stores::preferences().setInt(kMoneyAmountKey, 90);
    eng::LogCapture logs;
    SaveSystem::ResetAllSaveData();
    EXPECT_FALSE(saveFileOnDisk());
    EXPECT_EQ(Stores::preferences().getInt(kMoneyAmountKey), 90);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SaveSystemTest, ResetClearsEverySaveKeyAndKeepsThePreferences) {
    SaveSystem::SaveData(kRandomTerrainsKey, true);
    SaveSystem::SaveData(kNumberNewSavePlaceKey, 500);
    SaveSystem::SaveData(kTutorialKey, true);
    SaveSystem::SaveData(kTutorialPartsKey, 2);
    SaveSystem::SaveData(kSecondTimeGemKey, true);
    Stores::preferences().setInt(kMoneyAmountKey, 1200);
    Stores::preferences().setFloat(kHighscoreKey, 87.5f);
    Stores::preferences().setString(kLanguageKey, "pt");
    Stores::preferences().setInt(partLevelKey(kPartDrill), 3);

    SaveSystem::ResetAllSaveData();

    EXPECT_FALSE(saveFileOnDisk());
    // The companion file with the -wal suffix has to go too, or saved data could remain beside the
    // deleted save file.
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(Stores::kSaveFileName) + "-wal")));
    for (auto key : {kRandomTerrainsKey, kTutorialKey, kSecondTimeGemKey}) {
        EXPECT_FALSE(SaveSystem::LoadData<bool>(key)) << key;
    }
    for (auto key : {kNumberNewSavePlaceKey, kTutorialPartsKey}) {
        EXPECT_EQ(SaveSystem::LoadData<std::int32_t>(key), 0) << key;
    }
    EXPECT_EQ(Stores::preferences().getInt(kMoneyAmountKey), 1200);
    EXPECT_EQ(Stores::preferences().getFloat(kHighscoreKey), 87.5f);
    EXPECT_EQ(Stores::preferences().getString(kLanguageKey, "en"), "pt");
    // Reads by literal text what partLevelKey(kPartDrill) wrote above.
    EXPECT_EQ(Stores::preferences().getInt("Drilllevel"), 3);

    // The game goes on saving into a new file.
    SaveSystem::SaveData(kTutorialKey, true);
    EXPECT_TRUE(SaveSystem::LoadData<bool>(kTutorialKey));
    EXPECT_TRUE(saveFileOnDisk());
}

TEST(Stores, UsedBeforeOpeningTheyWarnOnceAndKeepValuesInMemory) {
    // Closing first puts the stores into the unopened state whatever ran earlier in this process.
    Stores::close();
    eng::LogCapture logs;
    Stores::preferences().setInt(kMoneyAmountKey, 5);
    Stores::saveFile().save("Tutorial", true);
    EXPECT_EQ(Stores::preferences().getInt(kMoneyAmountKey), 5);
    EXPECT_TRUE(Stores::saveFile().load<bool>("Tutorial"));
    // Both stores were used, in four calls, yet they share a single warning.
    EXPECT_EQ(logs.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(Stores::preferences().file().empty());
    Stores::close();
}

TEST(Stores, OpeningAnotherFolderSwitchesBothStores) {
    eng::testing::TempFolder first;
    eng::testing::TempFolder second;
    Stores::open(first.path());
    Stores::preferences().setInt(kLevelStageKey, 2);
    Stores::saveFile().save("Tutorial", true);

    // Opens the second folder without closing the first, so open itself has to let go of both old
    // stores.
    Stores::open(second.path());
    EXPECT_TRUE(Stores::isOpen());
    EXPECT_FALSE(Stores::preferences().hasKey(kLevelStageKey));
    EXPECT_FALSE(Stores::saveFile().fileExists());

    // The first folder's values must come back, which shows that switching away did not lose them.
    Stores::open(first.path());
    EXPECT_EQ(Stores::preferences().getInt(kLevelStageKey), 2);
    EXPECT_TRUE(Stores::saveFile().load<bool>("Tutorial"));
    Stores::close();
    EXPECT_FALSE(Stores::isOpen());
}

} // namespace
} // namespace game
