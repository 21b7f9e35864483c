// Reading data/scenes.json, the list of scene files by build index.
#include "engine/core/scene_list.h"

#include <filesystem>

#include "engine/core/field_reader.h"
#include "engine/core/json_input.h"

using nlohmann::json;

namespace eng {

// Turns the JSON list into full paths in list order. An unreadable or wrongly shaped list ends the
// read at once, while a bad entry is reported and skipped. Later paths then move up: [a, 5, b]
// yields a and b, with b at 1 instead of 2, so positions are build indices only on a true result.
bool readSceneList(const std::string& dataRoot, std::vector<std::string>& scenes, std::vector<LoadError>& errors) {
    const std::string file = dataRoot + "/scenes.json";
    // errors may arrive with earlier problems in it, so success is judged by growth, not by
    // emptiness.
    const size_t before = errors.size();
    json list;
    std::string error;
    if (!readJsonFile(file, list, error)) {
        errors.push_back({file, "/", error});
        return false;
    }
    auto entries = list.is_object() ? list.find("scenes") : list.end();
    if (!list.is_object() || entries == list.end() || !entries->is_array()) {
        errors.push_back({file, "/", "must hold {\"scenes\": [\"file\", ...]}"});
        return false;
    }
    if (entries->empty()) errors.push_back({file, "scenes", "lists no scene"});
    for (size_t i = 0; i < entries->size(); ++i) {
        const json& entry = (*entries)[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_string()) {
            errors.push_back({file, where, std::string("must be a scene file name, not ") + jsonKindName(entry)});
            continue;
        }
        const std::string path = dataRoot + "/" + entry.get<std::string>();
        std::error_code ec;
        // With the error_code overload a failed query gives false instead of throwing, and is
        // reported like a missing file.
        if (!std::filesystem::is_regular_file(path, ec)) {
            errors.push_back({file, where, "scene file '" + entry.get<std::string>() + "' does not exist"});
            continue;
        }
        scenes.push_back(path);
    }
    return errors.size() == before;
}

} // namespace eng
