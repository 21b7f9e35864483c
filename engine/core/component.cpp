/*
 * Tracks whether a component is active, and runs its timed sequences and named handlers.
 * setEnabled pairs onEnable with onDisable through activeNotified_. startSequence stamps a
 * sequence's wait and stores it; runSequences resumes those whose wait is over and stamps the next
 * one. CallList::invoke reaches a handler by name through findHandler, which searches what
 * describe() reports.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace eng {

const std::string& Collision::otherTag() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return other ? other->tag() : none;
}

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }

// An override that calls this base version would report itself idle despite having work to do.
void Component::onPhysicsStep() { scene().markIdle(this, Scene::kIdleInPhysicsStep); }

void Component::onFrame() { scene().markIdle(this, Scene::kIdleInFrame); }

const GameTime& Component::time() const { return object_->scene().time(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyRequested_ && object_->shownInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!object_ || !created_ || !object_->shownInHierarchy()) return;
    if (enabled && !activeNotified_) {
        // Set before the callback, so that a setEnabled(false) made inside onEnable still delivers
        // onDisable.
        activeNotified_ = true;
        onEnable();
        scene().queueStart(this);
    } else if (!enabled && activeNotified_) {
        activeNotified_ = false;
        onDisable();
    }
}

void Component::beginWait(Sequence& sequence) {
    WaitRequest& w = sequence.wait();
    const GameTime& t = time();
    w.started = true;
    w.startedFrame = t.frameNumber;
    w.startedAt = w.kind == WaitKind::RealSeconds ? t.realSeconds : t.gameSeconds;
}

void Component::startSequence(Sequence sequence) {
    if (sequence.done() || destroyRequested_) return;
    beginWait(sequence);
    sequences_.push_back(std::move(sequence));
    if (object_) scene().markIdle(this, Scene::kRunsSequences);
}

namespace {
bool waitIsOver(WaitRequest& w, const GameTime& t) {
    // A wait never ends in the frame it began, so even zero seconds lasts until a later frame.
    if (t.frameNumber <= w.startedFrame) return false;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            // The tolerance absorbs rounding: a wait of 0.5 begun at 2.0 is over from 2.49999 on.
            return t.gameSeconds - w.startedAt >= w.seconds - 1e-5;
        case WaitKind::RealSeconds:
            return t.realSeconds - w.startedAt >= w.seconds - 1e-5;
        case WaitKind::NextFrame:
        case WaitKind::None:
            return true;
    }
    return true;
}
} // namespace

bool Component::runSequences() {
    const GameTime& t = time();
    for (size_t i = 0; i < sequences_.size();) {
        if (!waitIsOver(sequences_[i].wait(), t)) {
            ++i;
            continue;
        }
        // Move it out: the body may start or stop sequences of this component.
        Sequence running = std::move(sequences_[i]);
        size_t before = sequences_.size();
        running.resume();
        // The moved-from slot is expected to report done. A shorter list or a live sequence in
        // this slot means the list was cleared during resume(), so index i no longer holds.
        // Sequences merely started inside are appended behind and leave the slot alone.
        bool slotIntact = i < sequences_.size() && sequences_.size() >= before && sequences_[i].done();
        if (!slotIntact) break; // stopAllSequences ran inside; drop this one too
        if (running.done() || destroyRequested_) {
            // The next sequence slides into slot i, so i does not advance.
            sequences_.erase(sequences_.begin() + static_cast<long>(i));
        } else {
            beginWait(running);
            sequences_[i] = std::move(running);
            ++i;
        }
    }
    return !sequences_.empty();
}

namespace {
class HandlerFinder final : public FieldVisitor {
public:
    explicit HandlerFinder(const std::string& name) : name_(name) {}
    HandlerSlot found;
    void visit(const char*, bool&) override {}
    void visit(const char*, int&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Vec4&) override {}
    void visitObjectRef(const char*, Ref<SceneObject>&) override {}
    void visitComponentRef(const char*, ComponentRefSlot&) override {}
    void visitTemplate(const char*, TemplateRef&) override {}
    void visitAsset(const char*, AssetSlot&) override {}
    void visitList(const char*, ListSlot&) override {}
    void visitRecord(const char*, RecordSlot&) override {}
    void visitCalls(const char*, CallList&) override {}
    void visitHandler(const char* name, HandlerSlot& slot) override {
        // The first handler of that name wins if describe() reports several.
        if (!found.call && name_ == name) found = slot;
    }

private:
    // Refers to the caller's string, so a finder must not outlive it.
    const std::string& name_;
};
} // namespace

HandlerSlot Component::findHandler(const std::string& name) {
    HandlerFinder finder(name);
    describe(finder);
    return finder.found;
}

void CallList::invoke() const {
    // Copy: a handler may change the list's owner.
    auto snapshot = calls;
    for (const BoundCall& call : snapshot) {
        Component* target = call.target.get();
        // A call without a live target is skipped and the rest still run.
        if (!target) continue;
        HandlerSlot slot = target->findHandler(call.handler);
        if (slot.call) slot.call(call.arg);
    }
}

} // namespace eng
