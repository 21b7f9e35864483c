// The ledger's translation of raw fixture touches into per-side events.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/contact_ledger.h"

namespace eng {
namespace {

using Type = ContactEventType;

// Tests feed touchBegan and touchEnded by hand, and one collection stands for one physics step.
// What decides the result is which touches fall between two collections.
class Ledger : public ::testing::Test {
protected:
    // Collects and delivers everything, as the world does; returns
    // "self>other:Type" lines.
    std::vector<std::string> collect() {
        std::vector<ContactEvent> events;
        ledger.collect(
            [this](ShapeId id) -> std::optional<ContactSide> {
                // Only the presence of a key counts here, not the bool stored with it; nullopt
                // tells the ledger that this side no longer exists.
                if (dead.count(id.index)) return std::nullopt;
                return ContactSide{id, BodyId{id.index, 1}, id.index * 10ull, 0};
            },
            events);
        std::vector<std::string> lines;
        for (const ContactEvent& e : events) {
            // Delivery is confirmed event by event, because the ledger sends an End only to a side
            // whose Begin was delivered.
            ledger.delivered(e);
            lines.push_back(std::to_string(e.self.shape.index) + ">" + std::to_string(e.other.shape.index) + ":" +
                            contactEventTypeName(e.type) + (e.otherDestroyed ? "(gone)" : ""));
        }
        return lines;
    }

    ContactLedger ledger;
    std::map<uint32_t, bool> dead;
    ShapeId a{1, 1}, b{2, 1};
};

using Lines = std::vector<std::string>;

TEST_F(Ledger, BrokenAndRestoredBetweenStepsReadsAsContinue) {
    // The sides go in as b, a, yet the events come out with the lower index first.
    ledger.touchBegan(b, a, false);
    EXPECT_EQ(collect(), (Lines{"1>2:CollisionBegin", "2>1:CollisionBegin"}));
    ledger.touchEnded(a, b); // e.g. an edge segment rebuilt
    ledger.touchBegan(a, b, false);
    EXPECT_EQ(collect(), (Lines{"1>2:CollisionContinue", "2>1:CollisionContinue"}));
}

TEST_F(Ledger, PairTouchesWhileAnyOfItsFixturesDoes) {
    ledger.touchBegan(a, b, false);
    ledger.touchBegan(a, b, false); // two segments of one edge
    collect();
    // One of the two counted touches is left, so the pair goes on; the second touchEnded brings
    // the count to zero and yields the End.
    ledger.touchEnded(a, b);
    EXPECT_EQ(collect(), (Lines{"1>2:CollisionContinue", "2>1:CollisionContinue"}));
    ledger.touchEnded(a, b);
    EXPECT_EQ(collect(), (Lines{"1>2:CollisionEnd", "2>1:CollisionEnd"}));
    EXPECT_EQ(collect(), Lines{});
    EXPECT_EQ(ledger.pairCount(), 0u);
}

TEST_F(Ledger, TouchAndPartWithinOneStepStillReportsBeginAndEnd) {
    // Both changes come before the first collection, so comparing the state before and after the
    // step would show nothing. One side gets its Enter and Exit before the other side gets either.
    ledger.touchBegan(a, b, true);
    ledger.touchEnded(a, b);
    EXPECT_EQ(collect(), (Lines{"1>2:TriggerEnter", "1>2:TriggerExit", "2>1:TriggerEnter", "2>1:TriggerExit"}));
    EXPECT_EQ(collect(), Lines{});
}

TEST_F(Ledger, DestroyedSideGetsNothingAndSurvivorGetsOneEnd) {
    ledger.touchBegan(a, b, false);
    collect();
    ledger.touchEnded(a, b);
    dead[b.index] = true;
    EXPECT_EQ(collect(), (Lines{"1>2:CollisionEnd(gone)"}));
    EXPECT_EQ(collect(), Lines{});
    EXPECT_EQ(ledger.pairCount(), 0u);
}

TEST_F(Ledger, PartnerDestroyedBeforeItsBeginWasReportedProducesNothing) {
    ledger.touchBegan(a, b, false);
    ledger.touchEnded(a, b);
    // No Begin had gone out when the partner vanished, so the survivor has nothing to close.
    dead[b.index] = true;
    EXPECT_EQ(collect(), Lines{});
    EXPECT_EQ(ledger.pairCount(), 0u);
}

TEST_F(Ledger, UndeliveredBeginIsNeverFollowedByAnEnd) {
    ledger.touchBegan(a, b, false);
    std::vector<ContactEvent> dropped;
    // Calls the ledger directly to bypass delivered() in the helper, which leaves both Begins
    // unconfirmed.
    ledger.collect([](ShapeId id) { return std::optional<ContactSide>(ContactSide{id, {}, 0, 0}); }, dropped);
    ASSERT_EQ(dropped.size(), 2u); // collected but never delivered
    ledger.touchEnded(a, b);
    EXPECT_EQ(collect(), Lines{});
}

} // namespace
} // namespace eng
