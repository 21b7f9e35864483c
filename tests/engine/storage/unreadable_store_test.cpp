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

// A file that is missing gives an empty result instead of an error. The link tests rely on this: a
// target that does not exist reads as empty both before and after.
Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. With no bytes it still leaves a file of length zero, which is
// how the fresh store test gets its input.
void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on each run, so the reason SQLite reports for them does not
// vary.
Bytes randomBytes(std::size_t count) {
    std::mt19937 random(1234);
    Bytes bytes(count);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Opening creates the file when there is none, so a damage case can build a foreign database from
// nothing. The ASSERT leaves this helper alone, not the test that called it.
void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row the query gives, "<none>" when it gives no row.
std::string firstValue(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a damaged file can neither create nor change it. EXPECT
    // is used because ASSERT does not compile in a function that returns a value.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    std::string value = "<none>";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // first. An SQL null has no text and becomes the word NULL.
        value = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// A store of several pages, closed so that everything sits in the main file.
void writePopulatedPreferences(const std::filesystem::path& file) {
    PreferencesStore store(file);
    for (int i = 0; i < 300; ++i) store.setString("Key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

// Finds names such as preferences.db.unreadable- followed by eight digits, a dash and six digits.
// The dots of the database name are escaped so that they match just a dot. The whole name has to
// match, so a companion ending in -wal or a name with a counter such as -2 is not listed, and a
// count of one means one database was moved.
std::vector<std::filesystem::path> filesMovedAside(const std::filesystem::path& folder, const std::string& database) {
    const std::regex pattern(std::regex_replace(database, std::regex("\\."), "\\.") + "\\.unreadable-\\d{8}-\\d{6}");
    std::vector<std::filesystem::path> moved;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), pattern)) moved.push_back(entry.path());
    }
    return moved;
}

// One way to spoil a store. The damage function has to produce the complete file at the given
// path, and the fragment must occur in the error that the store logs for it. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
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
             // The size is a whole number of 4096-byte pages, so half of it is a multiple of 2048
             // and the extra 100 bytes make the file end inside a page. The header at the start
             // survives.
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
             // The store's own table and rows stay intact here, so the additional table is the
             // sole reason to refuse the file.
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
             // A leaf page starts with an 8-byte header, followed by cell pointers of two bytes
             // each. Bytes 8 to 19 are therefore the first six pointers, and each becomes 65535,
             // far outside a 4096-byte page.
             for (std::size_t i = 8; i < 20; ++i) bytes[lastPage + i] = static_cast<char>(0xff);
             writeBytes(file, bytes);
         },
         "integrity check"},
        {"RowsOutOfKeyOrder",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             // The key declared descending over a tree stored ascending: every page and
             // row is intact and the quick check passes, but lookups search the wrong
             // way, miss keys that are there, and writes would add second rows for them.
             runSql(file,
                    "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, 'PRIMARY KEY', "
                    "'PRIMARY KEY DESC') WHERE name = 'preferences'");
             // These three checks prove that the damage is of the intended kind: the pages pass,
             // all 300 rows can be counted, yet a lookup of a key that was written finds nothing.
             // Each call opens a new connection, which parses the altered schema afresh.
             ASSERT_EQ(firstValue(file, "PRAGMA quick_check"), "ok");
             ASSERT_EQ(firstValue(file, "SELECT count(*) FROM preferences"), "300");
             ASSERT_EQ(firstValue(file, "SELECT count(*) FROM preferences WHERE key = 'Key150'"), "0");
         },
         "not in PRIMARY KEY order"},
        {"UnsupportedSchemaFormat",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             // The header's schema format number (bytes 44-47) past the four SQLite knows:
             // the file opens, and every read of it fails the same way on every start.
             Bytes bytes = readBytes(file);
             // The number is stored with its highest byte first and its upper three bytes are
             // zero, so changing the last byte alone makes it 14.
             bytes[47] = 14;
             writeBytes(file, bytes);
         },
         "unsupported file format"},
        {"WriteVersionPastTwo",
         [](const std::filesystem::path& file) {
             writePopulatedPreferences(file);
             // The header's write version (byte 18) past the two SQLite knows: the file
             // reads as usual, but SQLite refuses every write to it.
             Bytes bytes = readBytes(file);
             bytes[18] = static_cast<char>(130);
             writeBytes(file, bytes);
         },
         "allows no writing"},
    };
}

// Each damage case gets a new folder, so the files found aside belong to that case alone.
class UnreadablePreferencesTest : public ::testing::TestWithParam<DamageCase> {
protected:
    testing::TempFolder folder;
    std::filesystem::path file = folder / "preferences.db";
};

