/*
 * Picks the folder for the app's data and tries to create it. An explicit override wins, then the
 * environment variable, then SDL's per-user folder; an empty string counts as not given. A folder
 * that cannot be created is logged and its path returned all the same, so callers must still
 * expect opening files in it to fail.
 */
#include "engine/storage/data_directory.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

std::filesystem::path sdlPreferencesFolder(const char* orgName, const char* appName) {
    char* folder = SDL_GetPrefPath(orgName, appName);
    if (!folder) {
        logError(std::string("No per-user data folder (") + SDL_GetError() + "); using the current folder");
        return std::filesystem::current_path();
    }
    // Copied before SDL_free, because SDL allocated the string and leaves its release to the
    // caller.
    std::filesystem::path result(folder);
    SDL_free(folder);
    return result;
}

} // namespace

std::filesystem::path resolveDataDirectory(const char* orgName, const char* appName,
                                           std::optional<std::string> override) {
    std::filesystem::path folder;
    const char* fromEnvironment = std::getenv(kDataDirectoryEnvironmentVariable);
    if (override && !override->empty()) {
        folder = *override;
    } else if (fromEnvironment && *fromEnvironment) {
        folder = fromEnvironment;
    } else {
        folder = sdlPreferencesFolder(orgName, appName);
    }
    std::error_code error;
    // Creates missing parents too; a folder that is already there is no error.
    std::filesystem::create_directories(folder, error);
    if (error) logError("Cannot create the data folder '" + folder.string() + "': " + error.message());
    return folder;
}

} // namespace eng
