// Dragging a bought part from its shop card: the drag image, the previews on
// the way, the release, and the tutorial steps a drop advances.
#include <gtest/gtest.h>

#include "WorkshopTestScene.h"
#include "engine/ui/rect_layout.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/DragDrop.h"
#include "game/workshop/SlotTool.h"

using namespace workshop_test;

namespace {

// Reads the saved tutorial progress straight from the store, so the tests see what a drop
// persisted. A scene started without the tutorial leaves it at 0, one with the tutorial starts it
// at 1.
int tutorialParts() { return Volmar::SaveSystem::LoadData<int>(game::kTutorialPartsKey); }

class CardDrag : public WorkshopTest {};

TEST_F(CardDrag, ACardShowingX0GivesNoDragImageAndNoPreview) {
    start();
    w->press(WorkshopScene::iconSpot(kMagnet));
    // The press alone starts nothing. This 20 pixel move is what would begin the drag, so the
    // later move to the slot is already a drag in progress if the card allows one.
    w->moveTo(WorkshopScene::iconSpot(kMagnet) + eng::Vec2(20, 0));
    w->moveTo(WorkshopScene::slotSpot(0));
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
    EXPECT_FALSE(w->icon(kMagnet).ob);
    EXPECT_FALSE(w->slot(0).toolTest);
    w->release(WorkshopScene::slotSpot(0));
    EXPECT_EQ(slotContent(w->slot(0)), "empty");
}

TEST_F(CardDrag, TheImageFollowsThePointerAndThePreviewFollowsTheSlotUnderIt) {
    start();
    game::DragDrop& drill = w->icon(kDrill);
    w->press(WorkshopScene::iconSpot(kDrill));
    w->moveTo(WorkshopScene::iconSpot(kDrill) + eng::Vec2(20, 0));
    ASSERT_TRUE(drill.ob);
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 1);
    EXPECT_EQ(drill.ob->object().parent(), w->dragImages());
    EXPECT_EQ(drill.ob->sprite.get(), w->card(kDrill).imageIcon2.get()) << "the drag icon of the current level";
    EXPECT_FALSE(drill.obCanvasGroup->takesPointerHits);

    // Placed at the pointer, then moved by the motion that began the drag.
    auto imageCentre = [&] { return drill.ob->object().getComponent<eng::RectLayout>()->screenRect().center(); };
    // The drag begins with the pointer at icon + 20, where the image is placed, and the same 20
    // pixel motion is then applied once more, giving icon + 40. That lead of 20 stays for the
    // whole drag, which is why the next position is expected at slot + 20.
    EXPECT_NEAR(imageCentre().x, WorkshopScene::iconSpot(kDrill).x + 40.0f, 1e-3f);
    EXPECT_NEAR(imageCentre().y, WorkshopScene::iconSpot(kDrill).y, 1e-3f);

    w->moveTo(WorkshopScene::slotSpot(0));
    EXPECT_NEAR(imageCentre().x, WorkshopScene::slotSpot(0).x + 20.0f, 1e-3f) << "and follows every move";
    EXPECT_NEAR(imageCentre().y, WorkshopScene::slotSpot(0).y, 1e-3f);
    ASSERT_TRUE(w->slot(0).toolTest);
    EXPECT_EQ(w->slot(0).toolTest->name(), "Preview0");
    w->moveTo(WorkshopScene::slotSpot(1));
    EXPECT_FALSE(w->slot(0).toolTest) << "the first preview goes";
    ASSERT_TRUE(w->slot(1).toolTest);
    EXPECT_EQ(drill.currentSlot.get(), &w->slot(1));
    // Entering an empty slot that refuses the part still removes the preview left in slot 1, so at
    // this point no slot shows one.
    w->moveTo(WorkshopScene::slotSpot(4));
    EXPECT_FALSE(w->slot(1).toolTest);
    EXPECT_FALSE(w->slot(4).toolTest) << "a drill is not shown in a propeller slot";
    w->moveTo(WorkshopScene::slotSpot(2));
    EXPECT_TRUE(w->slot(2).toolTest);
    w->moveTo(WorkshopScene::emptySpot());
    EXPECT_FALSE(w->slot(2).toolTest) << "empty space removes the preview";

    w->release(WorkshopScene::emptySpot());
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
    EXPECT_FALSE(drill.ob);
    // Nothing was mounted, so both the card's own count and the stored stock must still hold the
    // one drill.
    EXPECT_EQ(w->card(kDrill).itemAmount, 1);
    EXPECT_EQ(stock(kDrill), 1);
}

