#pragma once
// Gives each finger on the screen a small touch id of its own while it is down:
// the first finger is 0 (the pointer), the others take the lowest id free. An id
// is free again once its finger is lifted, so ids stay small and never collide.
#include <map>
#include <optional>

namespace eng {

class FingerIds {
public:
    // The id of a finger that has just touched down (its device id is new).
    int press(long long deviceFinger);
    // The id of a finger that is down; none for a finger we never saw go down.
    std::optional<int> find(long long deviceFinger) const;
    // The id the lifted finger had; none for a finger we never saw go down.
    std::optional<int> release(long long deviceFinger);

private:
    std::map<long long, int> ids_;
};

} // namespace eng
