#pragma once
// Book of which shape pairs touch, turned into begin / continue / end events
// once per step. The physics engine reports fixture contacts at awkward times
// (inside its step, and while bodies are destroyed, disabled or retyped), so
// the ledger only counts touches as they come and decides what to report when
// the step is over. A pair whose touch is broken and restored between two
// collections (an edge rebuilt in place, a body switched to kinematic) keeps
// reporting continue instead of an end followed by a new begin.
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/contact_event.h"
#include "engine/physics/physics_ids.h"

namespace eng {

class ContactLedger {
public:
    // One fixture pair of shapes a and b started or stopped touching. Shapes
    // made of several fixtures (edge polylines) touch while any of them does.
    void touchBegan(ShapeId a, ShapeId b, bool trigger);
    void touchEnded(ShapeId a, ShapeId b);

    // Resolves a live shape to its side of an event; nothing once destroyed.
    using SideLookup = std::function<std::optional<ContactSide>(ShapeId)>;

    // Appends the events of everything that changed since the last collection.
    void collect(const SideLookup& lookup, std::vector<ContactEvent>& out);

    // Records that an event reached its receiver. A begin that is never
    // delivered (its receiver or partner vanished first) is never ended either.
    void delivered(const ContactEvent& event);

    bool touching(ShapeId a, ShapeId b) const;
    size_t pairCount() const { return pairs_.size(); }

private:
    struct PairKey {
        ShapeId low;
        ShapeId high;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& key) const;
    };
    struct Pair {
        ShapeId shapes[2];
        std::optional<ContactSide> known[2]; // last seen alive, for ends after destruction
        bool reported[2] = {false, false}; // side has been told about the touch
        int touchCount = 0;
        bool touchedSinceCollect = false;
        bool trigger = false;
    };

    static PairKey keyOf(ShapeId a, ShapeId b);
    static bool finished(const Pair& pair);
    void dropFinishedPairs();
    void collectSide(Pair& pair, int self, const bool alive[2], std::vector<ContactEvent>& out) const;

    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::vector<PairKey> order_; // first-touch order, so events come out deterministically
};

} // namespace eng
