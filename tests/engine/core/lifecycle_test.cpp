/*
 * Checks when a component's callbacks run as objects are loaded, spawned, shown, hidden and
 * enabled, and what lookups and transforms report meanwhile. Recorder components note each
 * callback under their label in a shared journal, and the tests read counts and positions from it.
 * Creation and enabling happen inside the call that brings a shown object to life, while start
 * waits for the next runFrame and comes before the first frame callback. Tests that load from JSON
 * need Recorder registered by name first, which the fixture does.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "recorder.h"

using namespace eng;
using testing_support::countOf;
using testing_support::indexOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // Scene data names components by type string, so the loader needs this entry before it can
        // build a Recorder.
        ComponentRegistry::instance().add<Recorder>("Recorder");
    }
    Scene scene;
};

nlohmann::json recorderObject(const std::string& name, bool shown = true) {
    // The extra braces around the component matter: they make "components" an array with one
    // object in it. The label repeats the object's name, so object "a" writes "a.create".
    return {{"name", name}, {"shown", shown}, {"components", {{{"type", "Recorder"}, {"label", name}}}}};
}

TEST_F(Lifecycle, EveryCreationOfALoadRunsBeforeAnyStart) {
    nlohmann::json doc = {{"objects", {recorderObject("a"), recorderObject("b"), recorderObject("c")}}};
    std::vector<LoadError> errors;
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "test.json", errors));
    scene.runFrame(0.016f);
    // Comparing the latest creation with the earliest start covers all nine pairs at once.
    long lastCreate = std::max({indexOf("a.create"), indexOf("b.create"), indexOf("c.create")});
    long firstStart = std::min({indexOf("a.start"), indexOf("b.start"), indexOf("c.start")});
    // A lastCreate of -1 would satisfy the comparison below without any creation in the journal.
    ASSERT_GE(lastCreate, 0);
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreate, firstStart);
    // Start comes before the first frame callback of the same component.
    EXPECT_LT(indexOf("a.start"), indexOf("a.frame"));
}

TEST_F(Lifecycle, SpawnRunsCreationInsideTheCallAndStartBeforeTheFirstFrame) {
    TemplateLibrary::instance().add("Spawned", recorderObject("s"), "spawned.json");
    const Template* templ = TemplateLibrary::instance().find("Spawned");
    ASSERT_NE(templ, nullptr);
    SceneObject* copy = scene.spawn(*templ, nullptr, Vec3(1, 2, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(countOf("s.create"), 1);
    EXPECT_EQ(countOf("s.start"), 0);
    // The caller can set fields between spawn and start.
    auto* r = copy->getComponent<Recorder>();
    // The creation entry was already written as "s.create"; from here on the component writes
    // under the new label, which shows that start had not run yet.
    r->label = "changed";
    scene.runFrame(0.016f);
    EXPECT_EQ(countOf("changed.start"), 1);
    EXPECT_LT(indexOf("changed.start"), indexOf("changed.frame"));
    EXPECT_FLOAT_EQ(copy->position().x, 1.0f);
}

TEST_F(Lifecycle, HiddenObjectsAreCreatedWhenFirstShownAndGetNoCallbacks) {
    nlohmann::json doc = {{"objects", {recorderObject("hidden", false)}}};
    std::vector<LoadError> errors;
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "test.json", errors));
    for (int i = 0; i < 3; ++i) scene.runFrame(0.02f);
    // Not even creation has run, though the object has been loaded and three frames have passed.
    EXPECT_TRUE(journal().empty());

    // A path lookup reaches hidden objects, unlike the lookup by tag.
    SceneObject* o = scene.findByPath("/hidden");
    ASSERT_NE(o, nullptr);
    o->setShown(true);
    EXPECT_EQ(countOf("hidden.create"), 1);
    EXPECT_EQ(countOf("hidden.enable"), 1);
    scene.runFrame(0.02f);
    EXPECT_EQ(countOf("hidden.start"), 1);
    EXPECT_EQ(countOf("hidden.frame"), 1);

    o->setShown(false);
    EXPECT_EQ(countOf("hidden.disable"), 1);
    scene.runFrame(0.02f);
    // Still the one entry from before the hiding; the frame in between added none.
    EXPECT_EQ(countOf("hidden.frame"), 1);
    o->setShown(true);
    EXPECT_EQ(countOf("hidden.create"), 1) << "creation runs once";
    EXPECT_EQ(countOf("hidden.enable"), 2);
}

TEST_F(Lifecycle, HidingAParentHidesTheWholeSubtree) {
    SceneObject* parent = scene.createObject("parent");
    SceneObject* child = scene.createObject("child", parent);
    auto* r = child->addComponent<Recorder>();
    r->label = "child";
    scene.runFrame(0.02f);
    EXPECT_EQ(countOf("child.frame"), 1);
    parent->setShown(false);
    EXPECT_FALSE(child->shownInHierarchy());
    // The child's own flag is untouched, so its visibility is its own setting combined with that
    // of its parents.
    EXPECT_TRUE(child->shownSelf());
    scene.runFrame(0.02f);
    EXPECT_EQ(countOf("child.frame"), 1);
    EXPECT_EQ(countOf("child.disable"), 1);
}

TEST_F(Lifecycle, ComponentAddedToALiveObjectIsCreatedInsideAddComponent) {
    SceneObject* o = scene.createObject("live");
    auto* r = o->addComponent<Recorder>();
    EXPECT_TRUE(r->isCreated());
    EXPECT_EQ(countOf("r.create"), 1);
    EXPECT_EQ(countOf("r.enable"), 1);
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameButIsCreated) {
    SceneObject* o = scene.createObject("o");
    auto* r = o->addComponent<Recorder>();
    r->setEnabled(false);
    scene.runFrame(0.02f);
    EXPECT_EQ(countOf("r.frame"), 0);
    // Adding the component to a live object had enabled it at once, so switching it off is a real
    // change and is reported.
    EXPECT_EQ(countOf("r.disable"), 1);
    r->setEnabled(true);
    scene.runFrame(0.02f);
    // One start over both frames: the disabled period neither repeats nor loses it.
    EXPECT_EQ(countOf("r.start"), 1);
    EXPECT_EQ(countOf("r.frame"), 1);
}

TEST_F(Lifecycle, LookupsFindTheRightComponentsAndObjects) {
    SceneObject* root = scene.createObject("root");
    SceneObject* mid = scene.createObject("mid", root);
    SceneObject* leaf = scene.createObject("leaf", mid);
    leaf->setTag("Player");
    auto* top = root->addComponent<Recorder>();
    auto* bottom = leaf->addComponent<Recorder>();
    // The search begins at the object itself, so the leaf's own recorder wins over the one on
    // root. The mid object has none and looks further up.
    EXPECT_EQ(leaf->getComponentInParent<Recorder>(), bottom);
    EXPECT_EQ(mid->getComponentInParent<Recorder>(), top);
    EXPECT_EQ(mid->getComponentInChildren<Recorder>(), bottom);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(scene.findWithTag("Player"), leaf);
    EXPECT_EQ(scene.findByPath("/root/mid/leaf"), leaf);
    leaf->setShown(false);
    EXPECT_EQ(scene.findWithTag("Player"), nullptr) << "only shown objects are found by tag";
}

TEST_F(Lifecycle, SceneWideLookupsFollowComponentsThatComeAndGo) {
    auto* first = scene.createObject("a")->addComponent<Recorder>();
    EXPECT_EQ(scene.findComponents<Recorder>(), std::vector<Recorder*>{first}); // the kind is indexed from here on
    SceneObject* hidden = scene.createObject("b");
    hidden->setShown(false);
    auto* second = hidden->addComponent<Recorder>();
    auto* third = scene.createObject("c")->addComponent<Recorder>();
    // The list includes components on hidden objects, in creation order; the single lookup below
    // skips them.
    EXPECT_EQ(scene.findComponents<Recorder>(), (std::vector<Recorder*>{first, second, third}));
    scene.destroy(first);
    // First is marked and second is hidden, which leaves third.
    EXPECT_EQ(scene.findComponent<Recorder>(), third) << "the first shown one, not one being destroyed";
    scene.runFrame(0.02f);
    EXPECT_EQ(scene.findComponents<Recorder>(), (std::vector<Recorder*>{second, third}));
    EXPECT_EQ(scene.findComponent<Component>(), third) << "a base kind finds its derived components too";
}

TEST_F(Lifecycle, WorldTransformFollowsTheParent) {
    SceneObject* parent = scene.createObject("p");
    SceneObject* child = scene.createObject("c", parent);
    parent->setLocalPosition(Vec3(10, 0, 0));
    parent->setLocalEulerAngles(Vec3(0, 0, 90));
    child->setLocalPosition(Vec3(1, 0, 0));
    // The parent's quarter turn about z takes the child's offset (1, 0) to (0, 1); adding the
    // parent's position (10, 0) gives (10, 1).
    Vec3 p = child->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5);
    EXPECT_NEAR(p.y, 1.0f, 1e-5);
    child->setPosition(Vec3(10, 2, 0));
    // The reverse way: the world offset from the parent is (0, 2), and undoing the quarter turn
    // makes it (2, 0) locally.
    EXPECT_NEAR(child->localPosition().x, 2.0f, 1e-5);
    // The child now sits at (10, 2), so the point is (0, 1) away from it in the world, which is
    // (1, 0) in the child's turned axes.
    EXPECT_NEAR(child->inverseTransformPoint(Vec3(10, 3, 0)).x, 1.0f, 1e-5);
}

} // namespace
