// Tool slots: restoring from the store, the drop rules for bought parts and for
// tools dragged from other slots (with the dragged slot's end drag), previews,
// resetting, freezing, and stored values a player edited.
#include <gtest/gtest.h>

#include "WorkshopTestScene.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render_scene/mesh_components.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/SlotToolController.h"

using namespace workshop_test;

namespace {

// Asks for the store at each use, so tests that call openInMemory inside a loop do not keep a
// reference from an earlier round.
eng::PreferencesStore& prefs() { return game::Stores::preferences(); }

// Slots 4 and 5 take propellers and nothing else; slots 0 to 3 take the other three kinds.
constexpr int kPropellerSlot = 4;
constexpr int kOtherPropellerSlot = 5;

// Keeps the debug lines in the order they were logged, without the two that pressing and releasing
// write on their own. What is left tells which branch a drop took.
std::vector<std::string> debugLines(const eng::LogCapture& log) {
    std::vector<std::string> lines;
    for (const eng::LogLine& l : log.lines())
        if (l.level == eng::LogLevel::Debug && l.text != "OnPointerDown" && l.text != "Up") lines.push_back(l.text);
    return lines;
}

class Slots : public WorkshopTest {};

TEST_F(Slots, AFirstLaunchStartsWithEveryKeyAtZeroAndAnEmptyMachine) {
    start();
    for (int n = 0; n < kSlotCount; ++n) {
        // hasKey is checked as well as the value, because a missing key could also read as 0. The
        // first launch has to write the keys.
        EXPECT_TRUE(prefs().hasKey(game::slotHasKey(n))) << n;
        EXPECT_EQ(prefs().getInt(game::slotHasKey(n)), 0);
        EXPECT_EQ(slotContent(w->slot(n)), "empty");
    }
    for (int part = 0; part < 4; ++part) {
        EXPECT_TRUE(prefs().hasKey(game::partLevelKey(kParts[part])));
        EXPECT_EQ(storedLevel(part), 0);
    }
    EXPECT_EQ(w->controller().slotsTools.size(), static_cast<size_t>(kSlotCount));
}

TEST_F(Slots, TwoSlotsWithOneNumberAreReported) {
    start();
    w->slot(3).slotNumber = 1;
    eng::LogCapture log;
    // start() already ran this once with distinct numbers. Running it again repeats the check now
    // that slot 3 claims number 1, and one clashing pair must give exactly one error.
    w->controller().onCreate();
    EXPECT_TRUE(log.contains(eng::LogLevel::Error,
                             "SlotToolController (/Slots): /Slots/Slot1 and /Slots/Slot3 share slot "
                             "number 1, so they share their stored content"));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

TEST_F(Slots, ASlotRestoresItsToolAtTheStoredLevelOfItsKind) {
    // Levels are stored per kind, not per slot, so the 2 for drills applies to the ordinary drill
    // in slot 0 and the super drill in slot 1 alike. The trailing digit of a tool's name is the
    // level of its template.
    prefs().setInt("Drilllevel", 2);
    prefs().setInt("Grinderlevel", 0);
    prefs().setInt("Magnetlevel", 0);
    prefs().setInt("Propelerlevel", 4);
    storeMounted(0, kDrill, false);
    storeMounted(1, kDrill, true);
    storeMounted(kPropellerSlot, kPropeller, true);
    start();
    EXPECT_EQ(w->slot(0).toolOB->name(), "Drill2");
    EXPECT_EQ(w->slot(1).toolOB->name(), "SuperDrill2");
    EXPECT_EQ(w->slot(kPropellerSlot).toolOB->name(), "SuperPropeler4");
    EXPECT_EQ(w->slot(0).toolOB->parent(), w->slot(0).visualOB.get()) << "tools hang below the slot's visual";
    EXPECT_EQ(slotContent(w->slot(2)), "empty");
}

TEST_F(Slots, ASuperKeyOtherThanZeroOrOneLeavesTheSlotEmptyInTheStoreToo) {
    storeMounted(2, kMagnet, false);
    // Overwrites the valid flag that storeMounted wrote, leaving a slot whose tool number is fine
    // and whose super flag is not 0 or 1.
    prefs().setInt(game::superToolKey(2), 2);
    eng::LogCapture log;
    start();
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Stored value out of range: SuperTool2 = 2, using an empty slot"));
    EXPECT_EQ(slotContent(w->slot(2)), "empty");
    // Counts from the store, so it shows that the bad entry was cleared there and not just hidden
    // in the scene.
    EXPECT_EQ(mountedFromStore(kMagnet), 0);
}

TEST_F(Slots, AnEditedToolNumberIsReportedOnceAndTheSlotIsEmptyInTheStoreToo) {
    // Kinds run from 0 to 3, so these are the first number past the end, one far beyond it and a
    // negative one.
    for (int edited : {4, 9, -1}) {
        SCOPED_TRACE(edited);
        prefs().setInt(game::slotHasKey(3), 1);
        prefs().setInt(game::toolOfSlotKey(3), edited);
        // The slot is marked as filled and the super flag is valid, which leaves the tool number
        // as the one value that can cause the report.
        prefs().setInt(game::superToolKey(3), 1);
        eng::LogCapture log;
        start();
        EXPECT_TRUE(log.contains(eng::LogLevel::Error,
                                 "Stored value out of range: ToolOfSlot3 = " + std::to_string(edited) +
                                     ", using an empty slot"));
        EXPECT_EQ(slotContent(w->slot(3)), "empty");
        log.clear();
        // Loading again must be silent, because the first load has already replaced the bad entry
        // with an empty slot in the store.
        w->reload();
        EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
        // The slot takes parts again.
        w->dragAndDrop(WorkshopScene::iconSpot(kDrill), WorkshopScene::slotSpot(3));
        EXPECT_EQ(slotContent(w->slot(3)), "Drill");
        // The stores are kept from round to round, so the slot is emptied here before the next
        // edited number is written into it.
        w->slot(3).resetTool();
        w->reload();
    }
}

TEST_F(Slots, AnEditedLevelPicksTheNearestLevelsTemplates) {
    // Levels run from 0 to 4. 12 is brought down to 4 and -4 up to 0, and the names below show
    // which template was used.
    prefs().setInt("Drilllevel", 12);
    prefs().setInt("Grinderlevel", -4);
    storeMounted(0, kDrill, false);
    storeMounted(1, kGrinder, true);
    start();
    EXPECT_EQ(w->slot(0).toolOB->name(), "Drill4");
    EXPECT_EQ(w->slot(1).toolOB->name(), "SuperGrinder0");
}

TEST_F(Slots, ALevelListTooShortKeepsTheTemplateTheSceneGave) {
    Options options;
    // The lists hold entries 0 and 1. Level 3 is itself a valid level, so it is not brought down
    // to the last entry: the lookup fails with an error and the tool keeps the level 0 template
    // from the scene.
    options.levelTemplateEntries = 2;
    prefs().setInt("Drilllevel", 3);
    storeMounted(0, kDrill, false);
    eng::LogCapture log;
    start(options);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error,
                             "SlotToolController (/Slots): prefabToolsDrill has no entry 3 (it holds 2)"));
    EXPECT_EQ(w->slot(0).toolOB->name(), "Drill0");
}

