/*
 * Reads and writes typed values by key on top of one KeyValueDatabase, which the store owns from
 * construction on. A read looks the key up and hands the result to valueOrDefault, which settles
 * absence and mismatched kinds; a write wraps the value in a StoredValue of the exact kind and
 * passes it down to be committed. Nothing is cached here, so each read goes to the database.
 */
#include "engine/storage/preferences_store.h"

#include <utility>

namespace eng {
namespace {

constexpr StoreSchema kSchema{"Preferences store", "preferences"};

} // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& file)
    : database_(KeyValueDatabase::open(file, kSchema)) {}

PreferencesStore::PreferencesStore(std::unique_ptr<KeyValueDatabase> database) : database_(std::move(database)) {}

PreferencesStore PreferencesStore::inMemory() { return PreferencesStore(KeyValueDatabase::openInMemory(kSchema)); }

// True for a key of any kind, so a getter may still return its default for a key that is present.
bool PreferencesStore::hasKey(std::string_view key) const { return database_->find(key).has_value(); }

std::int32_t PreferencesStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return valueOrDefault(database_->find(key), kSchema.label, key, defaultValue);
}

float PreferencesStore::getFloat(std::string_view key, float defaultValue) const {
    return valueOrDefault(database_->find(key), kSchema.label, key, defaultValue);
}

std::string PreferencesStore::getString(std::string_view key, std::string_view defaultValue) const {
    // The default becomes a std::string because T is deduced from it, and string_view is not a
    // storable type.
    return valueOrDefault(database_->find(key), kSchema.label, key, std::string(defaultValue));
}

void PreferencesStore::setInt(std::string_view key, std::int32_t value) {
    database_->write(key, StoredValue{std::in_place_type<std::int32_t>, value});
}

void PreferencesStore::setFloat(std::string_view key, float value) {
    database_->write(key, StoredValue{std::in_place_type<float>, value});
}

void PreferencesStore::setString(std::string_view key, std::string_view value) {
    // A string_view converts to std::string only explicitly, so the alternative is named and the
    // text is copied into it.
    database_->write(key, StoredValue{std::in_place_type<std::string>, value});
}

} // namespace eng
