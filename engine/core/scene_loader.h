#pragma once
// Builds scene objects from scene data (JSON). The format of one object:
//   { "name": "Drill", "id": "drill", "tag": "Player", "shown": true,
//     "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//     "keepAcrossLoads": false,
//     "components": [ { "type": "DrillRocks", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ ...objects... ] }
// Field values: numbers, booleans, texts, [x, y] / [x, y, z] / [r, g, b, a] or "#rrggbb[aa]",
// lists as arrays, records as objects, templates and assets by name, and
// references to objects as "#id" (an "id" in the same file or template) or "/Path/To/Object";
// a component reference names the object and takes its first component of the field's kind.
// Handler lists: [ { "target": "#id", "component": "Type", "handler": "name", "arg": value } ].
// An object {"template": "Name", "name": ..., "position": ...} is a copy of that template
// with the given name, id, tag, pose and flags; its "children" are added to the copy's.
// Limits that keep bad data from crashing start-up, each a load error: JSON nests at most
// 256 levels and objects 64; numbers must be finite as 32-bit floats and whole numbers
// must fit an int; counts stay within their field's bounds; a template may not include
// itself, directly or through others.
// Every problem is reported with its file and object path; a scene with any problem is not started.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Scene;
class SceneObject;

struct LoadError {
    std::string file;
    std::string objectPath;
    std::string message;
    std::string text() const { return file + ": " + objectPath + ": " + message; }
};

class SceneLoader {
public:
    // Builds the objects of `objects` (an array) under parent; the new objects are
    // not yet alive. Returns the new roots; appends every problem to errors.
    static std::vector<SceneObject*> build(Scene& scene, const nlohmann::json& objects, SceneObject* parent,
                                           const std::string& file, std::vector<LoadError>& errors);

    // Reads a scene file ({"objects": [...]}), builds it and brings it to life.
    // On any problem it logs each one, destroys what it built and returns false.
    static bool loadSceneFile(Scene& scene, const std::string& path, std::vector<LoadError>& errors);
    static bool loadSceneData(Scene& scene, const nlohmann::json& document, const std::string& file,
                              std::vector<LoadError>& errors);

    // Reads a scene file and builds it into a scratch scene that is never started, so
    // nothing of the game runs: the same checks as a load, without a load. Appends every
    // problem to errors and returns true when there was none.
    static bool checkSceneFile(const std::string& path, std::vector<LoadError>& errors);
    // The same for a scene file already read (`file` names it in the problems).
    static bool checkSceneData(const nlohmann::json& document, const std::string& file, std::vector<LoadError>& errors);
};

} // namespace eng
