#include "engine/storage/key_value_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/store_files.h"

namespace eng {
namespace {

// "DRLW": marks the file as one of this game's stores.
constexpr int kApplicationId = 0x44524C57;
// Another instance of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct OpenProblem {
    // Unreadable: the file itself is bad and goes aside. Failed: the file may be fine
    // but cannot be used now (permissions, locks, I/O), so it is left untouched.
    enum class Kind { Unreadable, Failed } kind;
    std::string reason;
};

struct OpenResult {
    Connection db;
    std::optional<OpenProblem> problem;
};

using Row = std::vector<std::string>;

struct QueryResult {
    int code = SQLITE_OK;
    std::string error;
    std::vector<Row> rows;
};

// Whether a failure is about the file's bytes (it goes aside) rather than a condition of
// the machine that a later start may not meet again (a lock, a full disk, no permission,
// no memory). Anything SQLite reads from the file and refuses, such as a header with an
// unsupported schema format, fails the same way on every start, so it counts as damage.
bool isDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

OpenProblem problemOf(const QueryResult& result) {
    return {isDamage(result.code) ? OpenProblem::Kind::Unreadable : OpenProblem::Kind::Failed, result.error};
}

// Runs every statement of sql; keeps the rows of all of them as text.
QueryResult query(sqlite3* db, const std::string& sql) {
    QueryResult result;
    const char* rest = sql.c_str();
    while (rest && *rest) {
        sqlite3_stmt* statement = nullptr;
        result.code = sqlite3_prepare_v2(db, rest, -1, &statement, &rest);
        if (result.code != SQLITE_OK) {
            result.error = sqlite3_errmsg(db);
            return result;
        }
        if (!statement) break; // only whitespace or comments left
        while ((result.code = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            result.rows.push_back(std::move(row));
        }
        if (result.code != SQLITE_DONE) result.error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        if (result.code != SQLITE_DONE) return result;
        result.code = SQLITE_OK;
    }
    return result;
}

std::optional<OpenProblem> checkIntegrity(sqlite3* db) {
    // The full check: the quick one misses rows out of key order, and in such a file
    // lookups miss existing keys and writes add second rows for them. The stores hold
    // a few dozen rows, so it costs nothing.
    const QueryResult check = query(db, "PRAGMA integrity_check");
    if (check.code != SQLITE_OK) return problemOf(check);
    if (check.rows.size() == 1 && check.rows[0].at(0) == "ok") return std::nullopt;
    // The first line names the store ("*** in database main ***"); the next says what.
    std::string reason = "failed its integrity check";
    for (const Row& row : check.rows) {
        if (row.at(0).rfind("***", 0) == 0) continue;
        reason += ": " + row.at(0);
        break;
    }
    return OpenProblem{OpenProblem::Kind::Unreadable, reason};
}

std::optional<OpenProblem> useWriteAheadLog(sqlite3* db) {
    const QueryResult mode = query(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (mode.code != SQLITE_OK) return problemOf(mode);
    if (mode.rows.empty() || mode.rows[0].at(0) != "wal") {
        return OpenProblem{OpenProblem::Kind::Failed, "cannot switch to WAL mode"};
    }
    return std::nullopt;
}

std::string createTableSql(std::string_view table) {
    return "CREATE TABLE IF NOT EXISTS " + std::string(table) +
        "(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
}

std::optional<OpenProblem> createSchema(sqlite3* db, std::string_view table) {
    // One transaction, so a kill in the middle leaves an empty file, not half a schema.
    const QueryResult created = query(db,
                                      "BEGIN IMMEDIATE; " + createTableSql(table) +
                                          "; PRAGMA application_id=" + std::to_string(kApplicationId) + "; COMMIT");
    if (created.code == SQLITE_OK) return std::nullopt;
    query(db, "ROLLBACK");
    return problemOf(created);
}

// What a look at an existing file found.
struct Inspection {
    std::optional<OpenProblem> problem;
    bool hasSchema = false; // false for an empty database
};

// Accepts an empty database or exactly one table of this store with the expected columns.
Inspection checkSchema(sqlite3* db, std::string_view table) {
    const QueryResult applicationId = query(db, "PRAGMA application_id");
    if (applicationId.code != SQLITE_OK) return {problemOf(applicationId)};
    const QueryResult objects = query(db, "SELECT type, name FROM sqlite_schema ORDER BY name");
    if (objects.code != SQLITE_OK) return {problemOf(objects)};

    const std::string ownId = std::to_string(kApplicationId);
    const std::string& fileId = applicationId.rows.at(0).at(0);
    if (fileId != ownId && fileId != "0") {
        return {OpenProblem{OpenProblem::Kind::Unreadable,
                            "it belongs to another program (application id " + fileId + ")"}};
    }
    if (objects.rows.empty()) return {};

    auto foreign = [](const std::string& what) {
        return Inspection{
            OpenProblem{OpenProblem::Kind::Unreadable, "it is another program's database (" + what + ")"}};
    };
    if (fileId != ownId) return foreign("no application id");
    for (const Row& object : objects.rows) {
        if (object.at(0) != "table" || object.at(1) != table) return foreign(object.at(0) + " '" + object.at(1) + "'");
    }
    const QueryResult columns = query(db, "PRAGMA table_info(" + std::string(table) + ")");
    if (columns.code != SQLITE_OK) return {problemOf(columns)};
    std::vector<std::string> names;
    for (const Row& column : columns.rows) names.push_back(column.at(1));
    if (names != std::vector<std::string>{"key", "kind", "value"}) return foreign("unexpected columns");
    return {std::nullopt, true};
}

// Told not to follow links, SQLite refuses a link anywhere in the path. The data folder
// may well be reached through one (a home folder on another disk); only the store's
// own file must not be a link, so the folder is resolved first.
std::filesystem::path withResolvedFolder(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const std::filesystem::path resolved = std::filesystem::canonical(folder, error);
    if (error) return file; // the open fails on its own and says why
    return resolved / file.filename();
}

Connection openConnection(const std::filesystem::path& file, int flags, std::optional<OpenProblem>& problem) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(withResolvedFolder(file).c_str(), &raw,
                        flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE, nullptr);
    Connection db(raw);
    if (code == SQLITE_CANTOPEN_SYMLINK) {
        // The store's own files were checked for links just before, so the link is on
        // the way to the folder, which could not be resolved: the file may be fine.
        problem = OpenProblem{OpenProblem::Kind::Failed, "a symbolic link on its path cannot be resolved"};
        return nullptr;
    }
    if (code != SQLITE_OK) {
        problem = OpenProblem{isDamage(code) ? OpenProblem::Kind::Unreadable : OpenProblem::Kind::Failed,
                              raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

// Checks an existing file before the store uses it. The connection may write: a kill
// in the store's first transaction (the switch to WAL runs in a rollback journal)
// leaves a journal that must be rolled back before the file can be read, and only a
// writing connection can do that; a read-only one fails on every later start. It does
// not checkpoint its WAL into the file on close, so a file that goes aside keeps its
// log beside it as it was.
Inspection inspect(const std::filesystem::path& file, std::string_view table) {
    Inspection inspection;
    Connection db = openConnection(file, SQLITE_OPEN_READWRITE, inspection.problem);
    if (!db) return inspection;
    if (sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) {
        inspection.problem = OpenProblem{OpenProblem::Kind::Failed, sqlite3_errmsg(db.get())};
        return inspection;
    }
    inspection.problem = checkIntegrity(db.get());
    if (inspection.problem) return inspection;
    // A header whose write version this SQLite does not know opens and reads, but makes
    // the file read-only: every write would fail, on every start. That is the file's
    // doing when the system lets us write it; a write-protected file is left alone.
    if (sqlite3_db_readonly(db.get(), "main") == 1 && ::access(file.c_str(), W_OK) == 0) {
        inspection.problem = OpenProblem{OpenProblem::Kind::Unreadable, "its header allows no writing"};
        return inspection;
    }
    return checkSchema(db.get(), table);
}

OpenResult openChecked(const std::filesystem::path& file, std::string_view table) {
    OpenResult result;
    // A link in place of the store or one of its companions goes aside like a damaged
    // file: following it would create or change a file somewhere else.
    if (const auto link = linkInStoreFileSet(file)) {
        // Appended rather than "'" + name: GCC 12 at -O2 warns falsely (-Wrestrict) on that form.
        std::string reason = "it is a symbolic link";
        if (*link != file) {
            reason = "'";
            reason += link->filename().string();
            reason += "' is a symbolic link";
        }
        result.problem = OpenProblem{OpenProblem::Kind::Unreadable, reason};
        return result;
    }
    bool hasSchema = false;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        Inspection inspection = inspect(file, table);
        if (inspection.problem) {
            result.problem = std::move(inspection.problem);
            return result;
        }
        hasSchema = inspection.hasSchema;
    }
    result.db = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, result.problem);
    if (!result.db) return result;
    result.problem = useWriteAheadLog(result.db.get());
    if (!result.problem && !hasSchema) result.problem = createSchema(result.db.get(), table);
    return result;
}

// The kind is in column `first`, the value in the next one.
std::optional<StoredValue> decode(sqlite3_stmt* statement, int first = 0) {
    const int at = first + 1;
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(statement, first));
    const int kind = storedKindIndex(kindText ? kindText : "");
    const int storage = sqlite3_column_type(statement, at);
    switch (kind) {
        case 0: // bool
            if (storage != SQLITE_INTEGER) return std::nullopt;
            return StoredValue{sqlite3_column_int64(statement, at) != 0};
        case 1: { // int
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(statement, at);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return StoredValue{static_cast<std::int32_t>(value)};
        }
        case 2: // float
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return StoredValue{static_cast<float>(sqlite3_column_double(statement, at))};
        case 3: { // text
            if (storage != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
            return StoredValue{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, at)))};
        }
        default:
            return std::nullopt;
    }
}