TEST_P(UnreadablePreferencesTest, IsMovedAsideWithOneErrorAndTheStoreStartsEmpty) {
    GetParam().damage(file);
    // Taken before the store sees the file, so the comparison further down also shows that the
    // failed attempt to open it changed no byte.
    const Bytes damaged = readBytes(file);
    ASSERT_FALSE(damaged.empty());

    // Several damage functions use a PreferencesStore themselves, so capture begins after them and
    // sees just the store under test.
    LogCapture logs;
    {
        PreferencesStore store(file);
        // The error is expected straight after construction, before any value is asked for. Lines
        // of all levels are counted, so an additional warning would fail here too.
        ASSERT_EQ(logs.lines().size(), 1u);
        const LogLine& line = logs.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(GetParam().reasonFragment), std::string::npos) << line.text;

        EXPECT_EQ(store.file(), file); // a real file again, not a memory fallback
        // Many of the cases had written this key before the damage. Its absence shows that nothing
        // is carried over from the unreadable file.
        EXPECT_FALSE(store.hasKey("Key0"));
        store.setInt("MoneyAmount", 75);
    }

    const auto moved = filesMovedAside(folder.path(), "preferences.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), damaged);

    // The same capture is still running, so the total of one at the end means that the replacement
    // file opens without a complaint of its own.
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.getInt("MoneyAmount"), 75);
    EXPECT_EQ(logs.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, UnreadablePreferencesTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadableStoreFiles, LogFilesMoveWithTheirDatabase) {
    testing::TempFolder folder;
    // Random content makes the database unreadable, while the two companions hold a recognisable
    // filler so that they can be identified after the move.
    writeBytes(folder / "preferences.db", randomBytes(4096));
    writeBytes(folder / "preferences.db-wal", Bytes(100, 'w'));
    writeBytes(folder / "preferences.db-shm", Bytes(100, 's'));

    LogCapture logs;
    PreferencesStore store(folder / "preferences.db");
    EXPECT_EQ(logs.count(LogLevel::Error), 1);

    const auto moved = filesMovedAside(folder.path(), "preferences.db");
    ASSERT_EQ(moved.size(), 1u);
    // SQLite looks for a log under the full database name plus -wal. The suffix must therefore
    // follow the complete new name, or the log would no longer belong to its database.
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
    // This lookup comes before the error is counted, since a SaveFile does its work on first use.
    EXPECT_FALSE(save.keyExists("Tutorial"));
    ASSERT_EQ(logs.count(LogLevel::Error), 1);
    // Searching backwards from position 0 can match at the very start or not at all, so this tests
    // that the message begins with the given text.
    EXPECT_EQ(logs.lines()[0].text.rfind("Save file '" + file.string() + "' is unreadable", 0), 0u)
        << logs.lines()[0].text;
    EXPECT_EQ(filesMovedAside(folder.path(), "save.db").size(), 1u);
    save.save("Tutorial", true);
    EXPECT_TRUE(save.load<bool>("Tutorial"));
}

