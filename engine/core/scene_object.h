#pragma once
// A scene object: a name, a tag, a shown flag, a place in the hierarchy, a
// transform and the components that give it behaviour. The scene owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // "/Root/Child/Grandchild"
    std::string path() const;

    // --- shown / hidden ---
    bool shownSelf() const { return shownSelf_; }
    // Kept up to date as objects are shown, hidden and moved between parents, so
    // asking costs nothing however deep the object sits.
    bool shownInHierarchy() const { return shownInHierarchy_; }
    void setShown(bool shown);
    bool isBeingDestroyed() const { return destroyRequested_; }

    // --- hierarchy ---
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* findChild(std::string_view name) const;
    // Keeps the world pose when keepWorld is true, the local values otherwise.
    // Refused when the new parent is this object or one of its descendants, and
    // while the object is being torn down.
    void setParent(SceneObject* parent, bool keepWorld = false);

    // --- transform ---
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localEulerAngles() const;

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 worldScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees);
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // A stamp from one clock shared by every object, taken whenever this
    // object's own local pose changes or it moves to another parent: a later
    // change always has a larger stamp.
    uint64_t poseVersion() const { return poseVersion_; }
    // The latest stamp of this object and its ancestors: it changes whenever the
    // world pose may have, so a cache of the world pose compares just this.
    uint64_t worldPoseVersion() const;

    // --- components ---
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const; // this object first, then its ancestors
    template <class T>
    T* getComponentInChildren() const; // this object first, then depth first
    template <class T>
    std::vector<T*> getComponentsInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survives scene loads (roots only; a child survives with its root).
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

private:
    friend class Scene;
    void refreshShown(bool wasShown);
    void updateShownInHierarchy();
    void touchPose();
    template <class T>
    void collect(std::vector<T*>& out) const;

    Scene* scene_;
    std::string name_;
    std::string tag_; // no tag until one is given
    bool shownSelf_ = true;
    bool shownInHierarchy_ = true; // shown itself and every ancestor shown
    bool destroyRequested_ = false;
    bool inTeardown_ = false; // its destruction callbacks are running
    bool keepAcrossLoads_ = false;
    bool activated_ = false; // the scene has brought it to life (loading finished)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    uint64_t poseVersion_ = 0;
    size_t sceneSlot_ = 0; // where the scene keeps it in its list of objects
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    addComponent(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (!c->isBeingDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : children_)
        if (T* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::collect(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->isBeingDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* child : children_) child->collect(out);
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren() const {
    std::vector<T*> out;
    collect(out);
    return out;
}

template <class T>
requires(std::is_base_of_v<Component, T>) void FieldVisitor::operator()(const char* name, Ref<T>& ref) {
    ComponentRefSlot slot{
        [](SceneObject* o) -> Component* { return o ? o->getComponent<T>() : nullptr; },
        [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
        [&ref](Component* c) { ref.reset(dynamic_cast<T*>(c)); },
        "component",
    };
    visitComponentRef(name, slot);
}

} // namespace eng
