// Screenshots of collecting in a run, for looking at what a player sees: a
// magnet pulling in a chunk of ore, the gas and fast-drill offers, and the drill
// while it drills fast, in either language. Each shot starts from its own fresh
// data folder with a drill, a magnet and a propeller mounted.
//
//   collect_screenshots OUT_DIR [en|pt-BR [DATA_DIR]]      (SDL_VIDEODRIVER=offscreen works)
#include <vector>

#include "app/tools/run_shots.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/collect/PowerUpsScript.h"

using shots::drop;
using shots::find;
using shots::machineAt;

int main(int argc, char** argv) {
    const std::vector<shots::Shot> list = {
        {"magnet-pull", true, 4.0f,
         [](eng::Scene& s) {
             const eng::Vec3 at = machineAt(s);
             for (float dx : {-1.6f, -1.2f, 1.4f}) drop(s, "DebrisGold", at + eng::Vec3(dx, 0.4f, 0.0f));
             drop(s, "DebrisSilver", at + eng::Vec3(-1.0f, 1.0f, 0.0f));
         },
         0.35f},
        {"gas-offer", true, 3.0f, [](eng::Scene& s) { drop(s, "PickupGas", machineAt(s)); }, 0.2f},
        {"drill-offer", true, 3.0f, [](eng::Scene& s) { drop(s, "PickupDrillFast", machineAt(s)); }, 0.2f},
        {"fast-drill", true, 3.0f,
         [](eng::Scene& s) {
             if (eng::SceneObject* gc = find(s, "GameController"))
                 if (auto* power = gc->getComponent<game::PowerUpsScript>()) power->drillYes();
         },
         1.0f},
    };
    return shots::takeAll(argc, argv, "collect_screenshots", list);
}
