/*
 * Answers touch queries from the scene input of the newest living reader. The list of readers is
 * static and shared by all callers; with no living reader the queries report no touches.
 */
#include "game/terrain/TouchUtility.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace game {

bool TouchUtility::Enabled = true;
std::vector<eng::Ref<eng::Component>> TouchUtility::readers_;

void TouchUtility::Bind(eng::Component& reader) {
    // Removing the reader first keeps it in the list once and moves it to the end: with A and B
    // bound, binding A again gives B, A.
    Unbind(reader);
    readers_.emplace_back(&reader);
}

void TouchUtility::Unbind(eng::Component& reader) {
    // Drops the reader and every binding whose reader is already gone.
    readers_.erase(std::remove_if(readers_.begin(), readers_.end(),
                                  [&reader](const eng::Ref<eng::Component>& r) { return !r || r == &reader; }),
                   readers_.end());
}

const eng::InputState* TouchUtility::input() {
    // The newest binding is last, so the search runs backwards; dead readers are passed over and
    // an older living one takes over.
    for (auto it = readers_.rbegin(); it != readers_.rend(); ++it)
        if (eng::Component* reader = it->get()) return &reader->scene().input();
    return nullptr;
}

int TouchUtility::TouchCount() {
    const eng::InputState* in = input();
    return in ? in->touchCount() : 0;
}

eng::Touch TouchUtility::GetTouch(int index) {
    const eng::InputState* in = input();
    if (!in || index < 0 || index >= in->touchCount()) return {};
    return in->touch(index);
}

const std::vector<eng::Touch>& TouchUtility::TouchEvents() {
    // The list is returned by reference, so the empty one must outlive the call.
    static const std::vector<eng::Touch> none;
    const eng::InputState* in = input();
    return in ? in->touchEvents() : none;
}

} // namespace game
