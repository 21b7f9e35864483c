#pragma once
// One number for the whole game data folder: every regular file under it, in
// the order of their relative paths, path and contents. A recording keeps it so
// that a replay against edited or other data is refused instead of diverging.
#include <cstdint>
#include <filesystem>

namespace app {

// 0 when the folder cannot be read at all.
std::uint64_t hashDataFolder(const std::filesystem::path& root);

} // namespace app
