#pragma once
// The scene: owns every scene object, runs the frame, spawns templates,
// destroys at the end of the frame and reloads by build index.
//
// Frame order (runFrame):
//   1. input           systems' processInput (UI pointer events)
//   2. physics steps   as many fixed steps as the scaled time owes (none at scale 0 or paused);
//                      each: pending onStart, onPhysicsStep, simulation + contact callbacks
//   3. frame           pending onStart, then onFrame of every active component
//   4. sequences       timed sequences whose wait is over
//   5. rendering       systems' render
//   6. destruction     everything destroyed during the frame goes, children with parents
//   7. scene load      a requested load takes effect
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_time.h"
#include "engine/core/input_state.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_system.h"

namespace eng {

class Template;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    void destroy(SceneObject* object);
    void destroy(Component* component);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size() - objectGaps_; }
    size_t componentCount() const;
    SceneObject* findWithTag(std::string_view tag) const; // first shown object with the tag
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findByPath(std::string_view path) const; // "/Root/Child"
    template <class T>
    T* findComponent() const; // first one on a shown object
    template <class T>
    std::vector<T*> findComponents() const;

    // --- templates ---
    // A copy of the template under parent at a world position and rotation. Its
    // components have run onCreate and onEnable when this returns.
    SceneObject* spawn(const Template& templ, SceneObject* parent, Vec3 position, Quat rotation = Quat(1, 0, 0, 0));

    // --- frame ---
    void runFrame(float realDeltaSeconds);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    InputState& input() { return input_; }
    long physicsStepCount() const { return physicsSteps_; }

    // --- scene loads ---
    using SceneBuilder = std::function<bool(Scene&, int buildIndex)>;
    void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    const SceneBuilder& sceneBuilder() const { return builder_; }
    // Takes effect at the end of the frame.
    void requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }
    // Loads now (start-up, tests). Returns false when the builder refused.
    bool loadNow(int buildIndex);
    int currentBuildIndex() const { return buildIndex_; }
    int loadCount() const { return loadCount_; }

    // Brings objects built with building = true to life: onCreate for all, then onEnable.
    void activate(const std::vector<SceneObject*>& roots);
    bool building() const { return building_ > 0; }
    struct BuildGuard {
        Scene& scene;
        explicit BuildGuard(Scene& s) : scene(s) { ++scene.building_; }
        ~BuildGuard() { --scene.building_; }
    };

    void quit(); // onQuit on every component

    // The game asks to end the program (a Quit button). Whoever runs the frames
    // stops after this frame and then quits the scene, as when the window closes.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- systems ---
    template <class T, class... Args>
    T* addSystem(Args&&... args);
    template <class T>
    T* system() const;
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    // Runs pending onStart callbacks now (normally done by runFrame).
    void runPendingStarts();
    // Runs the end-of-frame destruction now (normally done by runFrame).
    void flushDestroyed();

private:
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component* c);
    void activateObject(SceneObject* o);
    void deactivateObject(SceneObject* o);
    void queueStart(Component* c);
    void destroyNow(SceneObject* o);
    void destroyChildrenNow(SceneObject* o);
    void detachDoomedTops(const std::vector<Ref<SceneObject>>& doomed, std::vector<SceneObject*>& tops);
    void destroyComponentNow(Component* c);
    void compactAfterDestruction();
    static bool runsEveryStep(const Component* c);
    // A component whose per-step callback is the default one is not called again;
    // only components that ever started a timed sequence are visited for them.
    static constexpr std::uint8_t kIdleInPhysicsStep = 1, kIdleInFrame = 2, kRunsSequences = 4;
    void markIdle(const Component* c, std::uint8_t callback);
    // The places in components_ each per-step loop visits, rebuilt when components
    // come or go or learn a bit, so a step touches only the components with work.
    void refreshCallLists();
    void runPhysicsStep();
    void runSequences();

    // Objects and components know their place in these lists, so destruction
    // empties the slot at once; the gaps close in one pass when the destruction
    // is over, which keeps a whole scene's unload linear in its size.
    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order; null: destroyed, gap not closed yet
    size_t objectGaps_ = 0;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_; // every live component, in creation order; null as above
    std::vector<std::uint8_t> componentIdle_; // beside components_: the bits above, learnt so far
    std::vector<std::uint32_t> physicsCalls_, frameCalls_, sequenceCalls_;
    bool callListsDirty_ = true;
    // The components of each kind asked for by findComponent(s), kept current as
    // components come and go, so those lookups never scan the whole scene.
    struct KindIndex {
        bool (*matches)(Component*);
        std::vector<Component*> members; // creation order; null as above
        uint32_t id = 0; // its place in kindsById_
        bool hasGaps = false;
    };
    template <class T>
    const std::vector<Component*>& componentsOfKind() const;
    const std::vector<Component*>& kindMembers(std::type_index type, bool (*matches)(Component*)) const;
    mutable std::unordered_map<std::type_index, KindIndex> kinds_;
    mutable std::vector<KindIndex*> kindsById_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemByType_;
    GameTime time_;
    InputState input_;
    double physicsOwed_ = 0.0;
    long physicsSteps_ = 0;
    int building_ = 0;
    int pendingLoad_ = -1;
    int buildIndex_ = -1;
    int loadCount_ = 0;
    bool componentsDirty_ = false;
    bool flushing_ = false;
    bool quitRequested_ = false;
    SceneBuilder builder_;
};

template <class T>
const std::vector<Component*>& Scene::componentsOfKind() const {
    return kindMembers(std::type_index(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
}

template <class T>
T* Scene::findComponent() const {
    for (Component* c : componentsOfKind<T>())
        if (c && !c->isBeingDestroyed() && c->object().shownInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    const std::vector<Component*>& members = componentsOfKind<T>();
    std::vector<T*> out;
    out.reserve(members.size());
    for (Component* c : members)
        if (c && !c->isBeingDestroyed()) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T, class... Args>
T* Scene::addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    systems_.push_back(std::move(system));
    systemByType_[std::type_index(typeid(T))] = raw;
    return raw;
}

template <class T>
T* Scene::system() const {
    auto it = systemByType_.find(std::type_index(typeid(T)));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

} // namespace eng
