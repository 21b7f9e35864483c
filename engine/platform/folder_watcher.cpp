/*
 * Turns repeated scans of a folder into one signal per settled change. poll compares a fresh
 * snapshot with last_; a difference replaces last_ and sets changing_, and the next scan without a
 * difference clears it and returns true. The caller supplies the clock, in seconds like the
 * interval.
 */
#include "engine/platform/folder_watcher.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
bool watched(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() != '.' && name.back() != '~';
}
} // namespace

FolderWatcher::FolderWatcher(fs::path folder, double scanIntervalSeconds)
    : folder_(std::move(folder)), interval_(scanIntervalSeconds) {}

FolderWatcher::Snapshot FolderWatcher::scan() const {
    Snapshot snapshot;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
    // Files may vanish while we walk: every step takes an error code instead of throwing.
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (!watched(entry.path())) {
            // A skipped folder is not entered either, so nothing under .git is compared.
            if (entry.is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        std::error_code fileError;
        if (!entry.is_regular_file(fileError)) continue;
        Stamp stamp;
        stamp.written = entry.last_write_time(fileError);
        stamp.size = entry.file_size(fileError);
        if (!fileError) snapshot[entry.path().string()] = stamp;
    }
    return snapshot;
}

bool FolderWatcher::poll(double nowSeconds) {
    if (scanned_ && nowSeconds - lastScan_ < interval_) return false;
    lastScan_ = nowSeconds;
    Snapshot now = scan();
    if (!scanned_) {
        scanned_ = true;
        last_ = std::move(now);
        return false;
    }
    if (now != last_) {
        last_ = std::move(now);
        changing_ = true;
        return false;
    }
    // With scans every 0.5 s, a file changed before 1.0 and again before 1.5 gives false at both,
    // then true at 2.0.
    if (!changing_) return false;
    changing_ = false;
    return true;
}

} // namespace eng
