/*
 * Treats a SQLite database and its companions as one set that is named, moved aside, searched for
 * links and deleted together. The functions take their paths from storeFileSet, whose fixed order
 * lets entry i of one set be matched with entry i of another. Presence and link checks look at the
 * directory entry itself, not at what a link leads to.
 */
#include "engine/storage/store_files.h"

#include <array>
#include <ctime>
#include <string>
#include <system_error>

namespace eng {
namespace {

// SQLite appends these to the full file name, so "a.db" goes with "a.db-wal".
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    // += extends the file name itself, where /= would add a directory level.
    result += suffix;
    return result;
}

std::string localTimestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills the caller's own buffer; plain localtime returns a shared one that another thread
    // could overwrite.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A link counts as present even when it leads nowhere: it is the link that moves.
bool isPresent(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status does not follow the link, so a dangling one still has a type and counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

bool anyExists(const std::filesystem::path& database) {
    for (const auto& file : storeFileSet(database)) {
        if (isPresent(file)) return true;
    }
    return false;
}

} // namespace

std::vector<std::filesystem::path> storeFileSet(const std::filesystem::path& database) {
    std::vector<std::filesystem::path> files{database};
    for (const char* suffix : kCompanionSuffixes) files.push_back(withSuffix(database, suffix));
    return files;
}

std::filesystem::path unreadableStoreName(const std::filesystem::path& database,
                                          std::chrono::system_clock::time_point now) {
    std::filesystem::path base = database;
    base += ".unreadable-";
    base += localTimestamp(now);
    // A name is taken when any of the set exists: a lone old "-wal" would otherwise be
    // picked up by SQLite as the log of the file moved here.
    if (!anyExists(base)) return base;
    // Counting starts at 2 because the bare name is the first: with base and "base-2" taken, the
    // result is "base-3".
    for (int counter = 2;; ++counter) {
        std::filesystem::path candidate = base;
        candidate += "-";
        candidate += std::to_string(counter);
        if (!anyExists(candidate)) return candidate;
    }
}

std::optional<std::filesystem::path> moveStoreFilesAside(const std::filesystem::path& database,
                                                         std::chrono::system_clock::time_point now) {
    const std::filesystem::path target = unreadableStoreName(database, now);
    const auto sources = storeFileSet(database);
    const auto targets = storeFileSet(target);
    std::error_code error;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Companions are often absent, and renaming a missing file would report an error and end
        // the move early.
        if (!isPresent(sources[i])) continue;
        std::filesystem::rename(sources[i], targets[i], error); // renames a link, not its target
        if (error) return std::nullopt;
    }
    return target;
}

std::optional<std::filesystem::path> linkInStoreFileSet(const std::filesystem::path& database) {
    for (const auto& file : storeFileSet(database)) {
        std::error_code error;
        // Plain status would describe the target of the link and so never report a link.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return file;
    }
    return std::nullopt;
}

bool removeStoreFiles(const std::filesystem::path& database) {
    bool allRemoved = true;
    for (const auto& file : storeFileSet(database)) {
        std::error_code error;
        // A missing file gives no error, so only real failures clear the flag. The loop goes on
        // after one, so that the remaining files are still removed.
        std::filesystem::remove(file, error);
        if (error) allRemoved = false;
    }
    return allRemoved;
}

} // namespace eng
