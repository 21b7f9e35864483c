#pragma once
// The preferences store is a file the player can edit, so a stored number that
// picks an entry of a list is checked before use: out of range it is reported
// once (key and value) and replaced by the nearest safe value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace game {

// The stored integer, held to lowest..highest; a value outside is logged as an
// error and replaced in the store by the nearest end.
int storedNumberInRange(std::string_view key, int lowest, int highest);

// Adds delta to a stored integer, stopping at the 32-bit limits instead of wrapping
// (an edited store may hold any value). Returns the new value.
int addToStoredNumber(std::string_view key, int delta);

// The error line for a stored value that cannot be used as it is.
void logStoredValueOutOfRange(std::string_view key, int value, std::string_view usedInstead);

// The list entry at index, or null with an error log when scene data gave a list
// too short for it (owner names the component and its object).
template <class T>
const T* listEntry(const std::vector<T>& list, int index, std::string_view owner, std::string_view listName) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    eng::logError(std::string(owner) + ": " + std::string(listName) + " has no entry " + std::to_string(index) +
                  " (it holds " + std::to_string(list.size()) + ")");
    return nullptr;
}

} // namespace game
