#pragma once
// The process-wide stores every game component reads and writes. The app opens them
// on its data folder before the scene loads; tests open them on a temporary folder
// or in memory.
#include <filesystem>

#include "engine/storage/preferences_store.h"
#include "engine/storage/save_file.h"

namespace game::Stores {

inline constexpr const char* kPreferencesFileName = "preferences.db";
inline constexpr const char* kSaveFileName = "save.db";

// Opens preferences.db and save.db in the folder, creating the folder when missing
// (closing any stores open before).
void open(const std::filesystem::path& dataDirectory);
// Stores that vanish with close(); for tests that need no files.
void openInMemory();
// Closes both stores; their files stay on disk.
void close();
bool isOpen();

// The open stores. Used before open(), they log one warning and keep values in memory,
// so a forgotten open() loses progress but never crashes.
eng::PreferencesStore& preferences();
eng::SaveFile& saveFile();

} // namespace game::Stores
