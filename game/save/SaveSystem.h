#pragma once
// The game's save wrapper: class-level access to the current save file (Stores).
// Only booleans and 32-bit integers are saved by the game.
#include <string_view>

#include "engine/storage/stored_value.h"
#include "game/save/Stores.h"

namespace Volmar::SaveSystem {

// Stores saveData under saveName, replacing any earlier value.
template <eng::StorableValue T>
void SaveData(std::string_view saveName, const T& saveData) {
    game::Stores::saveFile().save<T>(saveName, saveData);
}

// The value under loadName, or T's default (false, 0) when the key or the file is
// absent. Asks for the key first, so a missing key is never an error and creates nothing.
template <eng::StorableValue T>
T LoadData(std::string_view loadName) {
    eng::SaveFile& saveFile = game::Stores::saveFile();
    if (!saveFile.keyExists(loadName)) return T{};
    return saveFile.load<T>(loadName);
}

// Deletes the save file when there is one; the preferences store is left alone.
void ResetAllSaveData();

} // namespace Volmar::SaveSystem
