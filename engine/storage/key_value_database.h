#pragma once
// A SQLite database holding one table of typed key-value entries; the common ground of
// the preferences store and the save file.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL, and every write is
// its own autocommit transaction. A write that has returned survives the process being
// killed at any moment (the commit is in the WAL file, which the OS keeps); only an OS
// crash or power loss can drop the last few commits, and even then the file stays
// consistent. FULL would add an fsync to every drill cut for no gain against the
// failure the game actually meets (the app being killed).
//
// Opening lets SQLite finish what a kill interrupted (roll back a half-done first
// transaction, replay the WAL), then checks the file (PRAGMA integrity_check, the
// application id and the schema). A file that is truncated, not a database, another
// program's database or damaged, and a symbolic link in place of the file or of one of
// its companions, is moved aside under a timestamped name (see store_files.h), with one
// error log, and the store starts empty. Files that cannot be opened at all (folder not
// writable, locked for too long) are left alone and the store keeps its values in
// memory; those are conditions of the machine, not of the file, and a later start
// finds the file again once they are gone.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct StoreSchema {
    std::string_view label; // names the store in log lines, e.g. "Preferences store"
    std::string_view table; // the one table of the store
};

class KeyValueDatabase {
public:
    // Opens or creates the database file; never fails (see the header comment).
    static std::unique_ptr<KeyValueDatabase> open(const std::filesystem::path& file, StoreSchema schema);
    static std::unique_ptr<KeyValueDatabase> openInMemory(StoreSchema schema);

    ~KeyValueDatabase();
    KeyValueDatabase(const KeyValueDatabase&) = delete;
    KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

    // The value under the key, nullopt when absent or unreadable.
    std::optional<StoredValue> find(std::string_view key);
    // Stores and commits the value; false (with an error log) when the write failed.
    bool write(std::string_view key, const StoredValue& value);
    // Every readable entry, ordered by key (byte order); damaged values are left out.
    // For snapshots of a whole store (recordings), not for play.
    std::vector<std::pair<std::string, StoredValue>> entries();

    bool inMemory() const { return file_.empty(); }
    // Empty when the values live in memory only.
    const std::filesystem::path& file() const { return file_; }
    std::string_view label() const { return label_; }

private:
    KeyValueDatabase(sqlite3* db, std::filesystem::path file, StoreSchema schema);
    bool prepareStatements();
    // Logs the failure unless this streak of failures has been reported already.
    void reportFailure(std::string_view action, std::string_view key, bool& reported);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* findStatement_ = nullptr;
    sqlite3_stmt* writeStatement_ = nullptr;
    std::filesystem::path file_;
    std::string label_;
    std::string table_;
    // A failing disk fails every call; one log per streak keeps the log readable. Reads
    // and writes keep their own streaks: a read-only file reads fine between failing
    // writes, and those reads must not start a new streak of write failures.
    bool readFailureReported_ = false;
    bool writeFailureReported_ = false;
};

} // namespace eng
