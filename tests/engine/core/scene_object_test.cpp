/*
 * Checks two values that scene objects derive from their ancestors: whether an object is shown in
 * its hierarchy, and the version of its world pose. Visibility is compared with a plain walk up
 * the parents after scripted and random changes, and must also drive the enable and disable
 * callbacks of components. The pose version must change when the object or something above it
 * moves, and stay the same otherwise. In the scripted sequences every step builds on the state the
 * earlier ones left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "recorder.h"

using namespace eng;
using testing_support::countOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

// The answer the kept flag must always agree with: the object and every ancestor shown.
bool shownByWalkingUp(const SceneObject* o) {
    // An object without a parent is decided by its own flag alone; a null object counts as shown.
    for (; o; o = o->parent())
        if (!o->shownSelf()) return false;
    return true;
}

// The object itself counts too, so the random test can use this to rule out both kinds of loop: a
// parent that is the object and a parent below it.
bool isAncestorOrSelf(const SceneObject* maybeAbove, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == maybeAbove) return true;
    return false;
}

class ShownInHierarchy : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Scene scene;
};

TEST_F(ShownInHierarchy, FollowsShowHideAndReparentSequences) {
    // a - b - c - d and e - f; each step then every object checked against the walk.
    SceneObject* a = scene.createObject("a");
    SceneObject* b = scene.createObject("b", a);
    SceneObject* c = scene.createObject("c", b);
    SceneObject* d = scene.createObject("d", c);
    SceneObject* e = scene.createObject("e");
    SceneObject* f = scene.createObject("f", e);
    SceneObject* all[] = {a, b, c, d, e, f};
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    // The order matters, because an object's own flag outlives changes above it: c is hidden while
    // a is hidden, so showing a again must leave c and d hidden until c itself is shown under e.
    const Step steps[] = {
        {"hide a", [&] { a->setShown(false); }},
        {"hide c under the hidden a", [&] { c->setShown(false); }},
        {"show a: c stays hidden and keeps d hidden", [&] { a->setShown(true); }},
        {"move c (hidden) under e", [&] { c->setParent(e); }},
        {"show c under e", [&] { c->setShown(true); }},
        {"hide e: c and d go", [&] { e->setShown(false); }},
        {"move d out to the shown b", [&] { d->setParent(b); }},
        {"move f (hidden through e) to the root", [&] { f->setParent(nullptr); }},
        {"move e under d", [&] { e->setParent(d); }},
        {"show e under d", [&] { e->setShown(true); }},
        {"hide b: d, e and c go", [&] { b->setShown(false); }},
        {"a new object under the hidden d", [&] { scene.createObject("g", d); }},
        {"show b again", [&] { b->setShown(true); }},
    };
    for (const Step& step : steps) {
        step.apply();
        for (SceneObject* o : all)
            EXPECT_EQ(o->shownInHierarchy(), shownByWalkingUp(o)) << step.what << ": " << o->path();
        // g does not exist until the step that creates it, so it is looked up each time instead of
        // being listed with the others.
        SceneObject* g = d->findChild("g");
        if (g) {
            EXPECT_EQ(g->shownInHierarchy(), shownByWalkingUp(g)) << step.what << ": g";
        }
    }
}

TEST_F(ShownInHierarchy, AgreesWithTheWalkAfterEveryStepOfARandomSequence) {
    // A fixed seed makes the sequence the same on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        SceneObject* parent = objects.empty() ? nullptr : objects[random() % objects.size()];
        // One draw in four makes a root, and the first object is one in any case because there is
        // no parent to choose yet. The rest hang under a random earlier object.
        objects.push_back(scene.createObject("o" + std::to_string(i), random() % 4 == 0 ? nullptr : parent));
        objects.back()->addComponent<Recorder>()->label = "o" + std::to_string(i);
    }
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = objects[random() % objects.size()];
        switch (random() % 3) {
            case 0:
                o->setShown(!o->shownSelf());
                break;
            case 1: {
                SceneObject* parent = random() % 5 == 0 ? nullptr : objects[random() % objects.size()];
                // setParent refuses such a move and logs an error, so the step is skipped.
                if (parent && isAncestorOrSelf(o, parent)) break; // would be a loop
                o->setParent(parent, random() % 2 == 0);
                break;
            }
            case 2:
                // Adds an object in one of eight such steps, about 83 over the whole run. These
                // have no Recorder, which is why the component check below allows for null.
                // Nothing is destroyed, so the stored pointers stay valid.
                if (random() % 8 == 0) objects.push_back(scene.createObject("late", o));
                break;
        }
        for (SceneObject* each : objects) {
            ASSERT_EQ(each->shownInHierarchy(), shownByWalkingUp(each)) << "step " << step << ": " << each->path();
            if (auto* r = each->getComponent<Recorder>()) {
                // A component must agree with the walk as well: hiding any ancestor has to make it
                // inactive, even though its own object was not touched.
                ASSERT_EQ(r->isActiveAndEnabled(), shownByWalkingUp(each)) << "step " << step << ": " << each->path();
            }
        }
    }
}

TEST_F(ShownInHierarchy, ReparentingIntoAHiddenBranchDisablesAndOutOfItEnables) {
    SceneObject* hidden = scene.createObject("hidden");
    hidden->setShown(false);
    SceneObject* o = scene.createObject("o");
    o->addComponent<Recorder>();
    o->setParent(hidden);
    EXPECT_EQ(countOf("r.disable"), 1);
    o->setParent(nullptr);
    // The first enable came from adding the component to a shown object, the second from leaving
    // the hidden branch. No frame is run, so the callbacks happen within the calls themselves.
    EXPECT_EQ(countOf("r.enable"), 2);
}

TEST_F(ShownInHierarchy, AParentUnderItsOwnDescendantIsRefusedWithAnError) {
    SceneObject* a = scene.createObject("a");
    SceneObject* b = scene.createObject("b", a);
    SceneObject* c = scene.createObject("c", b);
    // Starts just before the refused call, so the single line expected below is the one it writes.
    LogCapture logs;
    a->setParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].text, "Cannot put /a under /a/b/c: it would be its own ancestor");
    // Hiding the top must still reach c through b, which shows that the refused call changed no
    // links.
    a->setShown(false);
    EXPECT_FALSE(c->shownInHierarchy()) << "the hierarchy is unchanged and has no loop";
}

TEST(PoseVersion, ChangesWithTheObjectOrAnyAncestorAndNothingElse) {
    Scene scene;
    SceneObject* root = scene.createObject("root");
    SceneObject* mid = scene.createObject("mid", root);
    SceneObject* leaf = scene.createObject("leaf", mid);
    SceneObject* other = scene.createObject("other");
    SceneObject* newParent = scene.createObject("newParent");
    struct Case {
        const char* what;
        std::function<void()> move;
        bool leafMoves;
    };
    // The cases depend on their order: once mid has moved under newParent, that object's moves
    // count for the leaf, and the old root's no longer do.
    const Case cases[] = {
        {"the leaf's position", [&] { leaf->setLocalPosition(Vec3(1, 0, 0)); }, true},
        {"the root's rotation", [&] { root->setLocalEulerAngles(Vec3(0, 0, 30)); }, true},
        {"the middle's scale", [&] { mid->setLocalScale(Vec3(2)); }, true},
        {"the middle's world position", [&] { mid->setPosition(Vec3(0, 3, 0)); }, true},
        {"another object", [&] { other->setLocalPosition(Vec3(5, 0, 0)); }, false},
        {"a child of the leaf", [&] { scene.createObject("below", leaf)->setLocalPosition(Vec3(1, 1, 0)); }, false},
        {"the middle to a new parent", [&] { mid->setParent(newParent); }, true},
        {"the new parent", [&] { newParent->setLocalPosition(Vec3(0, 0, 1)); }, true},
        {"the old root", [&] { root->setLocalPosition(Vec3(9, 9, 0)); }, false},
    };
    for (const Case& c : cases) {
        uint64_t before = leaf->worldPoseVersion();
        c.move();
        // Compares only whether the version differs, so a move may raise it by any amount.
        EXPECT_EQ(leaf->worldPoseVersion() != before, c.leafMoves) << c.what;
    }
}

} // namespace
