// Store files that cannot be read are moved aside, never deleted, and the store starts
// empty with exactly one error log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"
#include "engine/storage/save_file.h"
#include "engine/storage/store_files.h"
#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

using Bytes = std::vector<char>;

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes randomBytes(std::size_t count) {
    std::mt19937 random(1234);
    Bytes bytes(count);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store of several pages, closed so that everything sits in the main file.
void writePopulatedPreferences(const std::filesystem::path& file) {
    PreferencesStore store(file);
    for (int i = 0; i < 300; ++i) store.setString("Key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

std::vector<std::filesystem::path> filesMovedAside(const std::filesystem::path& folder, const std::string& database) {
    const std::regex pattern(std::regex_replace(database, std::regex("\\."), "\\.") + "\\.unreadable-\\d{8}-\\d{6}");
    std::vector<std::filesystem::path> moved;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), pattern)) moved.push_back(entry.path());
    }
    return moved;
}

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* reasonFragment;
};

std::vector<DamageCase> damageCases() {
    return {
        {"Truncated",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 100);
         },
         "malformed"},
        {"RandomBytes", [](const std::filesystem::path& file) { writeBytes(file, randomBytes(8192)); },
         "not a database"},
        {"OtherProgramsTables",
         [](const std::filesystem::path& file) {
             runSql(file, "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'ann')");
         },
         "another program"},
        {"OwnTableWithOtherColumns",
         [](const std::filesystem::path& file) {
             runSql(file, "PRAGMA application_id=1146244183; CREATE TABLE preferences(key TEXT, amount INTEGER)");
         },
         "unexpected columns"},
        {"ExtraTable",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             runSql(file, "CREATE TABLE extra(x)");
         },
         "table 'extra'"},
        {"OtherApplicationId",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             runSql(file, "PRAGMA application_id=12345");
         },
         "application id 12345"},
        {"FailsQuickCheck",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             // Garbage over the cell pointers of the last page, a leaf of the table:
             // the header and the schema stay readable, the tree does not.
             Bytes bytes = readBytes(file);
             const std::size_t lastPage = bytes.size() - 4096;
             for (std::size_t i = 8; i < 20; ++i) bytes[lastPage + i] = static_cast<char>(0xff);
             writeBytes(file, bytes);
         },
         "integrity check"},
    };
}

class UnreadablePreferencesTest : public ::testing::TestWithParam<DamageCase> {
protected:
    testing::TempFolder folder;
    std::filesystem::path file = folder / "preferences.db";
};

TEST_P(UnreadablePreferencesTest, IsMovedAsideWithOneErrorAndTheStoreStartsEmpty) {
    GetParam().damage(file);
    const Bytes damaged = readBytes(file);
    ASSERT_FALSE(damaged.empty());

    LogCapture logs;
    {
        PreferencesStore store(file);
        ASSERT_EQ(logs.lines().size(), 1u);
        const LogLine& line = logs.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(GetParam().reasonFragment), std::string::npos) << line.text;

        EXPECT_EQ(store.file(), file); // a real file again, not a memory fallback
        EXPECT_FALSE(store.hasKey("Key0"));
        store.setInt("MoneyAmount", 75);
    }

    const auto moved = filesMovedAside(folder.path(), "preferences.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), damaged);

    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.getInt("MoneyAmount"), 75);
    EXPECT_EQ(logs.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, UnreadablePreferencesTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadableStoreFiles, LogFilesMoveWithTheirDatabase) {
    testing::TempFolder folder;
    writeBytes(folder / "preferences.db", randomBytes(4096));
    writeBytes(folder / "preferences.db-wal", Bytes(100, 'w'));
    writeBytes(folder / "preferences.db-shm", Bytes(100, 's'));

    LogCapture logs;
    PreferencesStore store(folder / "preferences.db");
    EXPECT_EQ(logs.count(LogLevel::Error), 1);

    const auto moved = filesMovedAside(folder.path(), "preferences.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0].string() + "-wal"), Bytes(100, 'w'));
    // The -shm is an index SQLite rebuilds from the WAL, so only its place matters.
    EXPECT_TRUE(std::filesystem::exists(moved[0].string() + "-shm"));
}

TEST(UnreadableStoreFiles, ASaveFileIsMovedAsideToo) {
    testing::TempFolder folder;
    const auto file = folder / "save.db";
    writeBytes(file, randomBytes(3000));

    LogCapture logs;
    SaveFile save(file);
    EXPECT_FALSE(save.keyExists("Tutorial"));
    ASSERT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_NE(logs.lines()[0].text.find(file.string()), std::string::npos);
    EXPECT_EQ(filesMovedAside(folder.path(), "save.db").size(), 1u);
    save.save("Tutorial", true);
    EXPECT_TRUE(save.load<bool>("Tutorial"));
}

TEST(UnreadableStoreFiles, APreferencesFileIsNotTakenForASaveFile) {
    testing::TempFolder folder;
    {
        PreferencesStore store(folder / "save.db");
        store.setInt("MoneyAmount", 1);
    }
    LogCapture logs;
    SaveFile save(folder / "save.db");
    EXPECT_FALSE(save.keyExists("MoneyAmount"));
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_EQ(filesMovedAside(folder.path(), "save.db").size(), 1u);
}

TEST(UnreadableStoreFiles, AnEmptyFileIsAFreshStore) {
    testing::TempFolder folder;
    writeBytes(folder / "preferences.db", {});
    LogCapture logs;
    PreferencesStore store(folder / "preferences.db");
    store.setInt("LevelStage", 1);
    EXPECT_EQ(store.getInt("LevelStage"), 1);
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_TRUE(filesMovedAside(folder.path(), "preferences.db").empty());
}

TEST(UnreadableStoreFiles, AFileThatCannotBeOpenedIsLeftAloneAndValuesStayInMemory) {
    testing::TempFolder folder;
    const auto blocked = folder / "preferences.db";
    std::filesystem::create_directory(blocked);

    LogCapture logs;
    PreferencesStore store(blocked);
    ASSERT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_NE(logs.lines()[0].text.find("cannot be opened"), std::string::npos) << logs.lines()[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(filesMovedAside(folder.path(), "preferences.db").empty());
    EXPECT_TRUE(store.file().empty());
    store.setInt("MoneyAmount", 10);
    EXPECT_EQ(store.getInt("MoneyAmount"), 10);
}

TEST(UnreadableStoreFiles, ATakenNameGetsACounterAndNothingIsOverwritten) {
    testing::TempFolder folder;
    const auto file = folder / "preferences.db";
    const auto now = std::chrono::system_clock::now();

    std::vector<std::filesystem::path> targets;
    for (char content : {'1', '2', '3'}) {
        writeBytes(file, Bytes(10, content));
        const auto target = moveStoreFilesAside(file, now);
        ASSERT_TRUE(target.has_value());
        targets.push_back(*target);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(targets[1].string(), targets[0].string() + "-2");
    EXPECT_EQ(targets[2].string(), targets[0].string() + "-3");
    EXPECT_EQ(readBytes(targets[0]), Bytes(10, '1'));
    EXPECT_EQ(readBytes(targets[1]), Bytes(10, '2'));
    EXPECT_EQ(readBytes(targets[2]), Bytes(10, '3'));
}

} // namespace
} // namespace eng
