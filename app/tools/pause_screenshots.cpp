// Screenshots of the pause screen over the workshop, over a run and over an
// offer, in either language and at any window size, for looking at it.
//
//   pause_screenshots OUT_DIR [en|pt-BR [DATA_DIR [WxH]]]      (SDL_VIDEODRIVER=offscreen works)
#include <vector>

#include "app/tools/run_shots.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/pause/PauseMenu.h"

namespace {

void openPause(eng::Scene& s) {
    if (eng::SceneObject* canvas = shots::find(s, "Pause Canvas"))
        if (auto* pause = canvas->getComponent<game::PauseMenu>()) pause->Open();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<shots::Shot> list = {
        {"pause-workshop", false, 0.5f, openPause, 0.3f},
        {"pause-run", true, 3.0f, openPause, 0.3f},
        {"pause-offer", true, 3.0f,
         [](eng::Scene& s) {
             shots::drop(s, "PickupGas", shots::machineAt(s));
             for (int i = 0; i < 3; ++i) s.runFrame(1.0f / 60.0f);
             openPause(s);
         },
         0.3f},
    };
    return shots::takeAll(argc, argv, "pause_screenshots", list);
}
