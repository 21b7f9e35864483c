#pragma once
// One value held under a key of a store: the kind travels with the value so that a
// read of another kind can be told apart from a read of an absent key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using StoredValue = std::variant<bool, std::int32_t, float, std::string>;

template <typename T>
concept StorableValue =
    std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, std::string>;

// The name written to the database next to the value ("bool", "int", "float", "text").
std::string_view storedKindName(const StoredValue& value);

// The value index of a kind name, or -1 for a name no store writes.
int storedKindIndex(std::string_view kindName);

template <StorableValue T>
std::string_view storedKindNameOf() {
    return storedKindName(StoredValue{std::in_place_type<T>});
}

// The value read as T: the default when absent, and the default with one warning naming
// the key when the key holds another kind.
template <StorableValue T>
T valueOrDefault(const std::optional<StoredValue>& value, std::string_view storeLabel, std::string_view key,
                 T defaultValue);

} // namespace eng
