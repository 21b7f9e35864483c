#pragma once
// Storage behind generation-checked ids. Values live in slots that are reused
// after removal; an id names a slot and the generation the slot had when the
// value went in, so an id kept after its value was removed reads as stale
// instead of reaching whatever took the slot next.
//
// The one wrap-around rule: generations count up from 1 and never wrap. A slot
// whose generation has reached the top is retired when its value is removed and
// is never handed out again, so no id, however old, can match a later value.
// Slot 0 is never used and generation 0 never issued: a default id is empty.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

// An id is a plain pair of a slot index and a generation.
template <class Id>
concept SlotId = requires(Id id) {
    { id.index } -> std::convertible_to<uint32_t>;
    { id.generation } -> std::convertible_to<uint32_t>;
    Id{uint32_t{}, uint32_t{}};
};

template <SlotId Id, class T>
class SlotTable {
public:
    static constexpr uint32_t kFirstGeneration = 1;
    static constexpr uint32_t kLastGeneration = std::numeric_limits<uint32_t>::max();

    SlotTable() = default;

    // New slots start at this generation instead of the first. Lets a test drive
    // a slot through the end of its generations in a few steps.
    static SlotTable startingAtGeneration(uint32_t generation) {
        SlotTable table;
        table.firstGeneration_ = generation == 0 ? kFirstGeneration : generation;
        return table;
    }

    Id add(T value) {
        uint32_t index;
        if (!freeList_.empty()) {
            index = freeList_.back();
            freeList_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Slot{std::nullopt, firstGeneration_});
        }
        slots_[index].value.emplace(std::move(value));
        ++live_;
        return Id{index, slots_[index].generation};
    }

    // False, and no change, for an empty or stale id.
    bool remove(Id id) {
        if (!get(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value.reset();
        --live_;
        if (slot.generation == kLastGeneration) {
            ++retired_; // one more generation would wrap: the slot stays empty for good
            return true;
        }
        ++slot.generation;
        freeList_.push_back(id.index);
        return true;
    }

    T* get(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
    }
    const T* get(Id id) const { return const_cast<SlotTable*>(this)->get(id); }

    // Values held right now.
    size_t size() const { return live_; }
    // Slots that ran out of generations and are never reused.
    size_t retiredCount() const { return retired_; }

    // Visits every held value in slot order.
    template <class F>
    void forEach(F&& visit) {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].value) visit(Id{i, slots_[i].generation}, *slots_[i].value);
    }
    template <class F>
    void forEach(F&& visit) const {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].value) visit(Id{i, slots_[i].generation}, std::as_const(*slots_[i].value));
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = kFirstGeneration;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1); // slot 0 stays empty
    std::vector<uint32_t> freeList_;
    size_t live_ = 0;
    size_t retired_ = 0;
    uint32_t firstGeneration_ = kFirstGeneration;
};

} // namespace eng
