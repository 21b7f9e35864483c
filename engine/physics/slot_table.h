#pragma once
// Storage behind generation-checked handles: values live in slots that are
// reused after removal, and every removal moves the slot's generation on so
// handles to the old value stop resolving.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

template <class Id, class T>
class SlotTable {
public:
    Id add(T value) {
        uint32_t index;
        if (!freeList_.empty()) {
            index = freeList_.back();
            freeList_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].value.emplace(std::move(value));
        ++live_;
        return Id{index, slots_[index].generation};
    }

    bool remove(Id id) {
        if (!get(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value.reset();
        ++slot.generation;
        freeList_.push_back(id.index);
        --live_;
        return true;
    }

    T* get(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
    }
    const T* get(Id id) const { return const_cast<SlotTable*>(this)->get(id); }

    size_t size() const { return live_; }

    template <class F>
    void forEach(F&& visit) const {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].value) visit(Id{i, slots_[i].generation}, *slots_[i].value);
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1); // slot 0 stays empty
    std::vector<uint32_t> freeList_;
    size_t live_ = 0;
};

} // namespace eng
