#pragma once
// Sets up everything a scene of the game needs before it loads: component kinds,
// asset loaders and definitions, templates, and the scene systems.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"

namespace eng {
class Assets;
class Scene;
} // namespace eng

namespace app {

struct Content {
    std::string dataRoot;
    std::vector<std::string> scenes; // scene files by build index
};

// A scene's name is its file name without folder and extension ("workshop", "sandbox").
// Returns its build index, or -1 when no scene has that name.
int sceneIndex(const Content& content, const std::string& name);

// Makes the named scene build index 0 (the two swap places), so the reloads the
// game asks for (always scene 0) come back to the scene the player started in.
// False when no scene has that name.
bool startWith(Content& content, const std::string& name);

// Registers kinds and loaders and reads data/: assets, templates (checked) and the
// scene list, into the asset set and template library in use. Returns false with
// every problem in errors. With `previous` (the set a reload replaces), pictures made
// in code from an unchanged definition are taken from it instead of being made again.
bool loadContent(const std::string& dataRoot, Content& content, std::vector<eng::LoadError>& errors,
                 const eng::Assets* previous = nullptr);

// Scene files as read, by their path in Content::scenes.
using SceneDocuments = std::map<std::string, nlohmann::json>;

// What start-up leaves to the first use, checked at once: every listed scene file is
// read and built without starting it, and every language file is read. Appends every
// problem; with `read`, the scene files go there as they were read.
bool checkContent(const Content& content, std::vector<eng::LoadError>& errors, SceneDocuments* read = nullptr);

// Adds the physics, rendering and UI systems and the scene builder.
void prepareScene(eng::Scene& scene, const Content& content);

// The game's data folder: the installed one at `installedRelative` from the executable's
// folder when it holds a scene list, otherwise `buildTime` (the source tree's data/).
std::string findDataRoot(const std::filesystem::path& executable, const std::string& installedRelative,
                         const std::string& buildTime);
// findDataRoot for the running executable.
std::string defaultDataRoot();

} // namespace app
