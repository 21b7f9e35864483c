/*
 * Exercises the preferences store from outside: what is written must come back with the same value
 * and kind, from the same store, from a reopened one and from a second connection to the file.
 * Reads of an absent key or of another kind give the caller's default, and only the latter logs a
 * warning. Tests that count log lines start the capture just before the step they judge, and each
 * file-based test has its own temporary folder.
 */
#include "engine/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    // Built from folder, so it must be declared after it.
    std::filesystem::path file = folder / "preferences.db";
};

TEST_F(PreferencesStoreTest, ValuesOfEveryKindSurviveReopening) {
    const std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    {
        // The inner scope closes this store, so the reads below can only find what reached the
        // file.
        PreferencesStore store(file);
        store.setInt("MoneyAmount", 1250);
        store.setInt("Min", intMin);
        store.setInt("Max", intMax);
        store.setFloat("Highscore", 0.1f);
        store.setFloat("Negative", -1234.5678f);
        store.setString("_language", "pt-BR");
        // Multi-byte UTF-8, both kinds of quote and a line break must come back byte for byte.
        store.setString("Unicode", "ma\xC3\xA7\xC3\xA3 = \"x\"\n'y'");
        store.setString("Empty", "");
    }
    PreferencesStore store(file);
    EXPECT_EQ(store.getInt("MoneyAmount"), 1250);
    EXPECT_EQ(store.getInt("Min"), intMin);
    EXPECT_EQ(store.getInt("Max"), intMax);
    EXPECT_EQ(store.getFloat("Highscore"), 0.1f); // bit-exact: no rounding through text
    EXPECT_EQ(store.getFloat("Negative"), -1234.5678f);
    EXPECT_EQ(store.getString("_language", "en"), "pt-BR");
    EXPECT_EQ(store.getString("Unicode"), "ma\xC3\xA7\xC3\xA3 = \"x\"\n'y'");
    // An empty text is a stored value: the key exists, and the read below must not fall back to
    // its default.
    EXPECT_TRUE(store.hasKey("Empty"));
    EXPECT_EQ(store.getString("Empty", "default"), "");
}

