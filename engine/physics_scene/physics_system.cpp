/*
 * Runs the physics world in step with the scene. Each step goes one way and back: moved objects
 * are copied into their bodies, the world simulates, body poses return to the objects, and the
 * contacts queued meanwhile are handed to components. Colliders without an active rigid body share
 * one static body per object, kept in statics_ and found through staticByObject_; the two must
 * change together. Objects and colliders are referred to by handle or Ref, so ones that have gone
 * are noticed rather than followed.
 */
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
    // Contacts are only queued here, and physicsStep delivers them once poses are written back.
    // The handler captures this, so the system must stay at one address.
    world_.setContactHandler([this](const ContactEvent& e) { pending_.push_back(e); });
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* physicsOf(const Component& component) { return component.scene().system<PhysicsSystem>(); }

BodyId PhysicsSystem::bodyFor(SceneObject& object, RigidBody2D** owner) {
    // Only the nearest rigid body is considered. If that one is inactive, the object gets a static
    // body instead of joining a rigid body further up.
    if (RigidBody2D* rb = object.getComponentInParent<RigidBody2D>(); rb && rb->isActiveAndEnabled()) {
        // A collider can be enabled before its rigid body, so the body is made on demand;
        // RigidBody2D::createBody does nothing when called again later.
        if (rb->id().isNull()) rb->createBody();
        *owner = rb;
        return rb->id();
    }
    *owner = nullptr;
    if (auto it = staticByObject_.find(pack(object.handle())); it != staticByObject_.end())
        return statics_[it->second].body;
    BodyDef def;
    def.type = BodyType::Static;
    Vec3 p = object.position();
    Quat r = object.rotation();
    def.position = Vec2(p);
    def.angle = zAngleOf(r);
    def.userData = pack(object.handle());
    BodyId body = world_.createBody(def);
    // The size before push_back is the index the new entry is about to get.
    staticByObject_[pack(object.handle())] = statics_.size();
    // The pose and version are recorded as already read, so the next step does not read the object
    // again unless it moves.
    statics_.push_back({Ref<SceneObject>(&object), body, p, r, object.worldPoseVersion()});
    return body;
}

void PhysicsSystem::removeStatic(size_t index) {
    // Order does not matter here: the last one fills the gap.
    staticByObject_.erase(pack(statics_[index].object.handle()));
    // Removing entry 1 of A, B, C moves C into place 1, so C's map entry must change from 2 to 1.
    // The last entry needs no move.
    if (index + 1 != statics_.size()) {
        statics_[index] = std::move(statics_.back());
        staticByObject_[pack(statics_[index].object.handle())] = index;
    }
    statics_.pop_back();
}

void PhysicsSystem::releaseStaticBody(SceneObject& object) {
    auto it = staticByObject_.find(pack(object.handle()));
    if (it == staticByObject_.end()) return;
    size_t index = it->second;
    // Several colliders on one object share this body, so it stays until the last shape is gone.
    if (!world_.shapesOf(statics_[index].body).empty()) return;
    world_.destroyBody(statics_[index].body);
    removeStatic(index);
}

// Unlike releaseStaticBody, this does not wait for the shapes to go: the object itself is leaving,
// so its body goes too.
void PhysicsSystem::objectDestroyed(SceneObject& object) {
    auto it = staticByObject_.find(pack(object.handle()));
    if (it == staticByObject_.end()) return;
    size_t index = it->second;
    world_.destroyBody(statics_[index].body);
    removeStatic(index);
}

void PhysicsSystem::addBody(RigidBody2D* body) {
    // A rigid body registers once, when it makes its body.
    bodies_.emplace_back(body);
}

void PhysicsSystem::removeBody(RigidBody2D*) {
    // Called from its onDestroy; it is freed before the next step, which then
    // drops every reference that reads as gone in one pass.
    pruneBodies_ = true;
}

void PhysicsSystem::syncStaticBodies() {
    for (size_t i = 0; i < statics_.size();) {
        StaticBody& s = statics_[i];
        SceneObject* o = s.object.get();
        if (!o) {
            world_.destroyBody(s.body);
            removeStatic(i); // the last one moved into i: look at i again
            continue;
        }
        ++i;
        uint64_t version = o->worldPoseVersion();
        // Comparing versions is cheap; the pose is worked out only for objects whose version has
        // changed.
        if (version == s.poseVersion) continue;
        s.poseVersion = version;
        ++staticPoseReads_;
        Vec3 p = o->position();
        Quat r = o->rotation();
        // The version can change while the position and rotation end up the same, and then the
        // body is left alone.
        if (p != s.position || r != s.rotation) {
            world_.setTransform(s.body, Vec2(p), zAngleOf(r));
            s.position = p;
            s.rotation = r;
        }
    }
}

void PhysicsSystem::physicsStep(Scene& scene, float dt) {
    syncStaticBodies();
    // Pruning comes before the loops below, which still check each reference because one may be
    // gone or inactive.
    if (pruneBodies_) {
        std::erase_if(bodies_, [](const Ref<RigidBody2D>& r) { return !r; });
        pruneBodies_ = false;
    }
    for (auto& r : bodies_)
        if (RigidBody2D* b = r.get(); b && b->isActiveAndEnabled()) b->pullPose();
    pending_.clear();
    world_.step(dt);
    for (auto& r : bodies_)
        if (RigidBody2D* b = r.get(); b && b->isActiveAndEnabled()) b->pushPose();
    // Callbacks can raise new contacts, for example by destroying a shape. Those land in pending_
    // and not in the list being walked here.
    auto events = std::move(pending_);
    pending_.clear();
    for (const ContactEvent& e : events) deliver(scene, e);
}

void PhysicsSystem::deliver(Scene&, const ContactEvent& event) {
    auto* self = static_cast<Collider2D*>(handles::resolve(unpack(event.self.shapeUserData)));
    // An earlier callback in the same step may have destroyed this collider, so it is looked up
    // afresh for each event.
    if (!self || self->isBeingDestroyed()) return;
    auto* otherCollider =
        event.otherDestroyed ? nullptr : static_cast<Collider2D*>(handles::resolve(unpack(event.other.shapeUserData)));
    Collision collision;
    collision.otherCollider = otherCollider;
    collision.other = otherCollider ? &otherCollider->object() : nullptr;
    // Begin, continue and enter events need a live partner. End and exit events go out even
    // without one, so those callbacks must accept a null other and otherCollider.
    if (!collision.other && event.type != ContactEventType::CollisionEnd && event.type != ContactEventType::TriggerExit)
        return;

    // The collider's own object, and the rigid body's object when that is another one.
    SceneObject* targets[2] = {&self->object(), nullptr};
    // The second target stays null when the rigid body is on the collider's own object, so its
    // components are not called twice.
    if (auto* rb = self->object().getComponentInParent<RigidBody2D>(); rb && &rb->object() != targets[0])
        targets[1] = &rb->object();
    for (SceneObject* target : targets) {
        if (!target) continue;
        auto& components = target->components();
        // A callback may add components to this object, so the loop goes by index and reads the
        // size again on each pass.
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
        // A shape whose collider is going away is passed over in favour of the next one under the
        // point.
        if (c && !c->isBeingDestroyed()) return &c->object();
    }
    return nullptr;
}

} // namespace eng
