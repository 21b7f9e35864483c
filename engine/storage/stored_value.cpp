/*
 * Ties the alternatives of StoredValue to their kind names and reads a stored value as a requested
 * type. Both name look-ups use one table whose positions equal the variant's indices, so the two
 * orders must change together.
 */
#include "engine/storage/stored_value.h"

#include <array>

#include "engine/core/log.h"

namespace eng {
namespace {

// Indexed like the alternatives of StoredValue.
constexpr std::array<std::string_view, std::variant_size_v<StoredValue>> kKindNames = {"bool", "int", "float", "text"};

} // namespace

std::string_view storedKindName(const StoredValue& value) { return kKindNames[value.index()]; }

int storedKindIndex(std::string_view kindName) {
    // The match is exact and case-sensitive: "float" gives 2, "Float" gives -1.
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == kindName) return static_cast<int>(i);
    }
    return -1;
}

template <StorableValue T>
T valueOrDefault(const std::optional<StoredValue>& value, std::string_view storeLabel, std::string_view key,
                 T defaultValue) {
    if (!value) return defaultValue;
    // get_if returns null for any other alternative, so nothing is converted: an int 3 read as a
    // float gives the default, not 3.0.
    if (const T* held = std::get_if<T>(&*value)) return *held;
    logWarning(std::string(storeLabel) + ": key '" + std::string(key) + "' holds a " +
               std::string(storedKindName(*value)) + ", not a " + std::string(storedKindNameOf<T>()) +
               "; reading the default");
    return defaultValue;
}

// The template body is visible only in this file, so each storable type is instantiated here. A
// new type needs a line of its own besides its entry in kKindNames, or callers elsewhere fail to
// link.
template bool valueOrDefault<bool>(const std::optional<StoredValue>&, std::string_view, std::string_view, bool);
template std::int32_t valueOrDefault<std::int32_t>(const std::optional<StoredValue>&, std::string_view,
                                                   std::string_view, std::int32_t);
template float valueOrDefault<float>(const std::optional<StoredValue>&, std::string_view, std::string_view, float);
template std::string valueOrDefault<std::string>(const std::optional<StoredValue>&, std::string_view, std::string_view,
                                                 std::string);

} // namespace eng