// Resets a reused statement when a call ends: an unreset read would hold its read
// transaction open and keep the WAL from being checkpointed.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int bindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(bool v) const { return sqlite3_bind_int(statement, index, v ? 1 : 0); }
        int operator()(std::int32_t v) const { return sqlite3_bind_int(statement, index, v); }
        int operator()(float v) const { return sqlite3_bind_double(statement, index, static_cast<double>(v)); }
        int operator()(const std::string& v) const { return bindText(statement, index, v); }
    };
    return std::visit(Binder{statement, index}, value);
}

} // namespace

std::unique_ptr<KeyValueDatabase> KeyValueDatabase::open(const std::filesystem::path& file, StoreSchema schema) {
    const std::string subject = std::string(schema.label) + " '" + file.string() + "'";
    OpenResult opened = openChecked(file, schema.table);
    if (opened.problem && opened.problem->kind == OpenProblem::Kind::Unreadable) {
        const std::string unreadable = subject + " is unreadable (" + opened.problem->reason + ")";
        opened.db.reset(); // SQLite must let go of the files before they move
        const auto movedTo = moveStoreFilesAside(file, std::chrono::system_clock::now());
        if (!movedTo) {
            logError(unreadable + " and could not be moved aside; keeping values in memory only");
            return openInMemory(schema);
        }
        opened = openChecked(file, schema.table);
        if (opened.problem) {
            logError(unreadable + "; moved it to '" + movedTo->string() + "', but a new file cannot be used (" +
                     opened.problem->reason + "); keeping values in memory only");
            return openInMemory(schema);
        }
        logError(unreadable + "; moved it to '" + movedTo->string() + "' and started an empty store");
    }
    if (opened.problem) {
        logError(subject + " cannot be opened (" + opened.problem->reason + "); keeping values in memory only");
        return openInMemory(schema);
    }
    std::unique_ptr<KeyValueDatabase> database(new KeyValueDatabase(opened.db.release(), file, schema));
    if (!database->prepareStatements()) return openInMemory(schema);
    return database;
}

