#pragma once
// The sandbox's little HUD: pays for every carve, keeps the finger from carving
// under the HUD, sizes the cutters with a slider, steers a ball with the
// joystick, and a gem that can be dragged into a chest.
#include <vector>

#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/ui/joystick.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/terrain/RuntimeCircleClipper.h"

namespace sandbox {

// Pays for every cut the finger makes, with the digging sound.
class CarvePayout : public eng::Component {
public:
    std::vector<eng::Ref<game::RuntimeCircleClipper>> cutters;
    eng::Ref<game::MoneyScript> money;
    eng::Ref<game::AudioManager> audio;
    eng::Ref<eng::ParticleEffect> dust; // bursts where the finger digs
    int amountPerCut = 5;

    void describe(eng::FieldVisitor& v) override;
    void onFrame() override;

private:
    long paidCuts_ = 0;
    double lastSound_ = -1.0;
};

// A press that begins on the HUD does not carve the ground under it. Put this
// before the cutters in the scene: its frame runs first.
class CarveGate : public eng::Component {
public:
    std::vector<eng::Ref<game::RuntimeCircleClipper>> cutters;
    void describe(eng::FieldVisitor& v) override;
    void onFrame() override;

private:
    bool blocked_ = false;
};

// The slider sets the cutters' diameter.
class DrillSizeSlider : public eng::Component {
public:
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Label> valueLabel;
    std::vector<eng::Ref<game::RuntimeCircleClipper>> cutters;
    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

private:
    void apply(float diameter);
};

// The joystick pushes a body around.
class JoystickSteer : public eng::Component {
public:
    eng::Ref<eng::Joystick> joystick;
    eng::Ref<eng::RigidBody2D> body;
    float acceleration = 18.0f;
    float maxSpeed = 5.0f;
    void describe(eng::FieldVisitor& v) override;
    void onPhysicsStep() override;
};

// A gem icon that follows the finger and goes home unless a chest takes it.
class DraggableGem : public eng::Component,
                     public eng::PointerDownListener,
                     public eng::BeginDragListener,
                     public eng::DragListener,
                     public eng::EndDragListener {
public:
    void onCreate() override;
    void onPointerDown(const eng::PointerEvent&) override {}
    void onBeginDrag(const eng::PointerEvent& event) override;
    void onDrag(const eng::PointerEvent& event) override;
    void onEndDrag(const eng::PointerEvent& event) override;
    bool dragging() const { return dragging_; }

private:
    eng::Vec2 home_{0.0f};
    bool dragging_ = false;
};

// Takes gems dropped on it: counts them and pays.
class GemChest : public eng::Component, public eng::DropListener {
public:
    eng::Ref<eng::Label> countLabel;
    eng::Ref<game::MoneyScript> money;
    eng::Ref<game::AudioManager> audio;
    int reward = 100;
    int gems = 0;
    void describe(eng::FieldVisitor& v) override;
    void onDrop(const eng::PointerEvent& event) override;
};

} // namespace sandbox
