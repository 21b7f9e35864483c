#pragma once
// The typed save file: text keys, each holding a value together with its type. Unlike
// the preferences store it is not created until the first save, and it can be deleted
// as a whole. Durability and unreadable files: see key_value_database.h.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/key_value_database.h"
#include "engine/storage/stored_value.h"

namespace eng {

class SaveFile {
public:
    // Opens the file if it exists; creates nothing.
    explicit SaveFile(std::filesystem::path file);
    // A save file that lives in memory only; "exists" from the first save until deleteFile.
    static SaveFile inMemory();

    bool fileExists() const;
    bool keyExists(std::string_view key) const;

    // The value under the key; the default when the key or the file is absent, and the
    // default with one warning when the key holds another type.
    template <StorableValue T>
    T load(std::string_view key, T defaultValue = T{}) const {
        return valueOrDefault(find(key), label(), key, std::move(defaultValue));
    }

    // Stores and commits the value, creating the file when needed.
    template <StorableValue T>
    void save(std::string_view key, const T& value) {
        write(key, StoredValue{std::in_place_type<T>, value});
    }

    // Closes the file and removes it with its -wal and -shm files.
    void deleteFile();

    // Every entry ordered by key (none when there is no file), and one written back as
    // listed, creating the file: for copies of a player's state.
    std::vector<std::pair<std::string, StoredValue>> entries() const;
    void put(std::string_view key, const StoredValue& value) { write(key, value); }

    // Empty for a save file in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    SaveFile() = default;
    std::optional<StoredValue> find(std::string_view key) const;
    void write(std::string_view key, const StoredValue& value);
    // Opens the database when the file exists; false when there is none.
    bool openExisting() const;
    std::string_view label() const;

    std::filesystem::path file_;
    bool inMemory_ = false;
    // Opened on first use, so that reads of a missing file create nothing.
    mutable std::unique_ptr<KeyValueDatabase> database_;
};

} // namespace eng
