/*
 * Records the contact events of a physics world and builds simple box bodies for tests. A recorder
 * installs itself as the world's contact handler when constructed, and from then on time should
 * advance through its step functions, which number the steps before running them. Events pile up
 * in a public list that tests filter by side or type and may clear between phases.
 */
#pragma once
// Shared scaffolding for the physics tests: a recorder that keeps every
// contact event with the step it arrived in.
#include <algorithm>
#include <vector>

#include "engine/physics/physics_world.h"

namespace eng::test {

struct RecordedEvent {
    int step = 0;
    ContactEvent event;
};

class EventRecorder {
public:
    // The handler captures this, so the recorder must stay at the same address for as long as the
    // world can deliver events; a copy would not receive any.
    explicit EventRecorder(PhysicsWorld& world) : world_(world) {
        world_.setContactHandler([this](const ContactEvent& event) { events.push_back({step_, event}); });
    }

    void step(float dt = 1.0f / 60.0f) {
        // Counts up before stepping, so events from the first step carry 1, and 0 means before any
        // step.
        ++step_;
        world_.step(dt);
    }
    void steps(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) step(dt);
    }
    int currentStep() const { return step_; }

    // Events addressed to `self`, optionally only those naming `other`.
    std::vector<RecordedEvent> to(ShapeId self, ShapeId other = {}) const {
        std::vector<RecordedEvent> out;
        for (const RecordedEvent& e : events)
            if (e.event.self.shape == self && (other.isNull() || e.event.other.shape == other)) out.push_back(e);
        return out;
    }
    int count(ContactEventType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [type](const RecordedEvent& e) { return e.event.type == type; }));
    }

    std::vector<RecordedEvent> events;

private:
    PhysicsWorld& world_;
    int step_ = 0;
};

// The caller may pass a pointer to receive the new shape's id; null leaves it out, and shapesOf
// can still find it.
inline BodyId makeStaticBox(PhysicsWorld& world, Vec2 position, Vec2 halfSize, ShapeId* shape = nullptr) {
    const BodyId body = world.createBody({.type = BodyType::Static, .position = position});
    const ShapeId id = world.addBox(body, halfSize);
    if (shape) *shape = id;
    return body;
}

inline BodyId makeDynamicBox(PhysicsWorld& world, Vec2 position, Vec2 halfSize, ShapeId* shape = nullptr) {
    const BodyId body = world.createBody({.type = BodyType::Dynamic, .position = position});
    const ShapeId id = world.addBox(body, halfSize);
    if (shape) *shape = id;
    return body;
}

} // namespace eng::test
