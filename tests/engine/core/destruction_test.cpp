#include <gtest/gtest.h>

#include "recorder.h"

using namespace eng;
using testing_support::countOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class Destruction : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Scene scene;
};

TEST_F(Destruction, HappensAtTheEndOfTheFrameAndStaleReferencesReadAsAbsent) {
    SceneObject* parent = scene.createObject("parent");
    SceneObject* child = scene.createObject("child", parent);
    auto* r = child->addComponent<Recorder>();
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorderRef(r);

    scene.destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parent->isBeingDestroyed());
    scene.runFrame(0.02f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_EQ(countOf("r.destroy"), 1);
    EXPECT_EQ(countOf("r.disable"), 1);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Destruction, AReusedSlotDoesNotReviveAnOldReference) {
    SceneObject* a = scene.createObject("a");
    Ref<SceneObject> old(a);
    scene.destroy(a);
    scene.flushDestroyed();
    for (int i = 0; i < 10; ++i) scene.createObject("b" + std::to_string(i));
    EXPECT_FALSE(old);
}

TEST_F(Destruction, DestroyingOnlyAComponentKeepsTheObject) {
    SceneObject* o = scene.createObject("o");
    auto* r = o->addComponent<Recorder>();
    Ref<Recorder> ref(r);
    scene.destroy(r);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
    scene.runFrame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->components().size(), 0u);
    EXPECT_EQ(scene.objectCount(), 1u);
}

// Spawns and destroys from inside frame callbacks while the scene iterates.
class Churn : public Component {
public:
    void onFrame() override {
        SceneObject* o = scene().createObject("spawned");
        o->addComponent<Recorder>(); // created inside this call, with the default label
        scene().destroy(&object());
    }
};

TEST_F(Destruction, SpawningAndDestroyingInsideCallbacksIsSafe) {
    for (int i = 0; i < 20; ++i) scene.createObject("churn" + std::to_string(i))->addComponent<Churn>();
    for (int frame = 0; frame < 5; ++frame) scene.runFrame(0.02f);
    EXPECT_EQ(scene.objectCount(), 20u) << "the 20 churners destroyed themselves, 20 spawned remain";
    EXPECT_EQ(countOf("r.create"), 20);
}

TEST_F(Destruction, DestroyCallbackMayDestroyMore) {
    struct Chain : Component {
        Ref<SceneObject> next;
        void onDestroy() override {
            if (next) scene().destroy(next.get());
        }
    };
    SceneObject* a = scene.createObject("a");
    SceneObject* b = scene.createObject("b");
    a->addComponent<Chain>()->next = b;
    scene.destroy(a);
    scene.runFrame(0.02f);
    EXPECT_EQ(scene.objectCount(), 0u);
}

} // namespace
