#pragma once
// Sets up everything a scene of the game needs before it loads: component kinds,
// asset loaders and definitions, templates, and the scene systems.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"

namespace eng {
class Scene;
}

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
// scene list. Returns false with every problem in errors.
bool loadContent(const std::string& dataRoot, Content& content, std::vector<eng::LoadError>& errors);

// Adds the physics, rendering and UI systems and the scene builder.
void prepareScene(eng::Scene& scene, const Content& content);

// The game's data folder: the installed one at `installedRelative` from the executable's
// folder when it holds a scene list, otherwise `buildTime` (the source tree's data/).
std::string findDataRoot(const std::filesystem::path& executable, const std::string& installedRelative,
                         const std::string& buildTime);
// findDataRoot for the running executable.
std::string defaultDataRoot();

} // namespace app
