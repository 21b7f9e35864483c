#pragma once
// The touches on the screen now, read from the input of a reader's scene. A
// reader (the runtime clipper) binds itself; the binding is a reference to the
// reader, so once the reader or its whole scene is gone nothing is read any more.
#include <vector>

#include "engine/core/input_state.h"
#include "engine/core/scene_object.h"

namespace game {

class TouchUtility {
public:
    static bool Enabled;
    // Touches come from the scene of the most recently bound reader still alive.
    static void Bind(eng::Component& reader);
    static void Unbind(eng::Component& reader);
    static int TouchCount();
    static eng::Touch GetTouch(int index);
    // This frame's presses, moves and releases in the order they came.
    static const std::vector<eng::Touch>& TouchEvents();

private:
    static const eng::InputState* input();
    static std::vector<eng::Ref<eng::Component>> readers_;
};

} // namespace game
