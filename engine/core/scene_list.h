#pragma once
// The game's scenes by build index, listed in data/scenes.json:
//   { "scenes": ["scenes/main.json", ...] }   (paths relative to the data folder)
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"

namespace eng {

// Fills scenes with the full path of every listed scene file. A missing or malformed
// list, an entry that is not a file name and a listed file that does not exist are
// load errors with the list's path; returns false when there was any.
bool readSceneList(const std::string& dataRoot, std::vector<std::string>& scenes, std::vector<LoadError>& errors);

} // namespace eng
