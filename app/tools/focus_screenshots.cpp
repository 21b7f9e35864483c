// Screenshots of the keyboard and controller focus on the run's modal screens,
// for looking at what such a player sees: the power-up offers, the gem offer,
// the barrier screen, the no-fuel screen and the pause screen, each with its
// focused button highlighted (the first one, or the second after one step), in
// either language.
// The held stick of every shot is a controller in use, so the highlight shows.
//
//   focus_screenshots OUT_DIR [en|pt-BR [DATA_DIR [WxH]]]      (SDL_VIDEODRIVER=offscreen works)
#include <vector>

#include "app/tools/run_shots.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/slider.h"
#include "game/barrier/BarrierUIScript.h"
#include "game/collect/PowerUpsScript.h"
#include "game/pause/PauseMenu.h"
#include "game/run/MachineMovement.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"

using shots::drop;
using shots::find;
using shots::machineAt;

namespace {

// The focus one step on in the leading panel, as one press of Tab would put it.
void stepFocus(eng::Scene& s) {
    if (eng::FocusGroup* group = eng::FocusGroup::leading(s)) group->stepFocus(1);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<shots::Shot> list = {
        {"focus-gas-offer", true, 3.0f, [](eng::Scene& s) { drop(s, "PickupGas", machineAt(s)); }, 0.3f},
        {"focus-drill-offer-decline", true, 3.0f,
         [](eng::Scene& s) {
             // The offer as the pickup opens it, then one step to its second button.
             if (eng::SceneObject* gc = find(s, "GameController"))
                 if (auto* power = gc->getComponent<game::PowerUpsScript>()) power->drillScreen();
             stepFocus(s);
         },
         0.3f},
        {"focus-gem-offer", true, 3.0f,
         [](eng::Scene& s) {
             Volmar::SaveSystem::SaveData(game::kSecondTimeGemKey, true);
             drop(s, "PickupGem", machineAt(s));
         },
         0.9f},
        {"focus-barrier-screen-decline", true, 3.0f,
         [](eng::Scene& s) {
             if (eng::SceneObject* gc = find(s, "GameController"))
                 if (auto* screen = gc->getComponent<game::BarrierUIScript>()) screen->SetActiveUI();
             stepFocus(s);
         },
         0.3f},
        {"focus-no-fuel", true, 2.0f,
         [](eng::Scene& s) {
             if (eng::SceneObject* machine = find(s, "Machine"))
                 if (auto* movement = machine->getComponent<game::MachineMovement>())
                     if (eng::Slider* gauge = movement->_fuelSlider.get()) gauge->setValue(0.02f);
         },
         2.6f},
        {"focus-pause-sound", true, 3.0f,
         [](eng::Scene& s) {
             if (eng::SceneObject* canvas = find(s, "Pause Canvas"))
                 if (auto* pause = canvas->getComponent<game::PauseMenu>()) pause->Open();
             stepFocus(s);
         },
         0.4f},
    };
    return shots::takeAll(argc, argv, "focus_screenshots", list);
}
