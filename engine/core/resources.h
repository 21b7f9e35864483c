#pragma once
// Read-only game resources under one folder (data/resources): text resources by
// path ("Languages/en" is the file Languages/en.txt or Languages/en) and data
// objects of one kind in a folder ("Data/Ads" holds one JSON file per object).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Resources {
public:
    static void setRoot(std::string root);
    static const std::string& root();

    // The text at a resource path, or nothing. The path may not leave the resource folder.
    static std::optional<std::string> loadText(const std::string& path);
    static bool textExists(const std::string& path);

    struct DataObject {
        std::string name; // file name without extension
        nlohmann::json data;
    };
    // Every JSON object in a resource folder whose "kind" is `kind` (all when empty), sorted by name.
    static std::vector<DataObject> loadAll(const std::string& folder, const std::string& kind = "");
};

} // namespace eng
