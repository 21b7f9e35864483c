/*
 * Spawns a row of bodies once at start and recycles them for as long as the scene runs. onStart
 * and onFrame both place a body through drop, and spawned_ links the two by remembering what was
 * created.
 */
#include "app/sandbox/BodySpawner.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/rigid_body_2d.h"

namespace sandbox {

namespace {
// Each body is a physics object spawned at start; thousands would stall the first frame.
constexpr int kMostBodies = 1000;
} // namespace

void BodySpawner::describe(eng::FieldVisitor& v) {
    v("bodies", bodies);
    v("count", count, 0, kMostBodies);
    v("spawnHeight", spawnHeight);
    v("halfWidth", halfWidth);
    v("killBelow", killBelow);
}

void BodySpawner::drop(eng::SceneObject* body, int index) {
    // Centres each body in its own slot: with count 6 and halfWidth 2.5, index 0 lands at -2.08
    // and index 5 at 2.08, before the random shift.
    float x = -halfWidth + 2.0f * halfWidth * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    body->setPosition(eng::Vec3(x + eng::rng().range(-0.2f, 0.2f), spawnHeight + 0.6f * (index % 2), 0.0f));
    body->setEulerAngles(eng::Vec3(0, 0, eng::rng().range(-30.0f, 30.0f)));
    if (auto* rb = body->getComponent<eng::RigidBody2D>()) {
        // Without this a recycled body would keep the speed of its fall.
        rb->setVelocity(eng::Vec2(0.0f));
        rb->setAngularVelocity(0.0f);
    }
}

void BodySpawner::onStart() {
    // Also keeps the modulo below from dividing by zero.
    if (bodies.empty()) return;
    for (int i = 0; i < count; ++i) {
        const eng::TemplateRef& t = bodies[static_cast<size_t>(i) % bodies.size()];
        if (!t) continue;
        eng::SceneObject* body = scene().spawn(*t, nullptr, eng::Vec3(0.0f));
        if (!body) continue;
        drop(body, i);
        spawned_.emplace_back(body);
    }
}

void BodySpawner::onFrame() {
    for (size_t i = 0; i < spawned_.size(); ++i)
        if (eng::SceneObject* body = spawned_[i].get(); body && body->position().y < killBelow)
            drop(body, static_cast<int>(i));
}

} // namespace sandbox