TEST_F(PreferencesStoreTest, AbsentKeyReadsTheDefaultAndCreatesNothing) {
    // Captures from before the store opens until the end, because a missing key is normal and must
    // not log anything.
    LogCapture logs;
    {
        PreferencesStore store(file);
        EXPECT_EQ(store.getInt("_language_index", -1), -1);
        EXPECT_EQ(store.getInt("MoneyAmount"), 0);
        EXPECT_EQ(store.getFloat("Highscore"), 0.0f);
        EXPECT_EQ(store.getFloat("Highscore", 2.5f), 2.5f);
        EXPECT_EQ(store.getString("_language", "en"), "en");
        EXPECT_FALSE(store.hasKey("MoneyAmount"));
    }
    // Reopened to show that reading with a default did not write that default to the file.
    PreferencesStore reopened(file);
    for (const char* key : {"_language_index", "MoneyAmount", "Highscore", "_language"}) {
        EXPECT_FALSE(reopened.hasKey(key)) << key;
    }
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(PreferencesStoreTest, KeysAreCaseSensitive) {
    PreferencesStore store(file);
    store.setInt("Drilllevel", 3);
    store.setInt("drilllevel", 1);
    EXPECT_EQ(store.getInt("Drilllevel"), 3);
    EXPECT_EQ(store.getInt("drilllevel"), 1);
    EXPECT_FALSE(store.hasKey("DRILLLEVEL"));
}

TEST_F(PreferencesStoreTest, WriteReplacesTheValueAndItsKind) {
    PreferencesStore store(file);
    store.setInt("Key", 7);
    store.setInt("Key", 8);
    EXPECT_EQ(store.getInt("Key"), 8);
    store.setString("Key", "text now");
    EXPECT_EQ(store.getString("Key"), "text now");
    // Begins after the writes, so the one warning counted comes from reading the text as an int.
    LogCapture logs;
    EXPECT_EQ(store.getInt("Key", 5), 5);
    EXPECT_EQ(logs.count(LogLevel::Warning), 1);
}

enum class Kind { Int, Float, Text };

struct WrongKindCase {
    Kind written;
    Kind read;
};

// Writes the same key with a value that looks like 1 in every kind, so a store that quietly
// converted between kinds would return 1 instead of the default.
void writeOfKind(PreferencesStore& store, Kind kind) {
    switch (kind) {
        case Kind::Int:
            store.setInt("ToggleSound", 1);
            break;
        case Kind::Float:
            store.setFloat("ToggleSound", 1.0f);
            break;
        case Kind::Text:
            store.setString("ToggleSound", "1");
            break;
    }
}

// True when the read returned the caller's default.
bool readOfKindGivesDefault(const PreferencesStore& store, Kind kind) {
    // The defaults 42, 4.5 and "fallback" differ from everything writeOfKind stores, so getting
    // one back means the stored value was not used.
    switch (kind) {
        case Kind::Int:
            return store.getInt("ToggleSound", 42) == 42;
        case Kind::Float:
            return store.getFloat("ToggleSound", 4.5f) == 4.5f;
        case Kind::Text:
            return store.getString("ToggleSound", "fallback") == "fallback";
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "Int";
        case Kind::Float:
            return "Float";
        case Kind::Text:
            return "Text";
    }
    return "?";
}

class PreferencesWrongKindTest : public PreferencesStoreTest, public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(PreferencesWrongKindTest, ReadsTheDefaultWithOneWarningNamingTheKey) {
    PreferencesStore store(file);
    writeOfKind(store, GetParam().written);

    LogCapture logs;
    EXPECT_TRUE(readOfKindGivesDefault(store, GetParam().read));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(logs.lines()[0].text.find("'ToggleSound'"), std::string::npos) << logs.lines()[0].text;

    // The value is kept, not dropped: a read of the right kind still finds it.
    EXPECT_FALSE(readOfKindGivesDefault(store, GetParam().written));
}

// Three kinds written times three read, less the three matching pairs, leaves these six.
INSTANTIATE_TEST_SUITE_P(AllPairs, PreferencesWrongKindTest,
                         ::testing::Values(WrongKindCase{Kind::Int, Kind::Float}, WrongKindCase{Kind::Int, Kind::Text},
                                           WrongKindCase{Kind::Float, Kind::Int},
                                           WrongKindCase{Kind::Float, Kind::Text}, WrongKindCase{Kind::Text, Kind::Int},
                                           WrongKindCase{Kind::Text, Kind::Float}),
                         [](const auto& info) {
                             // Gives names such as IntReadAsFloat; GoogleTest needs them unique
                             // and free of spaces and punctuation.
                             return std::string(kindName(info.param.written)) + "ReadAs" + kindName(info.param.read);
                         });

// Reads the value straight from the file through a second connection, as another
// process would see it after a crash of this one.
std::string committedValue(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Stays in place when the query fails or finds no row, so a failed comparison shows that the
    // key was missing.
    std::string value = "<absent>";
    if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite turns a stored integer into text here, so 50 reads as "50". The text belongs to
        // the statement and must be copied before it is finalized.
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

TEST_F(PreferencesStoreTest, EveryWriteIsCommittedAtOnceInWalMode) {
    // Stays open throughout, so the second connection sees a value only if the write was committed
    // by itself and not on closing.
    PreferencesStore store(file);
    store.setInt("MoneyAmount", 50);
    EXPECT_EQ(committedValue(file, "MoneyAmount"), "50");
    store.setInt("MoneyAmount", 100);
    EXPECT_EQ(committedValue(file, "MoneyAmount"), "100");

    // WAL mode is recorded in the database file, so a separate connection can report what the
    // store chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Writes go both ways while both stores are open: a store that answered from its own cached copy
// would still give 2 at the last read.
TEST_F(PreferencesStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    PreferencesStore first(file);
    PreferencesStore second(file);
    first.setInt("LevelStage", 2);
    EXPECT_EQ(second.getInt("LevelStage"), 2);
    second.setInt("LevelStage", 3);
    EXPECT_EQ(first.getInt("LevelStage"), 3);
}

TEST(PreferencesStoreInMemory, KeepsValuesWithoutAFile) {
    PreferencesStore store = PreferencesStore::inMemory();
    // An empty path marks a store that has no file behind it.
    EXPECT_TRUE(store.file().empty());
    store.setFloat("Highscore", 12.5f);
    EXPECT_EQ(store.getFloat("Highscore"), 12.5f);
    EXPECT_FALSE(store.hasKey("MoneyAmount"));
}

} // namespace
} // namespace eng
