#include "engine/physics_scene/physics_system.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/rigid_body_2d.h"

namespace eng {

namespace {
float zAngleOf(Quat q) { return glm::eulerAngles(q).z; }
} // namespace

PhysicsSystem::PhysicsSystem(Vec2 gravity) : world_(gravity) {
    world_.setContactHandler([this](const ContactEvent& e) { pending_.push_back(e); });
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* physicsOf(const Component& component) { return component.scene().system<PhysicsSystem>(); }

BodyId PhysicsSystem::bodyFor(SceneObject& object, RigidBody2D** owner) {
    if (RigidBody2D* rb = object.getComponentInParent<RigidBody2D>(); rb && rb->isActiveAndEnabled()) {
        if (rb->id().isNull()) rb->createBody();
        *owner = rb;
        return rb->id();
    }
    *owner = nullptr;
    for (auto& s : statics_)
        if (s.object.get() == &object) return s.body;
    BodyDef def;
    def.type = BodyType::Static;
    Vec3 p = object.position();
    Quat r = object.rotation();
    def.position = Vec2(p);
    def.angle = zAngleOf(r);
    def.userData = pack(object.handle());
    BodyId body = world_.createBody(def);
    statics_.push_back({Ref<SceneObject>(&object), body, p, r});
    return body;
}

void PhysicsSystem::releaseStaticBody(SceneObject& object) {
    for (auto it = statics_.begin(); it != statics_.end(); ++it) {
        if (it->object.get() != &object) continue;
        if (world_.shapesOf(it->body).empty()) {
            world_.destroyBody(it->body);
            statics_.erase(it);
        }
        return;
    }
}

void PhysicsSystem::objectDestroyed(SceneObject& object) {
    for (auto it = statics_.begin(); it != statics_.end(); ++it) {
        if (it->object.get() == &object) {
            world_.destroyBody(it->body);
            statics_.erase(it);
            return;
        }
    }
}

void PhysicsSystem::addBody(RigidBody2D* body) {
    if (std::find(bodies_.begin(), bodies_.end(), Ref<RigidBody2D>(body)) == bodies_.end()) bodies_.emplace_back(body);
}

void PhysicsSystem::removeBody(RigidBody2D* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), Ref<RigidBody2D>(body)), bodies_.end());
}

void PhysicsSystem::syncStaticBodies() {
    for (size_t i = 0; i < statics_.size();) {
        SceneObject* o = statics_[i].object.get();
        if (!o) {
            world_.destroyBody(statics_[i].body);
            statics_.erase(statics_.begin() + static_cast<long>(i));
            continue;
        }
        Vec3 p = o->position();
        Quat r = o->rotation();
        if (p != statics_[i].position || r != statics_[i].rotation) {
            world_.setTransform(statics_[i].body, Vec2(p), zAngleOf(r));
            statics_[i].position = p;
            statics_[i].rotation = r;
        }
        ++i;
    }
}

void PhysicsSystem::physicsStep(Scene& scene, float dt) {
    syncStaticBodies();
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](auto& r) { return !r; }), bodies_.end());
    for (auto& b : bodies_)
        if (b->isActiveAndEnabled()) b->pullPose();
    pending_.clear();
    world_.step(dt);
    for (auto& b : bodies_)
        if (b && b->isActiveAndEnabled()) b->pushPose();
    auto events = std::move(pending_);
    pending_.clear();
    for (const ContactEvent& e : events) deliver(scene, e);
}

void PhysicsSystem::deliver(Scene&, const ContactEvent& event) {
    auto* self = static_cast<Collider2D*>(handles::resolve(unpack(event.self.shapeUserData)));
    if (!self || self->isBeingDestroyed()) return;
    auto* otherCollider =
        event.otherDestroyed ? nullptr : static_cast<Collider2D*>(handles::resolve(unpack(event.other.shapeUserData)));
    Collision collision;
    collision.otherCollider = otherCollider;
    collision.other = otherCollider ? &otherCollider->object() : nullptr;
    if (!collision.other && event.type != ContactEventType::CollisionEnd && event.type != ContactEventType::TriggerExit)
        return;

    // The collider's own object, and the rigid body's object when that is another one.
    SceneObject* targets[2] = {&self->object(), nullptr};
    if (auto* rb = self->object().getComponentInParent<RigidBody2D>(); rb && &rb->object() != targets[0])
        targets[1] = &rb->object();
    for (SceneObject* target : targets) {
        if (!target) continue;
        auto& components = target->components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->isActiveAndEnabled()) continue;
            switch (event.type) {
                case ContactEventType::CollisionBegin:
                    c->onCollisionBegin(collision);
                    break;
                case ContactEventType::CollisionContinue:
                    c->onCollisionContinue(collision);
                    break;
                case ContactEventType::CollisionEnd:
                    c->onCollisionEnd(collision);
                    break;
                case ContactEventType::TriggerEnter:
                    c->onTriggerEnter(collision);
                    break;
                case ContactEventType::TriggerExit:
                    c->onTriggerExit(collision);
                    break;
            }
        }
    }
}

SceneObject* PhysicsSystem::pickAt(Vec2 worldPoint) const {
    for (ShapeId shape : world_.queryPoint(worldPoint)) {
        auto* c = static_cast<Collider2D*>(handles::resolve(unpack(world_.userData(shape))));
        if (c && !c->isBeingDestroyed()) return &c->object();
    }
    return nullptr;
}

} // namespace eng
