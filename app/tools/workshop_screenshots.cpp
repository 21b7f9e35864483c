// Screenshots of the workshop, for looking at what a player sees: the first
// start with the tutorial's hand, its second step, the machine with every slot
// filled at each upgrade level, sold-out cards, a big balance, a card's part
// being dragged, a pressed button, the message when Play cannot start, and the
// fade of a reload, in either language. Each shot starts from its own fresh
// data folder.
//
//   workshop_screenshots [--size WxH] OUT_DIR [en|pt-BR [DATA_DIR]]      (SDL_VIDEODRIVER=offscreen works)
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tools/run_shots.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/run_flow/ClickPlayBTN.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"
#include "game/util/ResetLevel.h"

using shots::find;

namespace {

eng::SceneObject* childOf(eng::SceneObject* parent, const std::string& name) {
    if (parent)
        for (eng::SceneObject* c : parent->children())
            if (c->name() == name) return c;
    return nullptr;
}

struct Mount {
    int slot;
    int tool; // 0 drill, 1 grinder, 2 magnet, 3 propeller
    bool super;
};

// Replaces whatever the shot runner mounted, sets the parts' level, then loads the scene again.
void remount(eng::Scene& scene, const std::vector<Mount>& mounts, int level, int money, int tutorialParts = 4,
             const std::vector<std::pair<std::string_view, int>>& stock = {}) {
    auto& p = game::Stores::preferences();
    for (int slot = 0; slot < 6; ++slot) p.setInt(game::slotHasKey(slot), 0);
    for (std::string_view part : game::kPartNames) {
        p.setInt(game::itemAmountKey(part), 0);
        p.setInt(game::itemAmountTotalKey(part), 0);
        p.setInt(game::partLevelKey(part), level);
    }
    for (const Mount& m : mounts) {
        p.setInt(game::slotHasKey(m.slot), 1);
        p.setInt(game::toolOfSlotKey(m.slot), m.tool);
        p.setInt(game::superToolKey(m.slot), m.super ? 1 : 0);
        const std::string_view part = game::kPartNames[static_cast<std::size_t>(m.tool)];
        p.setInt(game::itemAmountTotalKey(part), p.getInt(game::itemAmountTotalKey(part)) + (m.super ? 2 : 1));
    }
    for (auto [part, count] : stock) {
        p.setInt(game::itemAmountKey(part), count);
        p.setInt(game::itemAmountTotalKey(part), p.getInt(game::itemAmountTotalKey(part)) + count);
    }
    p.setInt(game::kMoneyAmountKey, money);
    Volmar::SaveSystem::SaveData<int>(std::string(game::kTutorialPartsKey), tutorialParts);
    scene.requestLoad(0);
}

// Every slot taken: a super drill and a grinder below, magnets at the sides, propellers on top.
const std::vector<Mount> kFullMachine = {{0, 0, true}, {1, 2, false}, {2, 1, false},
                                         {3, 2, true}, {4, 3, false}, {5, 3, true}};

} // namespace

int main(int argc, char** argv) {
    std::vector<shots::Shot> list = {
        {"workshop", false, 0.2f, {}, 0.2f},
        {"first-run", false, 0.2f, [](eng::Scene& s) { remount(s, {}, 0, 0, 0); }, 1.2f},
        {"tutorial-propeller", false, 0.2f, [](eng::Scene& s) { remount(s, {{0, 0, false}}, 0, 150, 2); }, 1.2f},
        {"rich", false, 0.2f, [](eng::Scene& s) { remount(s, {{0, 0, false}, {4, 3, false}}, 1, 123456); }, 0.8f},
        {"sold-out", false, 0.2f,
         [](eng::Scene& s) {
             for (std::string_view part : game::kPartNames)
                 game::Stores::preferences().setInt(game::partPriceKey(part), 99);
             remount(s, kFullMachine, 4, 5000);
         },
         0.8f},
        {"drag-part", false, 0.2f,
         [](eng::Scene& s) {
             // A magnet in stock, carried from its card towards the machine's side slot.
             remount(s, {{0, 0, false}, {4, 3, false}}, 0, 2000, 4, {{"Magnet", 1}});
             shots::runFrames(s, 0.8f);
             const eng::Vec2 from = shots::screenPointOf(s, childOf(find(s, "Magnet Card"), "Icon"));
             const eng::Vec2 to = shots::screenPointOf(s, find(s, "Slot 2"));
             shots::pointerDown(s, from);
             for (int i = 1; i <= 8; ++i) shots::pointerMove(s, from + (to - from) * (0.1f * static_cast<float>(i)));
         },
         0.1f},
        {"pressed-play", false, 0.2f,
         [](eng::Scene& s) { shots::pointerDown(s, shots::screenPointOf(s, find(s, "Play Button"))); }, 0.1f},
        {"cannot-start", false, 0.2f,
         [](eng::Scene& s) {
             remount(s, {{0, 0, false}}, 0, 0);
             shots::runFrames(s, 0.8f);
             shots::tap(s, find(s, "Play Button"));
         },
         0.3f},
        {"fade", false, 0.2f,
         [](eng::Scene& s) {
             if (eng::SceneObject* reset = find(s, "Level Reset"))
                 if (auto* r = reset->getComponent<game::ResetLevel>()) r->resetarLevel();
         },
         0.5f},
    };
    for (int level = 0; level <= 4; ++level)
        list.push_back({"machine-level" + std::to_string(level + 1), false, 0.2f,
                        [level](eng::Scene& s) { remount(s, kFullMachine, level, 900); }, 0.8f});
    return shots::takeAll(argc, argv, "workshop_screenshots", list);
}
