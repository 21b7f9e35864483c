#pragma once
// A small workshop scene for the workshop's tests, loaded through the scene
// loader from data made in code (so every field name is checked): the game
// controller with the money, the sound player, the fade, four shop cards with
// their draggable icons, a slot owner with four ordinary slots (0..3) and two
// propeller slots (4, 5), the tutorial with its hand and arrow, and a wall that
// is not a slot. Pointer input goes through the real UI event system; a world
// picker maps fixed screen spots to the slots, the icons and the wall.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/workshop/FuelCapacityPart.h"

namespace game {
class BuyItemScript;
class DragDrop;
class SlotTool;
class SlotToolController;
class TutorialScript;
class AudioManager;
} // namespace game

namespace workshop_test {

inline constexpr int kDrill = 0, kGrinder = 1, kMagnet = 2, kPropeller = 3;
inline constexpr std::array<const char*, 4> kParts = {"Drill", "Grinder", "Magnet", "Propeler"};
inline constexpr int kOrdinarySlots = 4;
inline constexpr int kSlotCount = 6; // slots 4 and 5 take propellers

// Price of the purchase at a price step: 100 + 10 x step for every card, so
// prices tell the steps apart.
inline int priceAtStep(int step) { return 100 + 10 * step; }
inline int upgradePrice(int level) { return 1000 * (level + 1); }

// Stands for the machine's propeller part: counts the fuel shares taken away.
struct FuelProbe : eng::Component, game::FuelCapacityPart {
    static inline int minusFuelCalls = 0;
    void minusFuel() override { ++minusFuelCalls; }
};

struct Options {
    // Entries in each card's price list (the propeller card gets 7 unless set).
    int priceEntries = 19;
    int propellerPriceEntries = 7;
    int upgradePriceEntries = 4;
    int spriteEntries = 5;
    int levelTemplateEntries = 5;
    int previewEntries = 8;
    int slotDragImageEntries = 4;
    bool withTutorial = true;
};

class WorkshopScene {
public:
    explicit WorkshopScene(Options options = {});
    ~WorkshopScene();

    eng::Scene& scene() { return *scene_; }

    // --- what is in the scene now (found again after every reload) ---
    game::BuyItemScript& card(int part);
    game::DragDrop& icon(int part);
    game::SlotTool& slot(int number);
    game::SlotToolController& controller();
    game::TutorialScript* tutorial(); // null once it removed itself
    game::AudioManager& audio();
    eng::SceneObject* hand();
    eng::SceneObject* arrow();
    eng::SceneObject* dragImages(); // the canvas: drag images are spawned below it

    // --- time and input ---
    void frame(float seconds = 1.0f / 60.0f);
    void frames(float seconds);
    // Loads the scene again from the stores, as a restart would.
    void reload();
    // Screen spots the picker knows.
    static eng::Vec2 slotSpot(int number);
    static eng::Vec2 iconSpot(int part);
    static eng::Vec2 wallSpot();
    static eng::Vec2 emptySpot();
    void press(eng::Vec2 at);
    void moveTo(eng::Vec2 to);
    void release(eng::Vec2 at);
    // Press, move past the drag threshold (still over `from`), on to `to` and release there.
    void dragAndDrop(eng::Vec2 from, eng::Vec2 to);

    // --- money and sounds ---
    void setMoney(int amount);
    int money() const;
    // Whether the sound of that name ("Buy", "InstallPart", "ButtonSound") is playing now.
    bool playing(const std::string& sound);
    void stopSounds();

    // Spawned copies of a template below the whole scene, by name.
    int countObjectsNamed(const std::string& name) const;

private:
    bool build(eng::Scene& scene);
    nlohmann::json sceneData() const;

    Options options_;
    std::unique_ptr<eng::Scene> scene_;
};

// Opens fresh in-memory stores for each test; start() loads the scene on them.
class WorkshopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    WorkshopScene& start(Options options = {});
    std::unique_ptr<WorkshopScene> w;
};

// Every key the workshop persists, for comparing states.
int stock(int part);
int boughtTotal(int part);
int storedLevel(int part);
// Parts mounted on the machine by the stored slot keys (a super tool counts two).
int mountedFromStore(int part);

// Before a start: a card's bought total and stock, with the price step equal to the total.
void storeBought(int part, int total, int stockLeft);
// Before a start: a tool in a slot's keys; the bought total of its kind grows by
// its parts, so the store stays consistent.
void storeMounted(int slotNumber, int part, bool superTool);

// What a slot holds, "empty", "Drill", "SuperGrinder", ..., once its memory,
// its keys and its spawned tool object agree; otherwise a text saying where
// they differ.
std::string slotContent(game::SlotTool& slot);

} // namespace workshop_test
