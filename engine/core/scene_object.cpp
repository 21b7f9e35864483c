/*
 * Keeps each object's place in the hierarchy and its pose. Only local position, rotation and scale
 * are stored; world values are worked out by walking the parents on every call, and world setters
 * convert back to local. Visibility works the other way: the combined state is cached and pushed
 * down to children when it changes. Changes to pose or parent also advance a version stamp, by
 * which others can notice movement.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
    std::string p = "/" + name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

void SceneObject::setShown(bool shown) {
    if (shown == shownSelf_) return;
    bool was = shownInHierarchy_;
    shownSelf_ = shown;
    updateShownInHierarchy();
    refreshShown(was);
}

// Expects the parent's cached state to be current, so it runs from the top down.
void SceneObject::updateShownInHierarchy() {
    bool now = shownSelf_ && (!parent_ || parent_->shownInHierarchy_);
    if (now == shownInHierarchy_) return; // then nothing below changes either
    shownInHierarchy_ = now;
    for (SceneObject* child : children_)
        if (child->shownSelf_) child->updateShownInHierarchy();
}

// Needs the state from before the update, and tells the scene only about a real change on an
// object that has been activated.
void SceneObject::refreshShown(bool wasShown) {
    bool now = shownInHierarchy_;
    if (now == wasShown || !activated_) return;
    if (now)
        scene_->activateObject(this);
    else
        scene_->deactivateObject(this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || inTeardown_) return;
    // Walking up from the new parent also catches parent == this; a cycle would make every later
    // parent walk endless.
    for (const SceneObject* above = parent; above; above = above->parent_)
        if (above == this) {
            logError("Cannot put " + path() + " under " + parent->path() + ": it would be its own ancestor");
            return;
        }
    // Read before relinking, since both depend on the old parent. World scale is not preserved:
    // the local scale stays as it is.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    bool was = shownInHierarchy_;
    auto& oldSiblings = parent_ ? parent_->children_ : scene_->roots_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Needed even when keepWorld is false: the local pose is unchanged, but the world pose may not
    // be.
    touchPose();
    updateShownInHierarchy();
    refreshShown(was);
}

namespace {
uint64_t poseClock = 0; // one clock for every object, so stamps compare across a hierarchy
} // namespace

void SceneObject::touchPose() { poseVersion_ = ++poseClock; }

// The newest stamp on the way up wins: own 5 under a parent with 7 gives 7, and moving the object
// next gives at least 8. Equal results mean no pose setter ran on this chain in between.
uint64_t SceneObject::worldPoseVersion() const {
    uint64_t latest = poseVersion_;
    for (const SceneObject* o = parent_; o; o = o->parent_) latest = std::max(latest, o->poseVersion_);
    return latest;
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touchPose();
}

void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q;
    touchPose();
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touchPose();
}

void SceneObject::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat(glm::radians(degrees))); }

Vec3 SceneObject::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

// Applies scale, then rotation, then translation: with scale 2, 90 degrees about z and position
// (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
Mat4 SceneObject::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::toMat4(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 SceneObject::worldMatrix() const {
    Mat4 m = localMatrix();
    for (const SceneObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    // The own rotation and scale don't move the origin, so the parent's matrix suffices: local (1,
    // 0, 0) under an unrotated parent at x = 10 with scale 2 is at x = 12.
    return Vec3(parent_->worldMatrix() * Vec4(localPosition_, 1.0f));
}

Quat SceneObject::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

Vec3 SceneObject::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

// A per-axis product that leaves rotations out, so under a rotated parent with uneven scale it is
// only an approximation.
Vec3 SceneObject::worldScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_)
        setLocalPosition(world);
    else
        setLocalPosition(Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(world, 1.0f)));
}

void SceneObject::setRotation(Quat world) {
    if (!parent_)
        setLocalRotation(world);
    else
        setLocalRotation(glm::inverse(parent_->rotation()) * world);
}

void SceneObject::setEulerAngles(Vec3 degrees) { setRotation(Quat(glm::radians(degrees))); }

Vec3 SceneObject::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    components_.push_back(std::move(component));
    // Registration comes before the callbacks, so onCreate already has its object and is known to
    // the scene.
    scene_->registerComponent(raw);
    if (activated_ && !scene_->building() && shownInHierarchy_) {
        // Added to a live object: comes to life inside this call.
        raw->created_ = true;
        raw->onCreate();
        // onCreate may have disabled or destroyed the component, hidden the object or already
        // triggered onEnable, so everything is checked again.
        if (raw->enabled_ && !raw->destroyRequested_ && shownInHierarchy() && !raw->activeNotified_) {
            raw->activeNotified_ = true;
            raw->onEnable();
            scene_->queueStart(raw);
        }
    }
    return raw;
}

// The mark goes on the root, so asking from a child covers its whole tree.
void SceneObject::keepAcrossLoads() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->keepAcrossLoads_ = true;
}

} // namespace eng
