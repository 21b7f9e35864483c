#pragma once
// Notices when the files under a folder change: a file written, added, removed or
// renamed. It compares each file's modification time and size with the last scan;
// scans happen at most once per interval, so watching costs next to nothing.
//
// Editors save in bursts (a temporary file, a rename, a second write), and a file
// may be caught half written. A change is therefore reported only once a scan finds
// the folder as it was at the scan before: a burst gives one report, after it ends.
// Hidden files and editor backups (".name", "name~") are not watched: swap files
// change while a designer types.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace eng {

class FolderWatcher {
public:
    explicit FolderWatcher(std::filesystem::path folder, double scanIntervalSeconds = 0.5);

    // Scans if an interval has passed since the last scan (the first call only takes
    // the folder's state). True exactly once for each settled change.
    bool poll(double nowSeconds);

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Snapshot = std::map<std::string, Stamp>;
    Snapshot scan() const;

    std::filesystem::path folder_;
    double interval_;
    double lastScan_ = 0.0;
    bool scanned_ = false;
    bool changing_ = false; // a scan saw a change that has not settled yet
    Snapshot last_;
};

} // namespace eng
