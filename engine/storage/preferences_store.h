#pragma once
// The player's preferences and progress counters: text keys (case-sensitive), each
// holding one 32-bit integer, one float or one text. Every set is committed at once;
// see key_value_database.h for durability and for what happens to unreadable files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/key_value_database.h"

namespace eng {

class PreferencesStore {
public:
    // Opens the store file, creating it (and nothing else) when missing.
    explicit PreferencesStore(const std::filesystem::path& file);
    // A store that forgets everything when it goes; for tests and as a fallback.
    static PreferencesStore inMemory();

    bool hasKey(std::string_view key) const;

    // Absent keys read as the default and are not created; a key of another kind reads
    // as the default with one warning.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    // Replaces any earlier value, whatever its kind.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Empty when the values live in memory only.
    const std::filesystem::path& file() const { return database_->file(); }

    // The whole store, ordered by key, and one entry written back as it was listed:
    // for taking a copy of a player's state and starting another folder from it.
    std::vector<std::pair<std::string, StoredValue>> entries() const { return database_->entries(); }
    void put(std::string_view key, const StoredValue& value) { database_->write(key, value); }

private:
    explicit PreferencesStore(std::unique_ptr<KeyValueDatabase> database);

    std::unique_ptr<KeyValueDatabase> database_;
};

} // namespace eng
