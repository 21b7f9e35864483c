/*
 * Counts fixture touches per unordered shape pair and turns the counts into events for each side.
 * touchBegan and touchEnded change the count, collect compares it with what each side has been
 * told, and delivered records what was told. The caller must pass each event it hands out to
 * delivered before the next collect, or a begin would be emitted again. The pair map and the order
 * list hold the same keys and have to change together.
 */
#include "engine/physics/contact_ledger.h"

#include <algorithm>

namespace eng {

namespace {

bool lessThan(ShapeId a, ShapeId b) { return a.index != b.index ? a.index < b.index : a.generation < b.generation; }

// Index 2 with generation 3 packs to 0x0000000200000003, so different ids give different words.
uint64_t pack(ShapeId id) { return (uint64_t{id.index} << 32) | id.generation; }

} // namespace

size_t ContactLedger::PairKeyHash::operator()(const PairKey& key) const {
    const uint64_t a = pack(key.low);
    const uint64_t b = pack(key.high);
    // Swapping the two ids would change the hash; keyOf sorts them first, so both orders reach the
    // same entry.
    return std::hash<uint64_t>{}(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2)));
}

ContactLedger::PairKey ContactLedger::keyOf(ShapeId a, ShapeId b) {
    return lessThan(a, b) ? PairKey{a, b} : PairKey{b, a};
}

bool ContactLedger::finished(const Pair& pair) {
    // A side still marked as told keeps the pair alive until its end has been delivered.
    return pair.touchCount == 0 && !pair.reported[0] && !pair.reported[1] && !pair.touchedSinceCollect;
}

void ContactLedger::touchBegan(ShapeId a, ShapeId b, bool trigger) {
    const PairKey key = keyOf(a, b);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (inserted) {
        pair.shapes[0] = key.low;
        pair.shapes[1] = key.high;
        // Added just on insertion, so a key is listed once however many fixtures touch.
        order_.push_back(key);
    }
    pair.trigger = trigger;
    ++pair.touchCount;
    pair.touchedSinceCollect = true;
}

void ContactLedger::touchEnded(ShapeId a, ShapeId b) {
    auto it = pairs_.find(keyOf(a, b));
    // Ends may arrive after collect has dropped the pair or zeroed its count for a destroyed
    // shape; the check keeps the count from going negative.
    if (it != pairs_.end() && it->second.touchCount > 0) --it->second.touchCount;
}

bool ContactLedger::touching(ShapeId a, ShapeId b) const {
    auto it = pairs_.find(keyOf(a, b));
    return it != pairs_.end() && it->second.touchCount > 0;
}

void ContactLedger::dropFinishedPairs() {
    // The predicate erases the map entry as it drops the key, which keeps both containers in step.
    auto kept = std::remove_if(order_.begin(), order_.end(), [this](const PairKey& key) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) return true;
        if (!finished(it->second)) return false;
        pairs_.erase(it);
        return true;
    });
    order_.erase(kept, order_.end());
}

void ContactLedger::collect(const SideLookup& lookup, std::vector<ContactEvent>& out) {
    dropFinishedPairs();
    for (const PairKey& key : order_) {
        Pair& pair = pairs_.at(key);
        bool alive[2];
        for (int s = 0; s < 2; ++s) {
            std::optional<ContactSide> side = lookup(pair.shapes[s]);
            alive[s] = side.has_value();
            if (alive[s]) pair.known[s] = side;
        }
        // Both sides are resolved before this loop, as each event carries the data of both.
        for (int s = 0; s < 2; ++s) {
            // Nobody is left to tell about this side's touch.
            if (!alive[s])
                pair.reported[s] = false;
            else
                collectSide(pair, s, alive, out);
        }
        // A destroyed shape cannot touch again, so the pair can finish once the survivor has its
        // end.
        if (!alive[0] || !alive[1]) pair.touchCount = 0;
        pair.touchedSinceCollect = false;
    }
    dropFinishedPairs(); // those that had nothing left to report
}

void ContactLedger::collectSide(Pair& pair, int self, const bool alive[2], std::vector<ContactEvent>& out) const {
    const int other = 1 - self;
    const bool touchingNow = pair.touchCount > 0 && alive[other];
    auto emit = [&](ContactEventType type) {
        // Reads both known sides, so each branch below must make sure the partner was seen alive
        // at least once.
        out.push_back(ContactEvent{type, *pair.known[self], *pair.known[other], !alive[other]});
    };
    const ContactEventType begin = pair.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionBegin;
    const ContactEventType end = pair.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionEnd;

    if (touchingNow) {
        if (!pair.reported[self])
            emit(begin);
        else if (!pair.trigger)
            emit(ContactEventType::CollisionContinue);
    } else if (pair.reported[self]) {
        if (pair.known[other])
            emit(end);
        else
            pair.reported[self] = false; // never saw the partner alive: nothing to name
    } else if (pair.touchedSinceCollect && alive[other]) {
        // Touched and parted within one step: still worth a begin and an end.
        emit(begin);
        // The flag is not set here; delivered turns it on with the begin and off with this end.
        emit(end);
    }
}

void ContactLedger::delivered(const ContactEvent& event) {
    auto it = pairs_.find(keyOf(event.self.shape, event.other.shape));
    if (it == pairs_.end()) return;
    Pair& pair = it->second;
    const int self = pair.shapes[0] == event.self.shape ? 0 : 1;
    switch (event.type) {
        case ContactEventType::CollisionBegin:
        case ContactEventType::TriggerEnter:
            pair.reported[self] = true;
            break;
        case ContactEventType::CollisionEnd:
        case ContactEventType::TriggerExit:
            pair.reported[self] = false;
            break;
        case ContactEventType::CollisionContinue:
            break;
    }
}

} // namespace eng
