#pragma once
// A component: one behaviour on a scene object. Override the callbacks you need.
//   onCreate        once, when its object is first shown (at a load: before any onStart)
//   onEnable        every time it becomes active (created, enabled and shown)
//   onStart         once, before its first onFrame or onPhysicsStep
//   onPhysicsStep   every fixed physics step, before the simulation
//   onFrame         every frame
//   onDisable       when it stops being active
//   onDestroy       when it is destroyed (only if it was created)
//   onQuit when the game quits
// Physics callbacks come after each simulation step, with the other object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace eng {

class SceneObject;
class Scene;
struct GameTime;

struct Collision {
    SceneObject* other = nullptr;
    Component* otherCollider = nullptr;
    Vec2 point{0.0f};
    Vec2 normal{0.0f};
    const std::string& otherTag() const;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    const GameTime& time() const;
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }
    bool isBeingDestroyed() const { return destroyRequested_; }

    // Scene-data fields and bindable handlers.
    virtual void describe(FieldVisitor&) {}

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The defaults do nothing and tell the scene so, which then stops calling them
    // (most components have no per-step work, and a scene holds thousands).
    virtual void onPhysicsStep();
    virtual void onFrame();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}

    virtual void onTriggerEnter(const Collision&) {}
    virtual void onTriggerExit(const Collision&) {}
    virtual void onCollisionBegin(const Collision&) {}
    virtual void onCollisionContinue(const Collision&) {}
    virtual void onCollisionEnd(const Collision&) {}

    // Timed sequences owned by this component.
    void startSequence(Sequence sequence);
    void stopAllSequences() { sequences_.clear(); }
    size_t runningSequences() const { return sequences_.size(); }

    // A handler named in describe(), or an empty slot.
    HandlerSlot findHandler(const std::string& name);

private:
    friend class Scene;
    friend class SceneObject;
    friend class ComponentRegistry;
    void beginWait(Sequence& sequence);
    bool runSequences(); // true while any remain

    SceneObject* object_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeNotified_ = false; // onEnable delivered, onDisable not yet
    bool destroyRequested_ = false;
    bool inStartQueue_ = false;
    std::vector<Sequence> sequences_;
    // Where the scene keeps it: its list of components and each kind index it is in.
    struct KindSlot {
        uint32_t kind;
        uint32_t index;
    };
    size_t sceneSlot_ = 0;
    std::vector<KindSlot> kindSlots_;
};

} // namespace eng
