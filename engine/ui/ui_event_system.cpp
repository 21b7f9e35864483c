#include "engine/ui/ui_event_system.h"

#include <glm/geometric.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_tree.h"

namespace eng {

namespace {

// Components of an object that take events of kind H, skipping inactive ones.
template <class H>
std::vector<Ref<Component>> handlersOn(const SceneObject& object) {
    std::vector<Ref<Component>> found;
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) found.emplace_back(c.get());
    return found;
}

template <class H>
bool takes(const SceneObject& object) {
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

template <class H>
SceneObject* nearestHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (takes<H>(*o)) return o;
    return nullptr;
}

SceneObject* nearestDragHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (takes<DragListener>(*o) || takes<BeginDragListener>(*o) || takes<EndDragListener>(*o)) return o;
    return nullptr;
}

// Delivers to every taker on the object; a handler may destroy or hide the next
// one, so each is re-checked just before its call.
template <class H, class Event, class Call>
void send(SceneObject* object, Event& event, Call call) {
    if (!object) return;
    for (const Ref<Component>& ref : handlersOn<H>(*object)) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c), event);
    }
}

} // namespace

void UiEventSystem::processInput(Scene& scene) {
    if (screenSize_.x > 0.0f && screenSize_.y > 0.0f)
        for (Canvas* canvas : scene.findComponents<Canvas>()) canvas->setScreenSize(screenSize_);

    // The pointer's presses, moves and releases in the order they came, so that a
    // tap within one frame, or two, each press and click like slower ones.
    const InputState& input = scene.input();
    const std::vector<Touch>& events = input.touchEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        Touch event = events[i]; // a copy: handlers may feed the input
        if (event.fingerId != 0) continue;
        switch (event.phase) {
            case TouchPhase::Began:
                if (active_) release(scene, lastPosition_); // a release we never saw
                press(scene, event.position);
                break;
            case TouchPhase::Moved:
                if (active_ && event.position != lastPosition_) move(scene, event.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (active_) release(scene, event.position);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // The pointer was let go without a release reaching us (outside the window).
    if (active_ && !input.pointerHeld) release(scene, input.pointerPosition);
}

SceneObject* UiEventSystem::pickUi(const Scene& scene, Vec2 pixel) const {
    std::vector<UiNode> nodes = collectUiNodes(scene);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->blocksHits) continue;
        for (auto& c : it->object->components()) {
            auto* graphic = dynamic_cast<UiGraphic*>(c.get());
            if (graphic && graphic->isActiveAndEnabled() && graphic->hitTest(it->rect, pixel)) return it->object;
        }
    }
    return nullptr;
}

SceneObject* UiEventSystem::pick(const Scene& scene, Vec2 pixel) const {
    if (SceneObject* ui = pickUi(scene, pixel)) return ui;
    if (!worldPicker_) return nullptr;
    SceneObject* world = worldPicker_(pixel);
    return world && world->shownInHierarchy() && !world->isBeingDestroyed() ? world : nullptr;
}

bool UiEventSystem::isOverUi(const Scene& scene, Vec2 pixel) const { return pickUi(scene, pixel) != nullptr; }

float UiEventSystem::thresholdPixels(const Scene& scene) const {
    float scale = 1.0f;
    Canvas* canvas = nullptr;
    if (SceneObject* pressed = event_.pressed.get()) canvas = Canvas::of(*pressed);
    if (!canvas) {
        std::vector<Canvas*> roots = rootCanvases(scene);
        if (!roots.empty()) canvas = roots.front();
    }
    if (canvas) scale = canvas->scaleFactor();
    return dragThreshold * scale;
}

void UiEventSystem::press(Scene& scene, Vec2 pixel) {
    SceneObject* hit = pick(scene, pixel);
    active_ = true;
    lastPosition_ = pixel;
    event_ = PointerEvent{};
    event_.position = pixel;
    event_.pressPosition = pixel;
    event_.hit.reset(hit);

    SceneObject* downTarget = nearestHandler<PointerDownListener>(hit);
    SceneObject* clickTarget = nearestHandler<ClickListener>(hit);
    clickTarget_.reset(clickTarget);
    event_.pressed.reset(downTarget ? downTarget : clickTarget);
    event_.dragged.reset(nearestDragHandler(hit));

    send<DragPrepareListener>(event_.dragged.get(), event_,
                              [](DragPrepareListener& h, PointerEvent& e) { h.onDragPrepare(e); });
    send<PointerDownListener>(downTarget, event_, [](PointerDownListener& h, PointerEvent& e) { h.onPointerDown(e); });
}

void UiEventSystem::move(Scene& scene, Vec2 pixel) {
    event_.delta = pixel - lastPosition_;
    event_.position = pixel;
    lastPosition_ = pixel;
    event_.hit.reset(pick(scene, pixel));

    SceneObject* dragger = event_.dragged.get();
    if (!event_.dragging) {
        if (!dragger) return;
        float travelled = glm::length(pixel - event_.pressPosition);
        bool started = event_.useDragThreshold ? travelled > thresholdPixels(scene) : travelled > 0.0f;
        if (!started) return;
        event_.dragging = true;
        send<BeginDragListener>(dragger, event_, [](BeginDragListener& h, PointerEvent& e) { h.onBeginDrag(e); });
        // The movement is reported once: the drag right after begin drag has moved no further.
        event_.delta = Vec2(0.0f);
    }
    send<DragListener>(event_.dragged.get(), event_, [](DragListener& h, PointerEvent& e) { h.onDrag(e); });
}

void UiEventSystem::cancelPress() {
    if (!active_) return;
    PointerEvent event = event_;
    event.hit.reset();
    active_ = false;
    event_ = PointerEvent{};
    clickTarget_.reset();
    send<PointerUpListener>(event.pressed.get(), event,
                            [](PointerUpListener& h, PointerEvent& e) { h.onPointerUp(e); });
    if (event.dragging)
        send<EndDragListener>(event.dragged.get(), event, [](EndDragListener& h, PointerEvent& e) { h.onEndDrag(e); });
}

void UiEventSystem::release(Scene& scene, Vec2 pixel) {
    event_.delta = pixel - lastPosition_;
    event_.position = pixel;
    lastPosition_ = pixel;
    SceneObject* hit = pick(scene, pixel);
    event_.hit.reset(hit);
    // Handlers may start a new press state (a modal opening); work on a copy.
    PointerEvent event = event_;
    Ref<SceneObject> clickTarget = clickTarget_;
    active_ = false;
    event_ = PointerEvent{};
    clickTarget_.reset();

    send<PointerUpListener>(event.pressed.get(), event,
                            [](PointerUpListener& h, PointerEvent& e) { h.onPointerUp(e); });
    if (!event.dragging) {
        SceneObject* clicked = clickTarget.get();
        if (clicked && nearestHandler<ClickListener>(event.hit.get()) == clicked)
            send<ClickListener>(clicked, event, [](ClickListener& h, PointerEvent& e) { h.onPointerClick(e); });
        return;
    }
    // The drop lands first, so the receiver can read the dragged object's state
    // before the drag source clears it in its end drag.
    send<DropListener>(nearestHandler<DropListener>(event.hit.get()), event,
                       [](DropListener& h, PointerEvent& e) { h.onDrop(e); });
    send<EndDragListener>(event.dragged.get(), event, [](EndDragListener& h, PointerEvent& e) { h.onEndDrag(e); });
}

} // namespace eng
