#pragma once
// Where the stores live on this machine.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The environment variable that moves the data folder (tests, portable installs).
inline constexpr const char* kDataDirectoryEnvironmentVariable = "DRILLWRIGHT_DATA_DIR";

// The folder for the stores: the override (the app's --data-dir option) wins, then
// DRILLWRIGHT_DATA_DIR, then SDL's per-user folder for orgName/appName. Empty texts
// count as not given. The folder is created when missing; if that fails, the error is
// logged and the path is returned anyway (the stores then fall back to memory).
std::filesystem::path resolveDataDirectory(const char* orgName, const char* appName,
                                           std::optional<std::string> override);

} // namespace eng
