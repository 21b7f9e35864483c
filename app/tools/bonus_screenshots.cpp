// Screenshots of the bonus offers, for looking at what a player sees: the +100
// gift button in the workshop, the gem-doubling offer and the barrier screen in
// a run, and the ice biome right after breaking through, in either language.
// Each shot starts from its own fresh data folder with a drill, a magnet and a
// propeller mounted.
//
//   bonus_screenshots OUT_DIR [en|pt-BR [DATA_DIR]]      (SDL_VIDEODRIVER=offscreen works)
#include <vector>

#include "app/tools/run_shots.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/barrier/BarrierScript.h"
#include "game/barrier/BarrierUIScript.h"
#include "game/money/CallAdsStart.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"
#include "game/world/GenerateTerrain.h"

using shots::drop;
using shots::find;
using shots::machineAt;

int main(int argc, char** argv) {
    const std::vector<shots::Shot> list = {
        // 60 against the drill card's first price: the gift button comes up at the next load.
        {"gift-button", false, 0.2f,
         [](eng::Scene& s) {
             game::Stores::preferences().setInt(game::kMoneyAmountKey, 60);
             s.requestLoad(0);
         },
         0.8f},
        {"gem-offer", true, 3.0f,
         [](eng::Scene& s) {
             game::Stores::preferences().setInt(game::kMoneyAmountKey, 0);
             Volmar::SaveSystem::SaveData(game::kSecondTimeGemKey, true);
             drop(s, "PickupGem", machineAt(s));
         },
         0.2f},
        {"barrier-screen", true, 3.0f,
         [](eng::Scene& s) {
             if (eng::SceneObject* gc = find(s, "GameController"))
                 if (auto* screen = gc->getComponent<game::BarrierUIScript>()) screen->SetActiveUI();
         },
         0.2f},
        {"break-through", true, 3.0f,
         [](eng::Scene& s) {
             eng::SceneObject* gc = find(s, "GameController");
             auto* gen = gc ? gc->getComponent<game::GenerateTerrain>() : nullptr;
             auto* offers = gc ? gc->getComponentInChildren<game::CallAdsStart>() : nullptr;
             if (!gen || !offers) return;
             // A barrier straight below, as if the grass biome ended here, broken through at once.
             gen->depthChangeTerrain[1] = 0;
             gen->generateNewTerrain();
             if (!gen->terrainGO.empty() && gen->terrainGO.back())
                 if (auto* barrier = gen->terrainGO.back()->getComponentInChildren<game::BarrierScript>()) {
                     offers->barrierOB = barrier->barrierOB;
                     barrier->cantGenerate = true; // as the machine standing on it had
                 }
             offers->RewardBarrier();
             if (eng::SceneObject* machine = find(s, "Machine"))
                 machine->setPosition(machine->position() - eng::Vec3(0.0f, 16.0f, 0.0f));
         },
         1.0f},
    };
    return shots::takeAll(argc, argv, "bonus_screenshots", list);
}