// --- drops of bought parts ---

enum class Holds { Nothing, Ordinary, Super };

// A card's part is taken in two situations: the slot is empty and of the right type, or it holds
// an ordinary tool of the same kind, which then becomes a super tool. In the other cases here the
// slot and the stock stay as they were.
TEST_F(Slots, BoughtPartDropsFollowTheRules) {
    struct Case {
        const char* what;
        int part; // the card dragged from
        int slot;
        Holds holds; // what the slot holds before, of kind heldPart
        int heldPart;
        const char* after; // the slot afterwards
        bool taken; // a part left the card
    };
    const Case cases[] = {
        {"drill on an empty ordinary slot", kDrill, 0, Holds::Nothing, 0, "Drill", true},
        {"grinder on an empty ordinary slot", kGrinder, 1, Holds::Nothing, 0, "Grinder", true},
        {"magnet on an empty ordinary slot", kMagnet, 2, Holds::Nothing, 0, "Magnet", true},
        {"propeller on an empty propeller slot", kPropeller, kPropellerSlot, Holds::Nothing, 0, "Propeler", true},
        {"drill on an ordinary drill", kDrill, 0, Holds::Ordinary, kDrill, "SuperDrill", true},
        {"magnet on an ordinary magnet", kMagnet, 3, Holds::Ordinary, kMagnet, "SuperMagnet", true},
        {"propeller on an ordinary propeller", kPropeller, kPropellerSlot, Holds::Ordinary, kPropeller, "SuperPropeler",
         true},
        {"drill on a super drill", kDrill, 0, Holds::Super, kDrill, "SuperDrill", false},
        {"drill on a grinder", kDrill, 0, Holds::Ordinary, kGrinder, "Grinder", false},
        {"drill on an empty propeller slot", kDrill, kPropellerSlot, Holds::Nothing, 0, "empty", false},
        {"propeller on an empty ordinary slot", kPropeller, 0, Holds::Nothing, 0, "empty", false},
        {"grinder on a super propeller", kGrinder, kPropellerSlot, Holds::Super, kPropeller, "SuperPropeler", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Stores::openInMemory();
        // Gives the card parts to drag whatever its kind, so a refusal in the table comes from the
        // slot and not from an empty card.
        storeBought(c.part, 2, 2);
        if (c.holds != Holds::Nothing) storeMounted(c.slot, c.heldPart, c.holds == Holds::Super);
        start();
        // Taken after start(), so that anything loading does to the stock is not mistaken for an
        // effect of the drop.
        const int stockBefore = stock(c.part);
        const int totalBefore = boughtTotal(c.part);
        // Silences what loading may have started; the install sound found later then belongs to
        // the drop.
        w->stopSounds();
        // The counter is static and outlives the scene, so calls from the previous case would add
        // up without this.
        FuelProbe::minusFuelCalls = 0;
        w->dragAndDrop(WorkshopScene::iconSpot(c.part), WorkshopScene::slotSpot(c.slot));
        EXPECT_EQ(slotContent(w->slot(c.slot)), c.after);
        EXPECT_EQ(stock(c.part), stockBefore - (c.taken ? 1 : 0));
        EXPECT_EQ(w->card(c.part).itemAmount, stock(c.part)) << "the card shows the stored stock";
        // Mounting moves a part from the stock to the machine. The number bought does not change,
        // whether the drop is taken or refused.
        EXPECT_EQ(boughtTotal(c.part), totalBefore);
        EXPECT_EQ(w->playing("InstallPart"), c.taken);
        // An ordinary propeller that is replaced by a super one gives up its fuel share, which is
        // one minusFuel call. A first propeller on an empty slot replaces nothing and makes no
        // call.
        const bool replacedPropeller = c.taken && c.part == kPropeller && c.holds == Holds::Ordinary;
        EXPECT_EQ(FuelProbe::minusFuelCalls, replacedPropeller ? 1 : 0);
        for (int n = 0; n < kSlotCount; ++n)
            if (n != c.slot) {
                EXPECT_EQ(slotContent(w->slot(n)), "empty") << n;
            }
        w->reload();
        // The scene is rebuilt from the store, so this fails if the drop changed the visible slot
        // without saving it.
        EXPECT_EQ(slotContent(w->slot(c.slot)), c.after) << "after a reload";
    }
}

TEST_F(Slots, ACardWithNothingInStockMountsNothing) {
    start();
    // A precondition, not the result: with a grinder in stock the drop would be valid and the test
    // would prove nothing.
    ASSERT_EQ(w->card(kGrinder).itemAmount, 0);
    w->stopSounds();
    w->dragAndDrop(WorkshopScene::iconSpot(kGrinder), WorkshopScene::slotSpot(0));
    EXPECT_EQ(slotContent(w->slot(0)), "empty");
    EXPECT_EQ(stock(kGrinder), 0);
    EXPECT_FALSE(w->playing("InstallPart"));
}

// --- tools dragged from slot to slot: the drop, then the source's end drag ---

struct Mount {
    int slot;
    int part;
    bool super;
};

// The target slot reacts to the drop first, then the source's end drag settles what becomes of the
// dragged tool: it moves, stays, or goes back to stock. Into stock an ordinary tool counts as 1
// part and a super tool as 2.
TEST_F(Slots, DraggingAMountedToolEndsAsTheOutcomeTableSays) {
    enum class Target { Slot, Empty, Wall };
    struct Case {
        const char* what;
        std::vector<Mount> mounted;
        int from;
        Target target;
        // Ignored when the target is Empty or Wall, where the cases put 0 as a filler.
        int to; // the slot, for Target::Slot
        std::vector<std::pair<int, const char*>> after; // slot -> content
        int part; // the kind whose stock is checked
        int stockChange;
        // Compared as a whole after debugLines has filtered the log, so order matters and an extra
        // line fails the case.
        std::vector<std::string> logs;
        // A propeller leaving its slot makes one call. Merging onto another propeller makes two,
        // one for the source that leaves and one for the ordinary propeller it replaces.
        int fuelShares; // minusFuel calls
    };
    // Refusals do not all end alike. Over a different kind the tool stays in its source slot. Over
    // a super tool of its own kind, over an ordinary one when it is super itself, or over an empty
    // slot of the wrong type, the source is emptied and its parts return to stock. So a super
    // drill on an ordinary drill changes the stock by 2 and leaves the target as it was.
    const Case cases[] = {
        {"ordinary drill into empty space",
         {{0, kDrill, false}},
         0,
         Target::Empty,
         0,
         {{0, "empty"}},
         kDrill,
         1,
         {},
         0},
        {"super grinder into empty space",
         {{1, kGrinder, true}},
         1,
         Target::Empty,
         0,
         {{1, "empty"}},
         kGrinder,
         2,
         {},
         0},
        {"drill onto something that is not a slot",
         {{0, kDrill, false}},
         0,
         Target::Wall,
         0,
         {{0, "empty"}},
         kDrill,
         1,
         {},
         0},
        {"propeller off the machine",
         {{kPropellerSlot, kPropeller, false}},
         kPropellerSlot,
         Target::Empty,
         0,
         {{kPropellerSlot, "empty"}},
         kPropeller,
         1,
         {},
         1},
        {"drill onto its own slot", {{0, kDrill, false}}, 0, Target::Slot, 0, {{0, "Drill"}}, kDrill, 0, {}, 0},
        {"drill onto an empty ordinary slot",
         {{0, kDrill, false}},
         0,
         Target::Slot,
         2,
         {{0, "empty"}, {2, "Drill"}},
         kDrill,
         0,
         {"Destroy?", "isso"},
         0},
        {"super magnet onto an empty ordinary slot",
         {{3, kMagnet, true}},
         3,
         Target::Slot,
         1,
         {{3, "empty"}, {1, "SuperMagnet"}},
         kMagnet,
         0,
         {"Destroy?", "isso"},
         0},
        {"propeller onto the other propeller slot",
         {{kPropellerSlot, kPropeller, false}},
         kPropellerSlot,
         Target::Slot,
         kOtherPropellerSlot,
         {{kPropellerSlot, "empty"}, {kOtherPropellerSlot, "Propeler"}},
         kPropeller,
         0,
         {"Destroy?", "isso"},
         1},
        {"drill onto an ordinary drill",
         {{0, kDrill, false}, {1, kDrill, false}},
         0,
         Target::Slot,
         1,
         {{0, "empty"}, {1, "SuperDrill"}},
         kDrill,
         0,
         {"Pkei", "Destroy?", "isso"},
         0},
        {"propeller onto an ordinary propeller",
         {{kPropellerSlot, kPropeller, false}, {kOtherPropellerSlot, kPropeller, false}},
         kPropellerSlot,
         Target::Slot,
         kOtherPropellerSlot,
         {{kPropellerSlot, "empty"}, {kOtherPropellerSlot, "SuperPropeler"}},
         kPropeller,
         0,
         {"Pkei", "Destroy?", "isso"},
         2},
        {"drill onto a super drill",
         {{0, kDrill, false}, {1, kDrill, true}},
         0,
         Target::Slot,
         1,
         {{0, "empty"}, {1, "SuperDrill"}},
         kDrill,
         1,
         {"Destroy?", "isso"},
         0},
        {"super drill onto an ordinary drill",
         {{0, kDrill, true}, {1, kDrill, false}},
         0,
         Target::Slot,
         1,
         {{0, "empty"}, {1, "Drill"}},
         kDrill,
         2,
         {"Destroy?", "isso"},
         0},
        {"drill onto an empty propeller slot",
         {{0, kDrill, false}},
         0,
         Target::Slot,
         kPropellerSlot,
         {{0, "empty"}, {kPropellerSlot, "empty"}},
         kDrill,
         1,
         {"isso10"},
         0},
        {"drill onto a magnet",
         {{0, kDrill, false}, {1, kMagnet, false}},
         0,
         Target::Slot,
         1,
         {{0, "Drill"}, {1, "Magnet"}},
         kDrill,
         0,
         {"isso2"},
         0},
        {"grinder onto a super magnet",
         {{0, kGrinder, false}, {1, kMagnet, true}},
         0,
         Target::Slot,
         1,
         {{0, "Grinder"}, {1, "SuperMagnet"}},
         kGrinder,
         0,
         {"isso2"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Stores::openInMemory();
        // Written before start(), because the slots read their content from the store as the scene
        // loads.
        for (const Mount& m : c.mounted) storeMounted(m.slot, m.part, m.super);
        start();
        const int stockBefore = stock(c.part);
        FuelProbe::minusFuelCalls = 0;
        eng::Vec2 to = c.target == Target::Slot ? WorkshopScene::slotSpot(c.to)
            : c.target == Target::Wall          ? WorkshopScene::wallSpot()
                                                : WorkshopScene::emptySpot();
        // Opened after loading, so that c.logs has to list just the lines of the drag itself.
        eng::LogCapture log;
        w->dragAndDrop(WorkshopScene::slotSpot(c.from), to);
        for (auto [slot, content] : c.after) EXPECT_EQ(slotContent(w->slot(slot)), content) << "slot " << slot;
        EXPECT_EQ(stock(c.part) - stockBefore, c.stockChange);
        EXPECT_EQ(w->card(c.part).itemAmount, stock(c.part)) << "every card shows its stored stock";
        EXPECT_EQ(debugLines(log), c.logs);
        EXPECT_EQ(FuelProbe::minusFuelCalls, c.fuelShares);
        EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
        // Four kinds with an ordinary and a super preview each give the names Preview0 to
        // Preview7. None may be left behind in any slot, whatever the outcome.
        for (int index = 0; index < 8; ++index) EXPECT_EQ(w->countObjectsNamed("Preview" + std::to_string(index)), 0);
        for (auto [slot, content] : c.after)
            if (std::string(content) != "empty") {
                // The source tool is hidden while it is dragged. One that ends up staying in its
                // slot has to be shown again, or the slot would count as filled and look empty.
                EXPECT_TRUE(w->slot(slot).toolOB && w->slot(slot).toolOB->shownSelf()) << "slot " << slot;
            }
        w->reload();
        for (auto [slot, content] : c.after)
            EXPECT_EQ(slotContent(w->slot(slot)), content) << "slot " << slot << " after a reload";
        // Ties the three stored numbers together after every outcome: each bought part is either
        // in stock or on the machine, so a drop may neither lose a part nor return one twice.
        EXPECT_EQ(boughtTotal(c.part), stock(c.part) + mountedFromStore(c.part));
    }
}

TEST_F(Slots, ADragOnAnEmptySlotMakesNothing) {
    start();
    eng::LogCapture log;
    w->press(WorkshopScene::slotSpot(0));
    w->moveTo(WorkshopScene::slotSpot(1));
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
    EXPECT_FALSE(w->slot(1).toolTest);
    // The press does reach the slot, as the log line below confirms, so the absence of an image
    // comes from the slot being empty and not from a missed press.
    w->release(WorkshopScene::emptySpot());
    EXPECT_TRUE(log.contains(eng::LogLevel::Debug, "OnPointerDown"));
    EXPECT_EQ(stock(kDrill), 1);
    EXPECT_EQ(slotContent(w->slot(0)), "empty");
}

TEST_F(Slots, WhileAToolIsDraggedItsImageFollowsAndTheSlotUnderThePointerPreviewsTheDrop) {
    storeMounted(0, kMagnet, false);
    storeMounted(1, kMagnet, false);
    storeMounted(2, kMagnet, true);
    start();
    w->press(WorkshopScene::slotSpot(0));
    // Moves far enough to begin the drag but stays over the source slot, which is why that slot
    // shows a preview of its own tool first.
    w->moveTo(WorkshopScene::slotSpot(0) + eng::Vec2(20, 0));
    game::SlotTool& source = w->slot(0);
    ASSERT_TRUE(source.ob);
    EXPECT_EQ(source.ob->object().parent(), w->dragImages());
    EXPECT_FALSE(source.obCanvasGroup->takesPointerHits) << "the pointer must reach the slot beneath";
    EXPECT_FALSE(source.toolOB->shownSelf()) << "the tool is hidden in its slot while dragged";
    ASSERT_TRUE(source.toolTest);
    EXPECT_EQ(source.toolTest->name(), "Preview4") << "its own ordinary magnet";

    w->moveTo(WorkshopScene::slotSpot(1));
    EXPECT_FALSE(source.toolTest);
    ASSERT_TRUE(w->slot(1).toolTest);
    EXPECT_EQ(w->slot(1).toolTest->name(), "Preview5") << "what a merge would give";
    EXPECT_EQ(source.currentSlot.get(), &w->slot(1));

    w->moveTo(WorkshopScene::slotSpot(2));
    EXPECT_FALSE(w->slot(2).toolTest) << "a super magnet takes nothing more";
    w->moveTo(WorkshopScene::slotSpot(3));
    ASSERT_TRUE(w->slot(3).toolTest);
    EXPECT_EQ(w->slot(3).toolTest->name(), "Preview4");
    // Looked at once slot 3 has its own preview: two slots may not show one at the same time.
    EXPECT_FALSE(w->slot(1).toolTest);
    w->moveTo(WorkshopScene::emptySpot());
    EXPECT_FALSE(w->slot(3).toolTest);
    // Returning to the source slot and letting go there cancels the drag, so the hidden tool is
    // shown again and both the image and the preview are cleaned up.
    w->moveTo(WorkshopScene::slotSpot(0));
    w->release(WorkshopScene::slotSpot(0));
    EXPECT_TRUE(source.toolOB->shownSelf());
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
    EXPECT_FALSE(source.toolTest);
}

TEST_F(Slots, PreviewsShowWhatADropWouldGive) {
    struct Case {
        const char* what;
        int slot;
        Holds holds;
        int heldPart;
        int number;
        // canSpawn marks the pointer being over the dragged tool's own slot: a magnet over an
        // ordinary magnet gives Preview4 with it, and without it the merge, Preview5. itsBig says
        // the dragged tool is super and decides the preview over an empty slot, so a super grinder
        // gives 1 * 2 + 1 = 3.
        bool canSpawn, itsBig;
        const char* preview; // null: none
    };
    // The super magnet over its own slot passes itsBig as false and still expects Preview5, so
    // there the preview follows what the slot holds and not the argument.
    const Case cases[] = {
        {"drill over an empty ordinary slot", 0, Holds::Nothing, 0, kDrill, false, false, "Preview0"},
        {"super grinder over an empty ordinary slot", 0, Holds::Nothing, 0, kGrinder, false, true, "Preview3"},
        {"propeller over an empty propeller slot", kPropellerSlot, Holds::Nothing, 0, kPropeller, false, false,
         "Preview6"},
        {"super propeller over an empty propeller slot", kPropellerSlot, Holds::Nothing, 0, kPropeller, false, true,
         "Preview7"},
        {"propeller over an ordinary slot", 0, Holds::Nothing, 0, kPropeller, false, false, nullptr},
        {"magnet over a propeller slot", kPropellerSlot, Holds::Nothing, 0, kMagnet, false, false, nullptr},
        {"unknown number", 0, Holds::Nothing, 0, 7, false, false, nullptr},
        {"magnet over another magnet", 0, Holds::Ordinary, kMagnet, kMagnet, false, false, "Preview5"},
        {"magnet over a super magnet", 0, Holds::Super, kMagnet, kMagnet, false, false, nullptr},
        {"magnet over its own slot", 0, Holds::Ordinary, kMagnet, kMagnet, true, false, "Preview4"},
        {"super magnet over its own slot", 0, Holds::Super, kMagnet, kMagnet, true, false, "Preview5"},
        {"drill over a grinder", 0, Holds::Ordinary, kGrinder, kDrill, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Stores::openInMemory();
        if (c.holds != Holds::Nothing) storeMounted(c.slot, c.heldPart, c.holds == Holds::Super);
        start();
        game::SlotTool& slot = w->slot(c.slot);
        // Called directly, without a pointer, which lets the table use combinations a drag would
        // not produce, such as the unknown number 7.
        slot.instantiateTestTool(c.number, c.canSpawn, c.itsBig);
        if (!c.preview) {
            EXPECT_FALSE(slot.toolTest);
            // The remaining checks read the preview object, so a case that expects none ends here.
            continue;
        }
        ASSERT_TRUE(slot.toolTest);
        EXPECT_EQ(slot.toolTest->name(), c.preview);
        EXPECT_EQ(slot.toolTest->parent(), slot.visualOB.get());
        auto* renderer = slot.toolTest->getComponentInChildren<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->material().color, w->controller().materialTestTools->color) << "previews look see-through";
    }
}

TEST_F(Slots, ShortPreviewAndDragImageListsAreReportedAndTheDragStillWorks) {
    Options options;
    // Two entries cover Preview0 and Preview1. The magnet needs entry 2 * 2 = 4 for its preview
    // and entry 2 for its drag image, so both lookups miss and each list is named in its own
    // error.
    options.previewEntries = 2; // drill previews only
    options.slotDragImageEntries = 1; // a drag image for drills only
    storeMounted(0, kMagnet, false);
    storeMounted(1, kDrill, false);
    eng::LogCapture log;
    start(options);
    w->dragAndDrop(WorkshopScene::slotSpot(0), WorkshopScene::slotSpot(2));
    EXPECT_TRUE(
        log.contains(eng::LogLevel::Error, "SlotToolController (/Slots): testTools has no entry 4 (it holds 2)"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "SlotTool /Slots/Slot0: prefabSprite has no entry 2 (it holds 1)"));
    EXPECT_EQ(slotContent(w->slot(0)), "empty");
    EXPECT_EQ(slotContent(w->slot(2)), "Magnet") << "the move still happens";

    // The same short lists do hold the entries for an ordinary drill. Clearing the log first shows
    // that this drag reports nothing and has its image and preview as usual.
    log.clear();
    w->press(WorkshopScene::slotSpot(1));
    w->moveTo(WorkshopScene::slotSpot(1) + eng::Vec2(20, 0));
    w->moveTo(WorkshopScene::slotSpot(3));
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 1);
    ASSERT_TRUE(w->slot(3).toolTest);
    EXPECT_EQ(w->slot(3).toolTest->name(), "Preview0");
    w->release(WorkshopScene::slotSpot(3));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(Slots, ResettingAllSlotsReturnsEveryPartAndReloads) {
    storeMounted(0, kDrill, false);
    storeMounted(1, kGrinder, true);
    start();
    const int drills = stock(kDrill), grinders = stock(kGrinder);
    w->stopSounds();
    const int loads = w->scene().loadCount();
    w->controller().resetAllTools();
    EXPECT_EQ(stock(kDrill), drills + 1);
    // The super grinder was made of two parts and both come back, where the ordinary drill returns
    // one.
    EXPECT_EQ(stock(kGrinder), grinders + 2);
    EXPECT_TRUE(w->playing("ButtonSound"));
    for (int n = 0; n < kSlotCount; ++n) {
        // Read before the next frame runs, so the store is already emptied at the time of the
        // reload. Slots that were still filled there would come back with their tools.
        EXPECT_EQ(prefs().getInt(game::slotHasKey(n)), 0);
        EXPECT_EQ(prefs().getInt(game::toolOfSlotKey(n)), 0);
        EXPECT_EQ(prefs().getInt(game::superToolKey(n)), 0);
    }
    // The reload is not done inside resetAllTools. The first frame carries it out, which the load
    // count shows, and the second lets the new scene run before its slots and cards are read.
    w->frame();
    EXPECT_EQ(w->scene().loadCount(), loads + 1);
    w->frame();
    EXPECT_EQ(slotContent(w->slot(0)), "empty");
    EXPECT_EQ(slotContent(w->slot(1)), "empty");
    EXPECT_EQ(w->card(kGrinder).itemAmount, grinders + 2);
}

TEST_F(Slots, AfterPlayTheSlotsTakeNoMoreInput) {
    storeMounted(0, kDrill, false);
    start();
    // Freezes the slots by switching off their colliders, so the pointer no longer finds them
    // either as a drop target or as the start of a drag.
    w->controller().stopChanging();
    for (int n = 0; n < kSlotCount; ++n)
        EXPECT_FALSE(w->slot(n).object().getComponent<eng::BoxCollider2D>()->enabled()) << n;
    // Both directions are tried: a part from a card onto an empty slot, and a mounted tool out
    // into empty space, which would otherwise return it to stock.
    w->dragAndDrop(WorkshopScene::iconSpot(kDrill), WorkshopScene::slotSpot(1));
    w->dragAndDrop(WorkshopScene::slotSpot(0), WorkshopScene::emptySpot());
    EXPECT_EQ(slotContent(w->slot(0)), "Drill");
    EXPECT_EQ(slotContent(w->slot(1)), "empty");
    // The refused drop must not have used up a part on one side alone, so the card and the store
    // still have to agree.
    EXPECT_EQ(w->card(kDrill).itemAmount, stock(kDrill));
}

} // namespace
