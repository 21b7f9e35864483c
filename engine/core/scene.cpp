/*
 * Owns the scene's objects and drives their components through creation, frames, fixed physics
 * steps and destruction. Objects made outside a build are alive at once; built or spawned ones
 * come to life through activate, which sends onCreate and onEnable and queues onStart. runFrame
 * sets the order: input, owed physics steps, pending starts, onFrame, sequences, rendering,
 * destruction, then a pending load. destroy just marks and queues; flushDestroyed frees. Removed
 * entries leave null gaps in the lists until compactAfterDestruction closes them, so loops here
 * test for null and stored slots stay valid meanwhile.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_template.h"

namespace eng {

Scene::Scene() = default;

Scene::~Scene() {
    // Tear down without callbacks into half-destroyed systems: components first.
    for (auto& o : objects_)
        if (o) o->components_.clear();
    objects_.clear();
    systems_.clear();
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    // The slot lets destroyNow find the owning pointer without a search; compaction must keep it
    // up to date.
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    raw->updateShownInHierarchy();
    // Objects made while building a load or a spawn come to life together later.
    raw->activated_ = !building();
    return raw;
}

// Marks the whole subtree at once, so lookups by tag or path skip it from now on, while the memory
// stays until the next flush. The early return keeps an object from being queued twice.
void Scene::destroy(SceneObject* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    for (auto& c : object->components_) c->destroyRequested_ = true;
    for (SceneObject* child : object->children_) destroy(child);
    destroyObjects_.emplace_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

size_t Scene::componentCount() const {
    size_t n = 0;
    for (Component* c : components_)
        if (c) ++n;
    return n;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    // objects_ keeps creation order, also through compaction, so the oldest match wins.
    for (auto& o : objects_)
        if (o && o->tag_ == tag && !o->destroyRequested_ && o->activated_ && o->shownInHierarchy_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && o->tag_ == tag && !o->destroyRequested_ && o->shownInHierarchy_) out.push_back(o.get());
    return out;
}

// Walks one level per part: "/A/B" looks for A among the roots, then B among A's children. Among
// siblings of the same name the first one not being destroyed is taken, with no second try: if
// that A has no B, the result is null even when another A has one.
SceneObject* Scene::findByPath(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    const std::vector<SceneObject*>* level = &roots_;
    SceneObject* found = nullptr;
    size_t pos = 1;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string_view::npos) next = path.size();
        std::string_view part = path.substr(pos, next - pos);
        found = nullptr;
        for (SceneObject* o : *level)
            if (o->name_ == part && !o->destroyRequested_) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        level = &found->children_;
        pos = next + 1;
    }
    return found;
}

// components_ and componentIdle_ are parallel arrays that share the slot and must grow and shrink
// together. Type lists that kindMembers has already built get the component here, as they are not
// scanned again.
void Scene::registerComponent(Component* c) {
    c->sceneSlot_ = components_.size();
    components_.push_back(c);
    componentIdle_.push_back(c->sequences_.empty() ? 0 : kRunsSequences);
    callListsDirty_ = true;
    for (KindIndex* kind : kindsById_)
        if (kind->matches(c)) {
            c->kindSlots_.push_back({kind->id, static_cast<uint32_t>(kind->members.size())});
            kind->members.push_back(c);
        }
}

// The first request for a type scans the components and builds its list; later requests return
// that list, kept current by registerComponent. Between a destruction and the compaction the list
// can hold nulls, so callers must skip them.
const std::vector<Component*>& Scene::kindMembers(std::type_index type, bool (*matches)(Component*)) const {
    auto it = kinds_.find(type);
    if (it != kinds_.end()) return it->second.members;
    KindIndex& kind =
        kinds_.emplace(type, KindIndex{matches, {}, static_cast<uint32_t>(kindsById_.size()), false}).first->second;
    // The id is the position in this list, and the stored address requires that kinds_ does not
    // move its elements when it grows.
    kindsById_.push_back(&kind);
    for (Component* c : components_)
        if (c && matches(c)) {
            c->kindSlots_.push_back({kind.id, static_cast<uint32_t>(kind.members.size())});
            kind.members.push_back(c);
        }
    return kind.members;
}

void Scene::queueStart(Component* c) {
    // The two flags ensure one onStart per component, however often it is hidden and shown before
    // or after it.
    if (c->started_ || c->inStartQueue_) return;
    c->inStartQueue_ = true;
    startQueue_.emplace_back(c);
}

void Scene::activateObject(SceneObject* o) {
    o->activated_ = true;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        // Asked again for each component, because an earlier callback may have hidden the object
        // or destroyed a component.
        if (c->destroyRequested_ || !o->shownInHierarchy()) continue;
        if (!c->created_) {
            c->created_ = true;
            c->onCreate();
        }
        // onCreate may have disabled or destroyed the component, or hidden its object, so the
        // conditions are tested afresh. When an object is shown again, created_ is already set and
        // just onEnable is sent.
        if (c->enabled_ && !c->activeNotified_ && !c->destroyRequested_ && o->shownInHierarchy()) {
            c->activeNotified_ = true;
            c->onEnable();
            queueStart(c);
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) {
        SceneObject* child = o->children_[i];
        child->activated_ = true;
        if (child->shownSelf_ && o->shownInHierarchy()) activateObject(child);
    }
}

// Sends onDisable to components that were told they are active, clearing the flag first so a
// nested call does not send it twice. Children hidden by their own flag are skipped, since they
// were not active.
void Scene::deactivateObject(SceneObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->activeNotified_) {
            c->activeNotified_ = false;
            c->onDisable();
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i)
        if (o->children_[i]->shownSelf_) deactivateObject(o->children_[i]);
}

void Scene::activate(const std::vector<SceneObject*>& roots) {
    // onCreate and onEnable of every shown object first; onStart comes with the next frame.
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        o->activated_ = true;
        if (o->shownInHierarchy())
            activateObject(o);
        else {
            // Hidden: mark the subtree as alive so that showing it later creates it.
            std::vector<SceneObject*> stack{o};
            while (!stack.empty()) {
                SceneObject* s = stack.back();
                stack.pop_back();
                s->activated_ = true;
                for (SceneObject* c : s->children_) stack.push_back(c);
            }
        }
    }
}

SceneObject* Scene::spawn(const Template& templ, SceneObject* parent, Vec3 position, Quat rotation) {
    SceneObject* root = templ.instantiate(*this, parent);
    if (!root) return nullptr;
    // The pose is set before activation, so onCreate and onEnable already see the final place.
    root->setPosition(position);
    root->setRotation(rotation);
    activate({root});
    return root;
}

void Scene::runPendingStarts() {
    // Counts by index because onStart may queue more components; those are started in this same
    // pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the activity test: a component that is inactive now drops out of the
        // queue, and activateObject can queue it again later.
        c->inStartQueue_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->onStart();
    }
    startQueue_.clear();
}

// The test of Component::isActiveAndEnabled, started as well, inline for the
// loops that ask it of every component every step and frame.
void Scene::markIdle(const Component* c, std::uint8_t callback) {
    // Ignores a component that is not in its slot, such as one already taken out by
    // destroyComponentNow, whose slot is null or reused.
    if (c->sceneSlot_ >= components_.size() || components_[c->sceneSlot_] != c) return;
    std::uint8_t& bits = componentIdle_[c->sceneSlot_];
    // Returns early if nothing changes, so repeated calls do not force the call lists to be
    // rebuilt.
    if ((bits & callback) == callback) return;
    bits |= callback;
    callListsDirty_ = true;
}

// Collects slots, not pointers, so a component destroyed while a list is walked reads as null. The
// bits work in opposite ways: an idle bit takes a component out of the physics or frame list,
// whereas kRunsSequences puts it into the sequence list.
void Scene::refreshCallLists() {
    if (!callListsDirty_) return;
    physicsCalls_.clear();
    frameCalls_.clear();
    sequenceCalls_.clear();
    for (std::uint32_t i = 0; i < componentIdle_.size(); ++i) {
        const std::uint8_t bits = componentIdle_[i];
        if (!(bits & kIdleInPhysicsStep)) physicsCalls_.push_back(i);
        if (!(bits & kIdleInFrame)) frameCalls_.push_back(i);
        if (bits & kRunsSequences) sequenceCalls_.push_back(i);
    }
    callListsDirty_ = false;
}

bool Scene::runsEveryStep(const Component* c) {
    return c && c->started_ && c->enabled_ && c->created_ && !c->destroyRequested_ && c->object_->shownInHierarchy_;
}

void Scene::runPhysicsStep() {
    time_.inPhysicsStep = true;
    float frameDelta = time_.step;
    // Callbacks that read time_.step see the fixed step during physics, including the onStart
    // calls made here; the frame's value is put back at the end.
    time_.step = time_.physicsStep;
    runPendingStarts();
    // Components made during the loop are not in the list: they wait for the next step.
    refreshCallLists();
    for (std::uint32_t i : physicsCalls_) {
        Component* c = i < components_.size() ? components_[i] : nullptr;
        if (runsEveryStep(c)) c->onPhysicsStep();
    }
    // Systems step after the components, so they work with what onPhysicsStep has just set.
    for (auto& s : systems_) s->physicsStep(*this, time_.physicsStep);
    ++physicsSteps_;
    time_.step = frameDelta;
    time_.inPhysicsStep = false;
}

void Scene::runSequences() {
    refreshCallLists();
    for (std::uint32_t i : sequenceCalls_) {
        Component* c = i < components_.size() ? components_[i] : nullptr;
        // Unlike the frame loop, this does not ask whether the component is enabled or started.
        if (!c || c->sequences_.empty() || c->destroyRequested_) continue;
        if (!c->object_->shownInHierarchy()) continue; // paused while hidden
        c->runSequences();
    }
}

void Scene::runFrame(float realDeltaSeconds) {
    // Read once, so a change of time scale during this frame takes effect with the next one.
    const float scale = time_.scaleNow();
    time_.realStep = realDeltaSeconds;
    time_.step = realDeltaSeconds * scale;
    time_.realSeconds += realDeltaSeconds;
    time_.gameSeconds += time_.step;
    ++time_.frameNumber;

    for (auto& s : systems_) s->processInput(*this);

    if (scale > 0.0f) {
        // The cap limits the catching up after a long stall. If longestOwedStep is 0.1 and
        // physicsStep 0.02, a frame of 2 seconds at scale 1 adds 0.1, which is five steps. The
        // remainder below one step carries over to the next frame. At scale 0 this block is
        // skipped, yet onFrame still runs with a step of 0.
        physicsOwed_ += std::min(realDeltaSeconds, time_.longestOwedStep) * scale;
        // A small tolerance keeps 0.02 + 0.02 from owing 0.0399999 and skipping a step.
        while (physicsOwed_ + 1e-6 >= time_.physicsStep) {
            physicsOwed_ -= time_.physicsStep;
            runPhysicsStep();
        }
    }

    runPendingStarts();
    refreshCallLists();
    for (std::uint32_t i : frameCalls_) {
        Component* c = i < components_.size() ? components_[i] : nullptr;
        if (runsEveryStep(c)) c->onFrame();
    }

    runSequences();

    for (auto& s : systems_) s->render(*this);

    // Comes after rendering, so objects destroyed during the frame stay valid for the callbacks
    // and systems that still run in it.
    flushDestroyed();

    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before loading, so a load requested while this one is being built is kept for
        // the next frame.
        pendingLoad_ = -1;
        loadNow(index);
    }
}

// onDisable comes before onDestroy, and a component that did not get onCreate gets no onDestroy.
// This takes the component out of the scene's lists but does not free it; the caller does that.
void Scene::destroyComponentNow(Component* c) {
    if (c->activeNotified_) {
        c->activeNotified_ = false;
        c->onDisable();
    }
    if (c->created_) c->onDestroy();
    c->sequences_.clear();
    // Writes null instead of erasing, so the slots of other components and the lists being walked
    // stay valid.
    if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c) components_[c->sceneSlot_] = nullptr;
    for (Component::KindSlot slot : c->kindSlots_) {
        KindIndex& kind = *kindsById_[slot.kind];
        kind.members[slot.index] = nullptr;
        kind.hasGaps = true;
    }
    c->kindSlots_.clear();
    componentsDirty_ = true;
}

void Scene::destroyChildrenNow(SceneObject* o) {
    // The children leave the list before their callbacks run; marked for teardown,
    // none of them can be moved to a parent that lives on and be freed there.
    while (!o->children_.empty()) {
        std::vector<SceneObject*> children = std::move(o->children_);
        o->children_.clear();
        for (SceneObject* child : children) child->inTeardown_ = true;
        for (SceneObject* child : children) destroyNow(child);
    }
}

void Scene::destroyNow(SceneObject* o) {
    o->destroyRequested_ = true;
    o->inTeardown_ = true;
    // Children first, so a parent's onDestroy still finds nothing half-gone above it.
    destroyChildrenNow(o);
    // Index loop: callbacks may add components.
    for (size_t i = 0; i < o->components_.size(); ++i) destroyComponentNow(o->components_[i].get());
    // Systems hear of it while the object and its components are still in memory.
    for (auto& s : systems_) s->objectDestroyed(*o);
    destroyChildrenNow(o); // any the callbacks made
    o->components_.clear();
    // Frees the object, so o must not be used after this. The empty slot stays until compaction.
    objects_[o->sceneSlot_].reset();
    ++objectGaps_;
}

void Scene::detachDoomedTops(const std::vector<Ref<SceneObject>>& doomed, std::vector<SceneObject*>& tops) {
    // The topmost doomed objects leave their parents (or the roots) in one pass
    // per list; the ones below them go with them.
    std::vector<SceneObject*> parents;
    bool fromRoots = false;
    for (const Ref<SceneObject>& r : doomed) {
        SceneObject* o = r.get();
        if (!o) continue;
        o->inTeardown_ = true;
        bool top = true;
        // Climbs until it meets an ancestor that is being destroyed. Destroying A with child B
        // queues both, but B finds A above it and is skipped, so A is the one top and takes B
        // along.
        for (SceneObject* above = o->parent_; above && top; above = above->parent_) top = !above->destroyRequested_;
        if (!top) continue;
        tops.push_back(o);
        if (!o->parent_)
            fromRoots = true;
        else
            parents.push_back(o->parent_);
    }
    auto leaving = [](SceneObject* o) { return o->inTeardown_; };
    if (fromRoots) std::erase_if(roots_, leaving);
    // Sorting and removing duplicates means one scan per parent: a thousand doomed children of one
    // parent cost a single pass over its list.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (SceneObject* parent : parents) std::erase_if(parent->children_, leaving);
}

// Closes the gaps in order and rewrites the stored slots: [A, null, C] becomes [A, C] and C's slot
// goes from 2 to 1. Each list is touched only if something was removed from it.
void Scene::compactAfterDestruction() {
    if (objectGaps_ > 0) {
        size_t kept = 0;
        for (auto& o : objects_)
            if (o) {
                o->sceneSlot_ = kept;
                objects_[kept++] = std::move(o);
            }
        objects_.resize(kept);
        objectGaps_ = 0;
    }
    if (componentsDirty_) {
        size_t kept = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]) {
                c->sceneSlot_ = kept;
                // The idle bits move along with their component, or another one would inherit
                // them.
                componentIdle_[kept] = componentIdle_[i];
                components_[kept++] = c;
            }
        components_.resize(kept);
        componentIdle_.resize(kept);
        // The call lists hold slots, which have just changed.
        callListsDirty_ = true;
        componentsDirty_ = false;
    }
    for (KindIndex* kind : kindsById_) {
        if (!kind->hasGaps) continue;
        size_t kept = 0;
        for (Component* c : kind->members) {
            if (!c) continue;
            // A component can belong to several type lists; just the entry for this one gets the
            // new index.
            for (Component::KindSlot& slot : c->kindSlots_)
                if (slot.kind == kind->id) slot.index = static_cast<uint32_t>(kept);
            kind->members[kept++] = c;
        }
        kind->members.resize(kept);
        kind->hasGaps = false;
    }
}

void Scene::flushDestroyed() {
    // A flush asked for from inside a destruction callback is the running one's work.
    if (flushing_) return;
    flushing_ = true;
    // Destruction callbacks may destroy more: loop until quiet.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Taken out of the member first, because callbacks may add to the queue while this batch
        // is handled; additions are picked up by the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            // Null if the component was already freed, for example together with its object in an
            // earlier round.
            Component* c = r.get();
            if (!c) continue;
            SceneObject* o = c->object_;
            destroyComponentNow(c);
            auto& list = o->components_;
            // Searches by pointer, since callbacks may have added components and shifted
            // positions.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::vector<SceneObject*> tops;
        detachDoomedTops(objs, tops);
        for (SceneObject* o : tops) destroyNow(o);
    }
    // Left until the queues are empty, because the destruction above relies on slots that do not
    // move.
    compactAfterDestruction();
    flushing_ = false;
}

bool Scene::loadNow(int buildIndex) {
    if (!builder_) {
        logError("Scene load " + std::to_string(buildIndex) + " requested but no scene builder is set");
        return false;
    }
    std::vector<SceneObject*> doomed;
    // Only the flag on a root counts: a child that has it goes down with an unflagged root.
    for (SceneObject* r : roots_)
        if (!r->keepAcrossLoads_) doomed.push_back(r);
    for (SceneObject* r : doomed) destroy(r);
    // Frees the old objects before the builder runs, so the old and new scenes do not overlap.
    flushDestroyed();
    startQueue_.clear();
    buildIndex_ = buildIndex;
    ++loadCount_;
    bool ok = builder_(*this, buildIndex);
    if (!ok) logError("Scene " + std::to_string(buildIndex) + " could not be loaded");
    // Sent even when the builder failed, because the old scene is gone either way.
    for (auto& s : systems_) s->sceneLoaded(*this);
    return ok;
}

void Scene::quit() {
    // The count is taken first, so components added by an onQuit callback do not get one
    // themselves.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->created_) c->onQuit();
}

} // namespace eng
