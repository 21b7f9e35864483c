// A long seeded run of everything a player does in the workshop: buying,
// dropping bought parts, moving and merging tools, dragging them off the
// machine, wandering over slots, upgrades, resets and restarts. After every
// step each kind's bought total equals its stock plus its mounted parts (a
// super tool counting two), and memory, store, spawned tools and cards agree.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "WorkshopTestScene.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/SlotToolController.h"

using namespace workshop_test;

namespace {

class WorkshopRun : public WorkshopTest {
protected:
    // Parts of a kind mounted, by what the slots hold in memory.
    int mountedInMemory(int part) {
        int parts = 0;
        for (int n = 0; n < kSlotCount; ++n) {
            game::SlotTool& slot = w->slot(n);
            // A super tool counts two because merging two plain tools of a kind makes one. Without
            // this, each merge would seem to lose a part.
            if (slot.hasTool && slot.toolNumber == part) parts += slot.itsBigTool ? 2 : 1;
        }
        return parts;
    }

    // The history becomes part of any failure message, so a broken step is shown with all the
    // steps that led to it.
    void expectConsistent(const std::string& history) {
        SCOPED_TRACE(history);
        for (int part = 0; part < 4; ++part) {
            SCOPED_TRACE(kParts[part]);
            // With 5 bought and 2 in stock, one plain and one super tool must be mounted: 2 + 1 +
            // 2 = 5. A failed ASSERT leaves only this helper, so the caller has to check for it.
            ASSERT_EQ(boughtTotal(part), stock(part) + mountedFromStore(part));
            ASSERT_EQ(mountedInMemory(part), mountedFromStore(part));
            ASSERT_EQ(w->card(part).itemAmount, stock(part));
            ASSERT_EQ(w->card(part).itemAmountText->text, "X" + std::to_string(stock(part)));
            ASSERT_EQ(w->card(part).testIfPutItems(), mountedFromStore(part) > 0);
            ASSERT_GE(stock(part), 0);
        }
        for (int n = 0; n < kSlotCount; ++n) {
            const std::string content = slotContent(w->slot(n));
            // slotContent gives a bare tool name when its three sources agree, and a text starting
            // with "memory" when they differ. Finding that word therefore means a mismatch.
            ASSERT_EQ(content.find("memory"), std::string::npos) << "slot " << n << ": " << content;
            // Works in both directions: a filled slot from kOrdinarySlots up must hold a
            // propeller, and an ordinary slot must never hold one. Super propellers match too, as
            // the search is for part of the name.
            ASSERT_EQ(content.find("Propeler") != std::string::npos, content != "empty" && n >= kOrdinarySlots)
                << "slot " << n << ": " << content;
        }
        // No step may leave a dragged picture or a placement preview behind, whichever way the
        // drag ended.
        ASSERT_EQ(w->countObjectsNamed("DragImage"), 0);
        for (int index = 0; index < 8; ++index) ASSERT_EQ(w->countObjectsNamed("Preview" + std::to_string(index)), 0);
    }
};

TEST_F(WorkshopRun, TheBoughtTotalIsStockPlusMountedPartsAfterEveryStep) {
    // The fixed seed makes a failure repeatable. The distribution's algorithm is left to the
    // standard library, so another library may walk through different steps.
    std::mt19937 random(20261223u);
    auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    // One time in four the empty spot, one in four the wall, otherwise a random slot.
    auto anywhere = [&]() -> eng::Vec2 {
        switch (pick(4)) {
            case 0:
                return WorkshopScene::emptySpot();
            case 1:
                return WorkshopScene::wallSpot();
            default:
                return WorkshopScene::slotSpot(pick(kSlotCount));
        }
    };

    // Mostly a slot holding a tool, so that drags do something.
    auto occupiedSlot = [&] {
        std::vector<int> held;
        for (int n = 0; n < kSlotCount; ++n)
            if (w->slot(n).hasTool) held.push_back(n);
        // One draw in five ignores the list, so drags from empty slots are tried as well. With
        // nothing mounted this is the only choice, and it keeps pick from being called with 0.
        if (held.empty() || pick(5) == 0) return pick(kSlotCount);
        return held[static_cast<size_t>(pick(static_cast<int>(held.size())))];
    };

    start();
    std::ostringstream history;
    int merges = 0, superMoves = 0, takenOff = 0;
    for (int step = 0; step < 500; ++step) {
        // The bounds are cumulative percentages: 15 buy, 25 card to slot, 25 slot to slot, 10 off
        // the machine, 12 wander, 8 reload, 3 upgrade and 2 reset. Changing one bound shifts the
        // share of its neighbour.
        const int roll = pick(100);
        history << step << ":";
        if (roll < 15) {
            const int part = pick(4);
            w->setMoney(1000000);
            w->card(part).clickToBuy();
            history << "buy " << kParts[part];
        } else if (roll < 40) {
            const int part = pick(4), slot = pick(kSlotCount);
            w->dragAndDrop(WorkshopScene::iconSpot(part), WorkshopScene::slotSpot(slot));
            history << "card " << kParts[part] << "->" << slot;
        } else if (roll < 65) {
            const int from = occupiedSlot(), to = pick(kSlotCount);
            // Both expectations must be taken before the drag changes the slots. The counters
            // below go up only if the target then really holds a super tool.
            const bool merge = w->slot(from).hasTool && w->slot(to).hasTool && from != to &&
                w->slot(from).toolNumber == w->slot(to).toolNumber && !w->slot(from).itsBigTool &&
                !w->slot(to).itsBigTool;
            const bool superMove = w->slot(from).itsBigTool && !w->slot(to).hasTool;
            w->dragAndDrop(WorkshopScene::slotSpot(from), WorkshopScene::slotSpot(to));
            merges += merge && w->slot(to).itsBigTool ? 1 : 0;
            superMoves += superMove && w->slot(to).itsBigTool ? 1 : 0;
            history << "slot " << from << "->" << to;
        } else if (roll < 75) {
            const int from = occupiedSlot();
            takenOff += w->slot(from).hasTool ? 1 : 0;
            w->dragAndDrop(WorkshopScene::slotSpot(from),
                           pick(2) ? WorkshopScene::emptySpot() : WorkshopScene::wallSpot());
            history << "slot " << from << "->off";
        } else if (roll < 87) {
            // Wander over several places before letting go.
            const bool fromCard = pick(2) == 0;
            const eng::Vec2 from =
                fromCard ? WorkshopScene::iconSpot(pick(4)) : WorkshopScene::slotSpot(pick(kSlotCount));
            w->press(from);
            // Moves 20 pixels, still within the source's 30-pixel reach, so the drag starts on the
            // source as in dragAndDrop.
            w->moveTo(from + eng::Vec2(20, 0));
            for (int hops = 1 + pick(4); hops > 0; --hops) w->moveTo(anywhere());
            w->release(anywhere());
            history << "wander";
        } else if (roll < 95) {
            w->reload();
            history << "reload";
        } else if (roll < 98) {
            const int part = pick(4);
            w->setMoney(1000000);
            const int loads = w->scene().loadCount();
            w->card(part).clickToBuyUpgrade();
            w->frames(1.0f);
            // A changed load count means the upgrade rebuilt the scene. The extra frame lets the
            // new components start before they are checked.
            if (w->scene().loadCount() != loads) w->frame();
            history << "upgrade " << kParts[part];
        } else {
            w->controller().resetAllTools();
            w->frame();
            w->frame();
            history << "reset";
        }
        history << " ";
        expectConsistent(history.str());
        // Stops at the first broken step, as later ones would only repeat the damage and bury the
        // cause.
        if (HasFatalFailure()) return;
    }
    // The run went through the interesting paths, not only refusals.
    EXPECT_GT(merges, 0);
    EXPECT_GT(superMoves, 0);
    EXPECT_GT(takenOff, 0);
}

} // namespace
