/*
 * Maps device finger ids to small touch ids in one map: press adds an entry, release removes it,
 * and find only looks.
 */
#include "engine/platform/finger_ids.h"

namespace eng {

int FingerIds::press(long long deviceFinger) {
    if (auto known = find(deviceFinger)) return *known; // a second press without a release
    auto taken = [this](int candidate) {
        for (auto& [device, ours] : ids_)
            if (ours == candidate) return true;
        return false;
    };
    // Counts up from 0 to the first gap: with 0 and 2 in use the loop stops at 1.
    int id = 0;
    while (taken(id)) ++id;
    ids_[deviceFinger] = id;
    return id;
}

std::optional<int> FingerIds::find(long long deviceFinger) const {
    auto it = ids_.find(deviceFinger);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> FingerIds::release(long long deviceFinger) {
    auto it = ids_.find(deviceFinger);
    if (it == ids_.end()) return std::nullopt;
    int id = it->second;
    ids_.erase(it);
    return id;
}

} // namespace eng