std::unique_ptr<KeyValueDatabase> KeyValueDatabase::openInMemory(StoreSchema schema) {
    sqlite3* raw = nullptr;
    // An in-memory database only fails when memory is gone; there is nothing to fall back on.
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        std::abort();
    }
    Connection db(raw);
    const QueryResult created = query(raw, createTableSql(schema.table));
    if (created.code != SQLITE_OK) std::abort();
    std::unique_ptr<KeyValueDatabase> database(new KeyValueDatabase(db.release(), {}, schema));
    if (!database->prepareStatements()) std::abort();
    return database;
}

KeyValueDatabase::KeyValueDatabase(sqlite3* db, std::filesystem::path file, StoreSchema schema)
    : db_(db), file_(std::move(file)), label_(schema.label), table_(schema.table) {}

KeyValueDatabase::~KeyValueDatabase() {
    sqlite3_finalize(findStatement_);
    sqlite3_finalize(writeStatement_);
    // The last connection to close checkpoints the WAL and removes -wal and -shm.
    sqlite3_close_v2(db_);
}

bool KeyValueDatabase::prepareStatements() {
    const std::string findSql = "SELECT kind, value FROM " + table_ + " WHERE key = ?1";
    const std::string writeSql = "INSERT INTO " + table_ +
        "(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (sqlite3_prepare_v3(db_, findSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &findStatement_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, writeSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &writeStatement_, nullptr) !=
            SQLITE_OK) {
        logError(label_ + ": cannot prepare its statements (" + sqlite3_errmsg(db_) + ")");
        return false;
    }
    return true;
}

