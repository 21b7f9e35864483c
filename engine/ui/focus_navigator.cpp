#include "engine/ui/focus_navigator.h"

#include "engine/ui/button.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_layout.h"

namespace eng {

namespace {

constexpr Key kPressKeys[] = {Key::Enter, Key::KeypadEnter, Key::Space};
constexpr PadButton kPressPad = PadButton::A;

struct Move {
    Key key;
    PadButton pad;
    Vec2 direction; // screen, y down
};
constexpr Move kMoves[] = {{Key::Up, PadButton::DpadUp, {0.0f, -1.0f}},
                           {Key::Down, PadButton::DpadDown, {0.0f, 1.0f}},
                           {Key::Left, PadButton::DpadLeft, {-1.0f, 0.0f}},
                           {Key::Right, PadButton::DpadRight, {1.0f, 0.0f}}};

bool takeKey(InputState& input, Key key) {
    if (!input.keyPressed(key)) return false;
    input.claimKey(key);
    return true;
}

bool takePad(InputState& input, PadButton button) {
    if (!input.padPressed(button)) return false;
    input.claimPadButton(button);
    return true;
}

// What the event system hands a button's listeners for a press at its centre.
PointerEvent pressAt(SceneObject& object) {
    PointerEvent event;
    event.position = event.pressPosition = uiScreenRect(object).center();
    event.pressed.reset(&object);
    event.hit.reset(&object);
    return event;
}

// Every active listener of kind H on the object, each re-checked before its
// call since an earlier one may hide or destroy the next.
template <class H, class Call>
void deliver(SceneObject& object, Call call) {
    std::vector<Ref<Component>> takers;
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) takers.emplace_back(c.get());
    for (const Ref<Component>& ref : takers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

} // namespace

void FocusNavigator::processInput(Scene& scene) {
    InputState& input = scene.input();
    if (input.pointerPressedThisFrame)
        highlightShown_ = false;
    else if (input.keysOrPadUsed())
        highlightShown_ = true;

    FocusGroup* group = FocusGroup::leading(scene);
    Button* focused = group ? group->focused() : nullptr;
    // A press held while its panel went away, lost the lead or its button can no
    // longer take the focus comes to nothing.
    if (pressing_ && (pressingGroup_.get() != group || pressing_.get() != focused)) letGo(scene, false);
    // A panel with nothing to focus leaves every key to the game.
    if (!focused) return;

    if (takeKey(input, Key::Tab)) group->stepFocus(input.keyHeld(Key::Shift) ? -1 : 1);
    for (const Move& move : kMoves) {
        bool byKey = takeKey(input, move.key);
        bool byPad = takePad(input, move.pad);
        if (byKey || byPad) group->moveFocusToward(move.direction);
    }
    // Moving away from a held button lets it go without a click, as sliding a finger off it would.
    if (pressing_ && pressing_.get() != group->focused()) letGo(scene, false);

    for (Key key : kPressKeys)
        if (takeKey(input, key) && !pressing_) {
            source_ = Source::Key;
            sourceIndex_ = static_cast<int>(key);
            pressingGroup_.reset(group);
            pressDown(*group->focused());
        }
    if (takePad(input, kPressPad) && !pressing_) {
        source_ = Source::Pad;
        sourceIndex_ = static_cast<int>(kPressPad);
        pressingGroup_.reset(group);
        pressDown(*group->focused());
    }

    if (!pressing_) return;
    bool released = source_ == Source::Key ? input.keyReleased(static_cast<Key>(sourceIndex_))
                                           : input.padReleased(static_cast<PadButton>(sourceIndex_));
    if (released) letGo(scene, true);
}

void FocusNavigator::pressDown(Button& button) {
    pressing_.reset(&button);
    SceneObject& object = button.object();
    PointerEvent event = pressAt(object);
    deliver<PointerDownListener>(object, [&](PointerDownListener& h) { h.onPointerDown(event); });
}

void FocusNavigator::letGo(Scene& scene, bool click) {
    Button* button = pressing_.get();
    pressing_.reset();
    pressingGroup_.reset();
    source_ = Source::None;
    if (!button) return;
    SceneObject& object = button->object();
    Ref<SceneObject> target(&object);
    PointerEvent event = pressAt(object);
    deliver<PointerUpListener>(object, [&](PointerUpListener& h) { h.onPointerUp(event); });
    // The click only lands on a button that is still there and still leads.
    if (!click || !target || !object.shownInHierarchy()) return;
    FocusGroup* group = FocusGroup::leading(scene);
    if (!group || group->focused() != button) return;
    deliver<ClickListener>(object, [&](ClickListener& h) { h.onPointerClick(event); });
}

Button* FocusNavigator::highlightedButton(const Scene& scene, FocusGroup** group) const {
    if (!highlightShown_) return nullptr;
    FocusGroup* lead = FocusGroup::leading(scene);
    if (group) *group = lead;
    return lead ? lead->focused() : nullptr;
}

} // namespace eng
