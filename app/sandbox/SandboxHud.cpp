/*
 * Connects the sandbox's HUD to the carving tools, the money and the physics. Payout and gate work
 * by polling every frame, the slider through a listener, the joystick on physics steps, and the
 * gem and chest through pointer events. The cutters are shared: the gate switches them on and off,
 * the slider sizes them, and the payout reads their cut counts.
 */
#include "app/sandbox/SandboxHud.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_event_system.h"

namespace sandbox {

void CarvePayout::describe(eng::FieldVisitor& v) {
    v("cutters", cutters);
    v("money", money);
    v("audio", audio);
    v("dust", dust);
    v("amountPerCut", amountPerCut);
}

void CarvePayout::onFrame() {
    long cuts = 0;
    for (auto& c : cutters)
        if (c) cuts += c->cuts();
    // Both cutters see every stroke; count a stroke once.
    cuts /= std::max<long>(1, static_cast<long>(cutters.size()));
    if (cuts <= paidCuts_) return;
    if (money) money->getMoreMoney(static_cast<int>(cuts - paidCuts_) * amountPerCut, false);
    paidCuts_ = cuts;
    if (dust && !cutters.empty() && cutters[0] && cutters[0]->terrain) {
        eng::Vec2 at = cutters[0]->currentTouchPoint + cutters[0]->terrain->GetPositionOffset();
        dust->object().setPosition(eng::Vec3(at, -0.2f));
        dust->play();
    }
    double now = time().realSeconds;
    // Limits the sound to one start per 0.12 s while the money is still paid for every cut.
    // lastSound_ begins at -1, so the first cut is heard at once.
    if (audio && now - lastSound_ > 0.12) {
        audio->Play(eng::rng().range(0, 2) == 0 ? "DrillAreia1" : "DrillAreia2");
        lastSound_ = now;
    }
}

void CarveGate::describe(eng::FieldVisitor& v) { v("cutters", cutters); }

void CarveGate::onFrame() {
    const eng::InputState& input = scene().input();
    // Decided only at the moment of the press, so a finger that slides off the HUD stays blocked
    // until it lifts.
    if (input.pointerPressedThisFrame)
        if (auto* ui = scene().system<eng::UiEventSystem>()) blocked_ = ui->isOverUi(scene(), input.pointerPosition);
    for (auto& c : cutters)
        if (c) c->setEnabled(!blocked_);
    // Cleared after the cutters were set, so they stay off through the frame of the release and
    // come back on the next.
    if (!input.pointerHeld && !input.pointerPressedThisFrame) blocked_ = false;
}

void DrillSizeSlider::describe(eng::FieldVisitor& v) {
    v("slider", slider);
    v("valueLabel", valueLabel);
    v("cutters", cutters);
}

void DrillSizeSlider::apply(float diameter) {
    for (auto& c : cutters) {
        if (!c) continue;
        c->diameter = diameter;
        // Both fields are written so that they stay in step: a diameter of 1.5 gives a radius of
        // 0.75.
        c->radius = diameter * 0.5f;
    }
    if (valueLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f m", diameter);
        valueLabel->text = text;
    }
}

void DrillSizeSlider::onStart() {
    if (!slider) return;
    if (!cutters.empty() && cutters[0]) slider->setValueWithoutNotify(cutters[0]->diameter);
    // Reads the value back from the slider, so the label and all cutters start from what it holds,
    // even when there is no first cutter to copy.
    apply(slider->value());
    eng::Ref<DrillSizeSlider> self(this);
    slider->addListener([self](float value) {
        if (self) self->apply(value);
    });
}

void JoystickSteer::describe(eng::FieldVisitor& v) {
    v("joystick", joystick);
    v("body", body);
    v("acceleration", acceleration);
    v("maxSpeed", maxSpeed);
}

void JoystickSteer::onPhysicsStep() {
    if (!joystick || !body) return;
    eng::Vec2 dir = joystick->direction();
    // A centred stick leaves the velocity alone, so the body coasts instead of braking.
    if (dir == eng::Vec2(0.0f)) return;
    eng::Vec2 v = body->velocity() + dir * acceleration * time().step;
    // Caps the speed but keeps the direction: with a limit of 5, (6, 8) becomes (3, 4).
    if (glm::length(v) > maxSpeed) v = glm::normalize(v) * maxSpeed;
    body->setVelocity(v);
    body->wakeUp();
}

void DraggableGem::onCreate() {
    // Taken before any drag moves the icon; onEndDrag puts this offset back.
    if (auto* layout = object().getComponent<eng::RectLayout>()) home_ = layout->offset;
}

void DraggableGem::onBeginDrag(const eng::PointerEvent& event) {
    dragging_ = true;
    // Let the drop reach whatever is under the gem.
    if (auto* group = object().getComponent<eng::CanvasGroup>()) group->takesPointerHits = false;
    if (auto* layout = object().getComponent<eng::RectLayout>()) layout->setScreenPosition(event.position);
}

void DraggableGem::onDrag(const eng::PointerEvent& event) {
    if (auto* layout = object().getComponent<eng::RectLayout>()) layout->setScreenPosition(event.position);
}

void DraggableGem::onEndDrag(const eng::PointerEvent&) {
    dragging_ = false;
    if (auto* group = object().getComponent<eng::CanvasGroup>()) group->takesPointerHits = true;
    // The gem goes back whether or not a chest took it, so it can be dragged again.
    if (auto* layout = object().getComponent<eng::RectLayout>()) layout->offset = home_;
}

void GemChest::describe(eng::FieldVisitor& v) {
    v("countLabel", countLabel);
    v("money", money);
    v("audio", audio);
    v("reward", reward);
}

void GemChest::onDrop(const eng::PointerEvent& event) {
    eng::SceneObject* dragged = event.draggedObject();
    // Other draggable things may be dropped here too; only those with a DraggableGem count.
    if (!dragged || !dragged->getComponent<DraggableGem>()) return;
    ++gems;
    if (countLabel) countLabel->text = std::to_string(gems);
    if (money) money->getMoreMoney(reward, false);
    if (audio) audio->Play("DiamondCollect");
}

} // namespace sandbox
