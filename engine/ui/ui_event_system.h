#pragma once
// Turns the frame's pointer presses, moves and releases, one by one in the order
// they came, into UI events (see pointer_handlers.h for the order). Runs in the
// scene's input phase, before physics and frame callbacks. What is under the
// pointer: shown UI elements front to back first (skipping subtrees whose canvas
// group lets hits through, and graphics that are not hit targets), then the
// world picker (scene objects with colliders, through the main camera), which
// the application supplies.
#include <functional>

#include "engine/core/scene.h"
#include "engine/ui/pointer_event.h"

namespace eng {

class UiEventSystem final : public SceneSystem {
public:
    using WorldPicker = std::function<SceneObject*(Vec2 screenPixel)>;

    // Canvas units the pointer must travel while pressed before a drag begins.
    float dragThreshold = 10.0f;

    void setWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
    // The drawable size, given to every canvas before each frame's events.
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

    void processInput(Scene& scene) override;

    // What a pointer at that pixel would hit now.
    SceneObject* pick(const Scene& scene, Vec2 pixel) const;
    // Whether a UI element (not the world) is under that pixel.
    bool isOverUi(const Scene& scene, Vec2 pixel) const;

    // Lets go of a press in progress as if the pointer had been lifted nowhere:
    // the pressed object gets its pointer up and a drag its end drag, but nothing
    // is clicked or dropped on. The rest of that press is ignored. For a screen
    // that takes over the input (a pause) while a finger is down.
    void cancelPress();

    bool pressActive() const { return active_; }
    bool dragging() const { return active_ && event_.dragging; }

private:
    void press(Scene& scene, Vec2 pixel);
    void move(Scene& scene, Vec2 pixel);
    void release(Scene& scene, Vec2 pixel);
    float thresholdPixels(const Scene& scene) const;
    SceneObject* pickUi(const Scene& scene, Vec2 pixel) const;

    WorldPicker worldPicker_;
    Vec2 screenSize_{0.0f};
    bool active_ = false;
    PointerEvent event_;
    Vec2 lastPosition_{0.0f};
    Ref<SceneObject> clickTarget_;
};

} // namespace eng
