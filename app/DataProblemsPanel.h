#pragma once
// The developer's list of data problems: a translucent panel across the top of the
// screen, over everything else, naming each problem's file and where in it. It is
// kept across scene loads (the game goes on, and may reload its scene, while the
// data is still broken) and goes when the data reads cleanly again, with its Close
// button, or with Esc.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_loader.h"

namespace eng {
class Scene;
class SceneObject;
} // namespace eng

namespace app {

// The panel's root object, by path.
inline constexpr const char* kDataProblemsPath = "/Data Problems";

// Shows the problems (replacing a list already shown). File names are shown from
// `dataRoot` on, so they stay short. The list takes at most half of a screen of
// `screenSize` pixels; on a wide screen each message gets one line.
void showDataProblems(eng::Scene& scene, const std::vector<eng::LoadError>& problems, const std::string& dataRoot,
                      eng::Vec2 screenSize);
void closeDataProblems(eng::Scene& scene);
// The panel, or null when it is not shown.
eng::SceneObject* dataProblemsPanel(const eng::Scene& scene);

} // namespace app
