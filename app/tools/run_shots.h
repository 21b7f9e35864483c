#pragma once
// What the screenshot tools share: each shot starts the game scene from its own
// fresh data folder with a drill, a magnet and a propeller mounted, optionally
// presses Play and holds the stick down, then sets up what it shows.
//
//   TOOL [--size WxH] OUT_DIR [en|pt-BR [DATA_DIR [WxH]]]      (SDL_VIDEODRIVER=offscreen works)
// The window is 540x960 unless a size is given; a shot taken with --size has
// the size in its file name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Scene;
class SceneObject;
} // namespace eng

namespace shots {

struct Shot {
    std::string name;
    bool play; // false: the shot is taken in the workshop
    float secondsAfterPlay;
    std::function<void(eng::Scene&)> before; // then a short wait
    float secondsAfter;
};

// The first object of that name, depth first from the roots.
eng::SceneObject* find(eng::Scene& scene, const std::string& name);
eng::Vec3 machineAt(eng::Scene& scene);
void drop(eng::Scene& scene, const std::string& templ, eng::Vec3 at);

// Reads the tool's arguments, loads the game's content, opens the window and
// writes OUT_DIR/NAME-LANGUAGE[-WxH].png for each shot; 0 when all were written.
int takeAll(int argc, char** argv, const char* tool, const std::vector<Shot>& shots);

// Runs the shot's scene on for that many seconds of frames (inside a shot's `before`).
void runFrames(eng::Scene& scene, float seconds);

// A player's finger, for a shot's `before`: each event is one frame.
eng::Vec2 screenPointOf(eng::Scene& scene, const eng::SceneObject* o); // centre of a UI object, or of a world object
void pointerDown(eng::Scene& scene, eng::Vec2 pixel);
void pointerMove(eng::Scene& scene, eng::Vec2 pixel);
void pointerUp(eng::Scene& scene, eng::Vec2 pixel);
void tap(eng::Scene& scene, const eng::SceneObject* o);

} // namespace shots