std::optional<StoredValue> KeyValueDatabase::find(std::string_view key) {
    StatementUse use(findStatement_);
    bindText(findStatement_, 1, key);
    const int code = sqlite3_step(findStatement_);
    if (code == SQLITE_DONE) {
        readFailureReported_ = false;
        return std::nullopt;
    }
    if (code != SQLITE_ROW) {
        reportFailure("read", key, readFailureReported_);
        return std::nullopt;
    }
    readFailureReported_ = false;
    std::optional<StoredValue> value = decode(findStatement_);
    if (!value) logWarning(label_ + ": key '" + std::string(key) + "' holds a damaged value; reading it as absent");
    return value;
}

bool KeyValueDatabase::write(std::string_view key, const StoredValue& value) {
    StatementUse use(writeStatement_);
    bindText(writeStatement_, 1, key);
    bindText(writeStatement_, 2, storedKindName(value));
    bindValue(writeStatement_, 3, value);
    if (sqlite3_step(writeStatement_) != SQLITE_DONE) {
        reportFailure("write", key, writeFailureReported_);
        return false;
    }
    writeFailureReported_ = false;
    return true;
}

std::vector<std::pair<std::string, StoredValue>> KeyValueDatabase::entries() {
    std::vector<std::pair<std::string, StoredValue>> out;
    const std::string sql = "SELECT key, kind, value FROM " + table_ + " ORDER BY key";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        logError(label_ + ": cannot list its keys (" + sqlite3_errmsg(db_) + ")");
        return out;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        const int keyBytes = sqlite3_column_bytes(statement, 0);
        if (!key) continue;
        if (std::optional<StoredValue> value = decode(statement, 1))
            out.emplace_back(std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(keyBytes)),
                             std::move(*value));
    }
    if (code != SQLITE_DONE) logError(label_ + ": cannot list its keys (" + sqlite3_errmsg(db_) + ")");
    sqlite3_finalize(statement);
    return out;
}

void KeyValueDatabase::reportFailure(std::string_view action, std::string_view key, bool& reported) {
    if (reported) return;
    reported = true;
    logError(label_ + ": cannot " + std::string(action) + " key '" + std::string(key) + "' (" + sqlite3_errmsg(db_) +
             "); further failures are not logged until a " + std::string(action) + " succeeds");
}

} // namespace eng
