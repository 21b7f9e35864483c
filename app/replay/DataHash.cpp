/*
 * Boils a data folder down to one number by listing its regular files, sorting them by relative
 * path and hashing each path with its contents.
 */
#include "app/replay/DataHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/replay/Fnv1a.h"

namespace fs = std::filesystem;

namespace app {

std::uint64_t hashDataFolder(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec));
    // An empty folder that can be read does not end here: it gets the hash's non-zero starting
    // value.
    if (ec && files.empty()) return 0;
    // The walk's order is the file system's; the hash must not be.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.generic_string() < b.generic_string();
    });
    Fnv1a hash;
    std::string contents;
    for (const fs::path& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Both parts go in with their length first, so a byte moved from a path's end to its
        // contents changes the hash. The generic form has the same slashes on every platform.
        hash.text(file.generic_string()).text(contents);
    }
    return hash.value();
}

} // namespace app