TEST(UnreadableStoreFiles, APreferencesFileIsNotTakenForASaveFile) {
    testing::TempFolder folder;
    {
        // The file made here is a sound SQLite database that holds the key asked for below. The
        // lookup must still fail, because the kind of store differs and not the condition of the
        // file.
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
    // SQLite accepts a file of length zero as an empty database, so there is nothing to report and
    // nothing to move.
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
    // A folder at the store's path cannot be opened as a database, whatever the permissions of the
    // user who runs the test.
    std::filesystem::create_directory(blocked);

    LogCapture logs;
    PreferencesStore store(blocked);
    ASSERT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_NE(logs.lines()[0].text.find("cannot be opened"), std::string::npos) << logs.lines()[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(filesMovedAside(folder.path(), "preferences.db").empty());
    // An empty path is how the store tells that it has no file behind it. The value set afterwards
    // is still readable from the same object.
    EXPECT_TRUE(store.file().empty());
    store.setInt("MoneyAmount", 10);
    EXPECT_EQ(store.getInt("MoneyAmount"), 10);
}

TEST(UnreadableStoreFiles, ATakenNameGetsACounterAndNothingIsOverwritten) {
    testing::TempFolder folder;
    const auto file = folder / "preferences.db";
    // One time is used for all three moves, so they ask for the same name and the counter has to
    // step in. It starts at 2 for the second file.
    const auto now = std::chrono::system_clock::now();

    std::vector<std::filesystem::path> targets;
    for (char content : {'1', '2', '3'}) {
        // The path is free again after each move, so the next round can put a new file there. The
        // differing content shows later which file went where.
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

// A symbolic link in place of a store file, or of one of its companions, is never
// followed: SQLite would create or change the file it points to, wherever that is.
struct LinkCase {
    const char* name;
    const char* suffix; // "" for the store's own file, else the companion's suffix
    bool targetExists; // false: the link leads nowhere
};

// The link's target lives in a second folder, so anything created through the link shows up there
// and is not confused with the store's own files.
class LinkedPreferencesTest : public ::testing::TestWithParam<LinkCase> {
protected:
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    std::filesystem::path file = folder / "preferences.db";
    std::filesystem::path target = elsewhere / "target";
};

TEST_P(LinkedPreferencesTest, TheLinkGoesAsideAndItsTargetIsLeftAlone) {
    const LinkCase& link = GetParam();
    // A link in place of a companion needs a real store beside it. The block closes that store
    // before the link is made: SQLite removes its log when the last connection closes, and
    // create_symlink throws if the name is taken.
    if (*link.suffix) {
        PreferencesStore store(file);
        store.setInt("MoneyAmount", 40);
    }
    if (link.targetExists) {
        // The target holds the same key that is looked up later, so a store that followed the link
        // would find it and fail the test.
        PreferencesStore other(target);
        other.setInt("MoneyAmount", 999);
    }
    const Bytes targetBefore = readBytes(target);
    std::filesystem::create_symlink(target, file.string() + link.suffix);

    LogCapture logs;
    {
        PreferencesStore store(file);
        ASSERT_EQ(logs.count(LogLevel::Error), 1);
        EXPECT_NE(logs.lines()[0].text.find(file.string()), std::string::npos) << logs.lines()[0].text;
        EXPECT_NE(logs.lines()[0].text.find("symbolic link"), std::string::npos) << logs.lines()[0].text;
        EXPECT_EQ(store.file(), file);
        // Holds for both ways the key can exist: in the store that stood beside a linked
        // companion, and in the store the link leads to.
        EXPECT_FALSE(store.hasKey("MoneyAmount"));
        store.setInt("LevelStage", 2);
    }
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(PreferencesStore(file).getInt("LevelStage"), 2);

    EXPECT_EQ(std::filesystem::exists(target), link.targetExists);
    EXPECT_EQ(readBytes(target), targetBefore);
    // An iterator over an empty folder equals the end iterator. The folder must thus be empty
    // exactly when the link led nowhere, which also rules out a log or journal left there.
    EXPECT_EQ(std::filesystem::directory_iterator(elsewhere.path()) == std::filesystem::directory_iterator(),
              !link.targetExists)
        << "something was created next to the target";

    const auto moved = filesMovedAside(folder.path(), "preferences.db");
    ASSERT_EQ(moved.size(), 1u);
    // With an empty suffix this is the moved entry itself. Otherwise the entry is the database,
    // and the link has to lie next to it under the same new name.
    const std::filesystem::path movedLink = moved[0].string() + link.suffix;
    // This looks at the link itself. A check with exists would follow it and report false for a
    // link that leads nowhere.
    EXPECT_TRUE(std::filesystem::is_symlink(movedLink)) << movedLink;
    EXPECT_EQ(std::filesystem::read_symlink(movedLink), target);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedPreferencesTest,
                         ::testing::Values(LinkCase{"DanglingInPlaceOfTheStore", "", false},
                                           LinkCase{"ToAnotherStore", "", true},
                                           LinkCase{"DanglingInPlaceOfItsLog", "-wal", false},
                                           LinkCase{"DanglingInPlaceOfItsJournal", "-journal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkedStoreFiles, ADanglingLinkInPlaceOfTheSaveFileGoesAsideOnTheFirstSave) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const auto file = folder / "save.db";
    // The target is not created, so the link leads nowhere and the second folder must still be
    // empty at the end.
    std::filesystem::create_symlink(elsewhere / "target", file);

    LogCapture logs;
    SaveFile save(file);
    EXPECT_FALSE(save.load<bool>("Tutorial"));
    save.save("Tutorial", true);
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_TRUE(save.load<bool>("Tutorial"));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    const auto moved = filesMovedAside(folder.path(), "save.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(moved[0]));
}

// A link higher up in the path is allowed, unlike one in place of the database. The store reports
// the path it was given, not the resolved one, and reading through the real folder proves that the
// value landed there.
TEST(LinkedStoreFiles, AFolderReachedThroughALinkIsUsedAsUsual) {
    testing::TempFolder root;
    const auto realFolder = root / "real";
    const auto linkedFolder = root / "linked";
    std::filesystem::create_directory(realFolder);
    std::filesystem::create_directory_symlink(realFolder, linkedFolder);

    LogCapture logs;
    {
        PreferencesStore store(linkedFolder / "preferences.db");
        EXPECT_EQ(store.file(), linkedFolder / "preferences.db");
        store.setInt("MoneyAmount", 300);
    }
    EXPECT_EQ(PreferencesStore(realFolder / "preferences.db").getInt("MoneyAmount"), 300);
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
}

} // namespace
} // namespace eng
