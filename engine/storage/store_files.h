#pragma once
// The files that make up one SQLite store on disk: the database itself and the
// companions SQLite keeps next to it (-wal, -shm, -journal). They are always moved
// or removed together, or SQLite would pair a database with another one's log.
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

// The database file followed by its companions, whether they exist or not.
std::vector<std::filesystem::path> storeFileSet(const std::filesystem::path& database);

// The first free name "<database>.unreadable-YYYYMMDD-HHMMSS" (local time), with "-2",
// "-3", ... appended when a file of that name already exists.
std::filesystem::path unreadableStoreName(const std::filesystem::path& database,
                                          std::chrono::system_clock::time_point now);

// Renames the database and its companions to unreadableStoreName(...) (companions keep
// their suffix, so the pair stays readable with SQLite tools). Nothing is deleted; a
// symbolic link is moved itself, and its target stays where it is.
// Returns the new database name, or nullopt (and renames nothing further) on failure.
std::optional<std::filesystem::path> moveStoreFilesAside(const std::filesystem::path& database,
                                                         std::chrono::system_clock::time_point now);

// The first file of the set that is a symbolic link (dangling or not), if any. A store
// never follows links: one would write the player's data to wherever the link points.
std::optional<std::filesystem::path> linkInStoreFileSet(const std::filesystem::path& database);

// Removes the database and its companions; missing files are fine.
// Returns false when a file exists and could not be removed.
bool removeStoreFiles(const std::filesystem::path& database);

} // namespace eng
