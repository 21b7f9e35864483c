/*
 * Keeps typed values in a database that is opened as late as possible: a read opens it only when
 * the file is already there, while the first write creates it. Reads and writes share the one
 * database_ pointer, which is null while nothing is open. deleteFile resets it, so the next write
 * opens the store anew.
 */
#include "engine/storage/save_file.h"

#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/store_files.h"

namespace eng {
namespace {

constexpr StoreSchema kSchema{"Save file", "save_data"};

} // namespace

SaveFile::SaveFile(std::filesystem::path file) : file_(std::move(file)) { openExisting(); }

SaveFile SaveFile::inMemory() {
    SaveFile saveFile;
    saveFile.inMemory_ = true;
    return saveFile;
}

bool SaveFile::fileExists() const {
    if (inMemory_) return database_ != nullptr;
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a failed check reads as no
    // file.
    return std::filesystem::exists(file_, error);
}

bool SaveFile::keyExists(std::string_view key) const { return find(key).has_value(); }

void SaveFile::deleteFile() {
    database_.reset(); // close first: SQLite would keep writing to the unlinked files
    if (inMemory_) return;
    if (!removeStoreFiles(file_)) logError(std::string(kSchema.label) + " '" + file_.string() + "' cannot be deleted");
}

std::optional<StoredValue> SaveFile::find(std::string_view key) const {
    if (!openExisting()) return std::nullopt;
    return database_->find(key);
}

std::vector<std::pair<std::string, StoredValue>> SaveFile::entries() const {
    if (!openExisting()) return {};
    return database_->entries();
}

void SaveFile::write(std::string_view key, const StoredValue& value) {
    // Opens without asking whether the file exists, unlike openExisting; this is how the first
    // save creates it.
    if (!database_) {
        database_ = inMemory_ ? KeyValueDatabase::openInMemory(kSchema) : KeyValueDatabase::open(file_, kSchema);
    }
    database_->write(key, value);
}

bool SaveFile::openExisting() const {
    if (database_) return true;
    // In memory there is nothing to open before the first write. Creating a database here would
    // make a mere read count as a save, since fileExists goes by the pointer.
    if (inMemory_ || !fileExists()) return false;
    database_ = KeyValueDatabase::open(file_, kSchema);
    return true;
}

std::string_view SaveFile::label() const { return kSchema.label; }

} // namespace eng