TEST_F(CardDrag, OverMountedToolsThePreviewShowsTheMergeOrNothing) {
    storeBought(kDrill, 1, 1);
    // Both mounts go into the store before start(), because the slots build their tools from it
    // while the scene loads. Slot 0 gets an ordinary drill that can still merge, slot 1 a super
    // drill that cannot.
    storeMounted(0, kDrill, false);
    storeMounted(1, kDrill, true);
    start();
    w->press(WorkshopScene::iconSpot(kDrill));
    w->moveTo(WorkshopScene::iconSpot(kDrill) + eng::Vec2(20, 0));
    w->moveTo(WorkshopScene::slotSpot(0));
    ASSERT_TRUE(w->slot(0).toolTest);
    // Previews are numbered kind * 2, plus 1 for a super tool. Drill is kind 0, so the merge of
    // two ordinary drills shows Preview1.
    EXPECT_EQ(w->slot(0).toolTest->name(), "Preview1");
    w->moveTo(WorkshopScene::slotSpot(1));
    EXPECT_FALSE(w->slot(1).toolTest);
    EXPECT_TRUE(w->slot(0).toolTest) << "a super tool is skipped, the last preview stays";
    w->release(WorkshopScene::slotSpot(1));
    // The pointer was over slot 1 at the release while the preview still hung in slot 0, so the
    // end of the drag has to clear the slot that was last previewed, not the one under the
    // pointer.
    EXPECT_FALSE(w->slot(0).toolTest);
    EXPECT_EQ(slotContent(w->slot(1)), "SuperDrill");
    EXPECT_EQ(w->card(kDrill).itemAmount, 1);
}

TEST_F(CardDrag, AReleaseOverAnAcceptingSlotTakesOnePartAndClearsTheDrag) {
    start();
    // Capturing starts after start(), so the "Up" found below must come from this drag and not
    // from loading.
    eng::LogCapture log;
    w->dragAndDrop(WorkshopScene::iconSpot(kPropeller), WorkshopScene::slotSpot(5));
    EXPECT_EQ(slotContent(w->slot(5)), "Propeler");
    EXPECT_EQ(w->card(kPropeller).itemAmount, 0);
    // The one propeller in stock has moved to the machine. The count, the store and the label are
    // checked separately because each is updated on its own and could fall behind the others.
    EXPECT_EQ(stock(kPropeller), 0);
    EXPECT_EQ(w->card(kPropeller).itemAmountText->text, "X0");
    EXPECT_FALSE(w->card(kPropeller).iconAnimator->getBool("Moving"));
    EXPECT_EQ(w->countObjectsNamed("DragImage"), 0);
    EXPECT_FALSE(w->slot(5).toolTest);
    EXPECT_TRUE(log.contains(eng::LogLevel::Debug, "Up"));
    EXPECT_TRUE(w->card(kPropeller).testIfPutItems());
}

TEST_F(CardDrag, ATapOnTheIconWithoutDraggingStillSaysUp) {
    start();
    eng::LogCapture log;
    w->press(WorkshopScene::iconSpot(kDrill));
    w->release(WorkshopScene::iconSpot(kDrill));
    EXPECT_TRUE(log.contains(eng::LogLevel::Debug, "Up"));
    EXPECT_EQ(w->card(kDrill).itemAmount, 1);
}

TEST_F(CardDrag, OnlyDrillAndPropellerDropsAdvanceTheTutorial) {
    struct Case {
        int part;
        int slot;
        int progress; // "TutorialParts" after the drop, from 1
    };
    // Each case starts from progress 1. A drill drop gives 2, and a propeller drop gives 3 even
    // with no drill dropped before it. Grinder and magnet leave the value at 1.
    const Case cases[] = {{kDrill, 0, 2}, {kPropeller, 4, 3}, {kGrinder, 1, 1}, {kMagnet, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kParts[c.part]);
        // Fresh stores for each case; otherwise the 2 written by the drill case would still be
        // there when the propeller case expects to start from 1.
        game::Stores::openInMemory();
        // Stocks the card before loading, since a first launch gives no grinder or magnet to drag.
        storeBought(c.part, 1, 1);
        start();
        ASSERT_EQ(tutorialParts(), 1);
        w->dragAndDrop(WorkshopScene::iconSpot(c.part), WorkshopScene::slotSpot(c.slot));
        // Proves the drop was accepted, so an unchanged progress for grinder and magnet cannot
        // come from a refused drop.
        ASSERT_TRUE(w->slot(c.slot).hasTool);
        EXPECT_EQ(tutorialParts(), c.progress);
    }
}

TEST_F(CardDrag, ARefusedDropDoesNotAdvanceTheTutorial) {
    start();
    // Slot 4 is a propeller slot, so the drill is turned away although its kind would otherwise
    // advance the tutorial.
    w->dragAndDrop(WorkshopScene::iconSpot(kDrill), WorkshopScene::slotSpot(4));
    EXPECT_EQ(tutorialParts(), 1);
    EXPECT_EQ(w->card(kDrill).itemAmount, 1);
}

TEST_F(CardDrag, DropsWorkTheSameWithoutATutorial) {
    Options options;
    options.withTutorial = false;
    start(options);
    w->dragAndDrop(WorkshopScene::iconSpot(kDrill), WorkshopScene::slotSpot(0));
    EXPECT_EQ(slotContent(w->slot(0)), "Drill");
    EXPECT_EQ(tutorialParts(), 0);
}

} // namespace
