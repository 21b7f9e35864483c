/*
 * Drives a scene through destroy requests and checks what is left, using references, lookups,
 * object counts and a journal of callbacks. A destroy call only marks its target; the removal
 * happens in flushDestroyed, which the tests call directly or reach through runFrame. Recorder
 * components write labelled entries into the shared journal, and the tests compare how often and
 * in what order those entries appear. Small local components act from inside onDestroy or onFrame,
 * because that is when the scene is busy with its own lists. Their results go out through pointers
 * to test variables, as the component is gone by the time of the check.
 */
#include <gtest/gtest.h>

#include <random>

#include "recorder.h"

using namespace eng;
using testing_support::countOf;
using testing_support::indexOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class Destruction : public ::testing::Test {
protected:
    // The journal is reached through a free function and is not part of the fixture, so entries of
    // an earlier test would otherwise add to the counts here. The scene needs no reset: gtest
    // builds a new fixture for each test.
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
    // The mark is visible at once, while the reference above still resolves; the two change at
    // different times.
    EXPECT_TRUE(parent->isBeingDestroyed());
    scene.runFrame(0.02f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.get(), nullptr);
    // The recorder was given no label, so its entries carry the default "r". One disable and one
    // destroy also show that going with the parent does not run the callbacks twice.
    EXPECT_EQ(countOf("r.destroy"), 1);
    EXPECT_EQ(countOf("r.disable"), 1);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Destruction, AReusedSlotDoesNotReviveAnOldReference) {
    SceneObject* a = scene.createObject("a");
    Ref<SceneObject> old(a);
    scene.destroy(a);
    scene.flushDestroyed();
    // Ten newcomers give the freed slot a chance to be taken again. The old reference has to stay
    // empty even when a living object sits where "a" used to be.
    for (int i = 0; i < 10; ++i) scene.createObject("b" + std::to_string(i));
    EXPECT_FALSE(old);
}

TEST_F(Destruction, DestroyingOnlyAComponentKeepsTheObject) {
    SceneObject* o = scene.createObject("o");
    auto* r = o->addComponent<Recorder>();
    Ref<Recorder> ref(r);
    scene.destroy(r);
    // Lookups drop the component as soon as it is marked, before the frame that removes it.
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
        // The spawned object gets a Recorder and no Churn, so the population does not grow: 20
        // churners leave 20 spawned objects, and the later frames add nothing.
        SceneObject* o = scene().createObject("spawned");
        o->addComponent<Recorder>(); // created inside this call, with the default label
        // Marks the object whose callback is running. It has to stay valid until this call has
        // returned, which is why the removal waits.
        scene().destroy(&object());
    }
};

TEST_F(Destruction, SpawningAndDestroyingInsideCallbacksIsSafe) {
    for (int i = 0; i < 20; ++i) scene.createObject("churn" + std::to_string(i))->addComponent<Churn>();
    // More than one frame is needed: a churner that outlived the first would spawn again and push
    // r.create past 20.
    for (int frame = 0; frame < 5; ++frame) scene.runFrame(0.02f);
    EXPECT_EQ(scene.objectCount(), 20u) << "the 20 churners destroyed themselves, 20 spawned remain";
    EXPECT_EQ(countOf("r.create"), 20);
}

TEST_F(Destruction, DestroyCallbackMayDestroyMore) {
    struct Chain : Component {
        Ref<SceneObject> next;
        void onDestroy() override {
            // This marks another object while a flush is already running. One frame must clear
            // both, so the running flush has to pick up marks added along the way.
            if (next) scene().destroy(next.get());
        }
    };
    SceneObject* a = scene.createObject("a");
    SceneObject* b = scene.createObject("b");
    // Object b has no Chain of its own, so the chain ends after two objects.
    a->addComponent<Chain>()->next = b;
    scene.destroy(a);
    scene.runFrame(0.02f);
    EXPECT_EQ(scene.objectCount(), 0u);
}

// The labels of the live recorders the scene-wide lookup finds, in its order.
std::vector<std::string> foundLabels(const Scene& scene) {
    std::vector<std::string> labels;
    // The order is kept as found, because the callers compare whole vectors and so check order as
    // well as membership.
    for (Recorder* r : scene.findComponents<Recorder>()) labels.push_back(r->label);
    return labels;
}

TEST_F(Destruction, LookupsAndFramesKeepOnlyTheSurvivorsOverManyFlushes) {
    // Scattered destructions in several flushes: every one must hit its own
    // entries in the scene's lists, never a neighbour's, after earlier gaps closed.
    std::vector<Ref<SceneObject>> objects;
    std::vector<std::string> alive;
    // The holder has no recorder and is not in objects, so it is not picked for destruction. It
    // accounts for the "+ 1" in the object and root counts below.
    SceneObject* holder = scene.createObject("holder");
    for (int i = 0; i < 40; ++i) {
        // Odd numbers go under the holder and even ones become roots, 20 of each, so gaps open in
        // the root list and in a child list alike.
        SceneObject* o = scene.createObject("o" + std::to_string(i), i % 2 ? holder : nullptr);
        // Multiples of three become gems: 0, 3, up to 39, which is 14 of the 40.
        o->setTag(i % 3 ? "Rock" : "Gem");
        o->addComponent<Recorder>()->label = "o" + std::to_string(i);
        objects.emplace_back(o);
        alive.push_back("o" + std::to_string(i));
    }
    ASSERT_EQ(foundLabels(scene), alive); // the kind is indexed from here on
    // A fixed seed gives the same picks on each run, so a failing flush number can be reproduced.
    std::mt19937 random(3);
    for (int flush = 0; flush < 6; ++flush) {
        for (int k = 0; k < 5; ++k) {
            // A pick can land on an object that is already gone, whose empty reference is skipped,
            // or on one marked in this same round, which is then marked twice. At most 5 die per
            // flush, so at least 10 of the 40 survive all six.
            size_t pick = random() % objects.size();
            if (SceneObject* o = objects[pick].get()) scene.destroy(o);
        }
        scene.flushDestroyed();
        // Rebuilt from the references in creation order, independently of the scene's own lists,
        // which are then measured against it.
        alive.clear();
        size_t gems = 0, holderChildren = 0;
        for (auto& r : objects)
            if (SceneObject* o = r.get()) {
                alive.push_back(o->getComponent<Recorder>()->label);
                gems += o->compareTag("Gem");
                holderChildren += o->parent() == holder;
            }
        ASSERT_EQ(foundLabels(scene), alive) << "flush " << flush;
        EXPECT_EQ(scene.objectCount(), alive.size() + 1) << "flush " << flush;
        EXPECT_EQ(scene.componentCount(), alive.size()) << "flush " << flush;
        EXPECT_EQ(scene.findAllWithTag("Gem").size(), gems) << "flush " << flush;
        EXPECT_EQ(holder->children().size(), holderChildren) << "flush " << flush;
        // Roots are the survivors outside the holder plus the holder itself. With all 40 alive
        // that would be 40 - 20 + 1 = 21.
        EXPECT_EQ(scene.roots().size(), alive.size() - holderChildren + 1) << "flush " << flush;
    }
    // Drops the creation and destruction entries so that what follows comes from one frame.
    journal().clear();
    scene.runFrame(0.02f);
    for (const std::string& label : alive) EXPECT_EQ(countOf(label + ".frame"), 1) << label;
    // The loop above asks only about survivors. This total also catches a frame callback that
    // reached a destroyed recorder.
    EXPECT_EQ(static_cast<size_t>(std::count_if(journal().begin(), journal().end(),
                                                [](const std::string& l) { return l.ends_with(".frame"); })),
              alive.size());
}

TEST_F(Destruction, AWholeTreeGoesChildrenFirstEachDisabledBeforeDestroyed) {
    // One root, three groups and twelve leaves. Object names repeat, so the labels tell them
    // apart: leaf 3 of group 2 is "l23".
    SceneObject* root = scene.createObject("root");
    root->addComponent<Recorder>()->label = "root";
    for (int g = 0; g < 3; ++g) {
        SceneObject* group = scene.createObject("g", root);
        group->addComponent<Recorder>()->label = "g" + std::to_string(g);
        for (int l = 0; l < 4; ++l)
            scene.createObject("l", group)->addComponent<Recorder>()->label =
                "l" + std::to_string(g) + std::to_string(l);
    }
    SceneObject* kept = scene.createObject("kept");
    kept->addComponent<Recorder>()->label = "kept";
    scene.destroy(root);
    scene.flushDestroyed();
    for (int g = 0; g < 3; ++g) {
        std::string group = "g" + std::to_string(g);
        EXPECT_LT(indexOf(group + ".disable"), indexOf(group + ".destroy"));
        // Together with the checks below this fixes the sequence for a branch: leaf disable, leaf
        // destroy, group disable, group destroy, root disable. A parent is not even disabled until
        // its children are finished.
        EXPECT_LT(indexOf(group + ".destroy"), indexOf("root.disable")) << "children before their parent";
        for (int l = 0; l < 4; ++l) {
            std::string leaf = "l" + std::to_string(g) + std::to_string(l);
            EXPECT_LT(indexOf(leaf + ".disable"), indexOf(leaf + ".destroy"));
            EXPECT_LT(indexOf(leaf + ".destroy"), indexOf(group + ".disable")) << leaf;
        }
    }
    EXPECT_EQ(countOf("kept.destroy"), 0);
    EXPECT_EQ(scene.roots(), std::vector<SceneObject*>{kept});
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(Destruction, InAParentsDestroyTheChildrenAreAlreadyGone) {
    struct Watcher : Component {
        std::vector<Ref<SceneObject>> watched;
        std::vector<bool>* seen = nullptr;
        void onDestroy() override {
            // Records whether each reference still resolves at this moment; the vector lives in
            // the test because the watcher does not survive the flush.
            for (auto& w : watched) seen->push_back(bool(w));
        }
    };
    std::vector<bool> seen;
    SceneObject* parent = scene.createObject("parent");
    auto* watcher = parent->addComponent<Watcher>();
    watcher->seen = &seen;
    for (int i = 0; i < 3; ++i) watcher->watched.emplace_back(scene.createObject("child", parent));
    scene.destroy(parent);
    scene.flushDestroyed();
    // Three entries also prove that the callback ran exactly once; a second run would have made
    // six.
    EXPECT_EQ(seen, std::vector<bool>(3, false));
}

TEST_F(Destruction, ObjectsMadeOrMovedByDestructionCallbacksEndUpSafe) {
    // onDestroy makes a child under its dying object and tries to move its own
    // object to a parent that lives on: the child goes too, the move is refused.
    struct Stubborn : Component {
        Ref<SceneObject> refuge;
        void onDestroy() override {
            scene().createObject("late child", &object())->addComponent<Recorder>()->label = "late";
            // The refuge itself is not marked, so the refusal has to come from the state of the
            // object being moved.
            object().setParent(refuge.get());
        }
    };
    SceneObject* refuge = scene.createObject("refuge");
    // The tree is refuge > doomed > dying. Destroying the middle must also take doomed out of the
    // refuge's child list, which is checked as empty below.
    SceneObject* doomed = scene.createObject("doomed", refuge);
    SceneObject* dying = scene.createObject("dying", doomed);
    dying->addComponent<Stubborn>()->refuge = refuge;
    scene.destroy(doomed);
    scene.runFrame(0.02f);
    EXPECT_EQ(countOf("late.destroy"), 1) << "a child made while its parent is torn down goes with it";
    EXPECT_TRUE(refuge->children().empty());
    EXPECT_EQ(scene.objectCount(), 1u);
    scene.runFrame(0.02f); // nothing left that points at freed objects
}

TEST_F(Destruction, AnUnmarkedChildOfADoomedParentCannotBeMovedAwayMidTeardown) {
    // "late" joined the doomed parent after it was marked; a sibling's onDestroy
    // tries to rescue it. It goes with its parent instead of being freed while
    // listed under the refuge.
    struct Rescuer : Component {
        Ref<SceneObject> rescued, refuge;
        // Uses rescued without a check, so it relies on "late" still being alive when the
        // rescuer's callback runs.
        void onDestroy() override { rescued->setParent(refuge.get()); }
    };
    SceneObject* refuge = scene.createObject("refuge");
    SceneObject* doomed = scene.createObject("doomed");
    auto* rescuer = scene.createObject("rescuer", doomed)->addComponent<Rescuer>();
    scene.destroy(doomed);
    // The order matters: created after the destroy call, "late" missed the marking of the tree and
    // is doomed only through its parent.
    SceneObject* late = scene.createObject("late", doomed);
    late->addComponent<Recorder>()->label = "late";
    rescuer->rescued = late;
    rescuer->refuge = refuge;
    scene.flushDestroyed();
    EXPECT_EQ(countOf("late.destroy"), 1);
    EXPECT_TRUE(refuge->children().empty());
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(Destruction, AMarkedObjectBelowALiveOneInADoomedTreeGoesWithTheTree) {
    // doomed > keeper (moved in after the marking, so not marked) > marked, which
    // asks for its path (its parents) while it goes.
    struct PathAsker : Component {
        std::string* path = nullptr;
        void onDestroy() override { *path = object().path(); }
    };
    std::string path;
    SceneObject* doomed = scene.createObject("doomed");
    SceneObject* keeper = scene.createObject("keeper");
    SceneObject* marked = scene.createObject("marked", keeper);
    marked->addComponent<PathAsker>()->path = &path;
    scene.destroy(doomed);
    // Moving into a marked parent is accepted, as the path below shows, although moving out during
    // teardown is refused.
    keeper->setParent(doomed);
    // Now marked is due twice, by its own mark and as part of the doomed tree.
    scene.destroy(marked);
    scene.flushDestroyed();
    // The full path proves that both ancestors were still there and linked when the callback ran.
    EXPECT_EQ(path, "/doomed/keeper/marked");
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Destruction, AFlushAskedForInsideADestructionCallbackWaitsForTheRunningOne) {
    struct TakesItsObject : Component {
        int* destroys = nullptr;
        void onDestroy() override {
            ++*destroys;
            // The component is on its way out when it marks its owner, so the object's removal
            // meets a component already being handled.
            scene().destroy(&object());
            // If this started a nested flush, the object would be torn down beneath the callback
            // that is still running on it.
            scene().flushDestroyed();
        }
    };
    int destroys = 0;
    SceneObject* o = scene.createObject("o");
    o->addComponent<TakesItsObject>()->destroys = &destroys;
    // Only the component is marked here; the object follows through the callback. A count of 1
    // shows the component is not destroyed again with its owner.
    scene.destroy(o->getComponent<TakesItsObject>());
    scene.flushDestroyed();
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Destruction, ALookupFirstAskedForDuringDestructionFindsNoneOfTheDead) {
    // Used in no other test and looked up nowhere before the flush, so the first lookup of this
    // kind happens inside Asker's onDestroy.
    struct Counter : Component {};
    struct Asker : Component {
        std::vector<size_t>* found = nullptr;
        void onDestroy() override { found->push_back(scene().findComponents<Counter>().size()); }
    };
    std::vector<size_t> found;
    SceneObject* root = scene.createObject("root");
    root->addComponent<Asker>()->found = &found;
    for (int i = 0; i < 4; ++i) scene.createObject("c", root)->addComponent<Counter>();
    scene.createObject("survivor")->addComponent<Counter>();
    scene.destroy(root);
    scene.flushDestroyed();
    // Five counters were made, but the four under root are dying along with it, so only the
    // survivor may turn up.
    EXPECT_EQ(found, std::vector<size_t>{1});
    EXPECT_EQ(scene.findComponents<Counter>().size(), 1u);
}

TEST_F(Destruction, ASceneLoadUnloadsEveryRootButTheKeptOnes) {
    int builds = 0;
    scene.setSceneBuilder([&](Scene& s, int) {
        ++builds;
        for (int r = 0; r < 30; ++r) {
            SceneObject* root = s.createObject("level");
            for (int c = 0; c < 10; ++c) s.createObject("block", root)->addComponent<Recorder>()->label = "block";
        }
        return true;
    });
    SceneObject* kept = scene.createObject("kept");
    // Set on the root alone; the child below it carries no flag and has to stay because its root
    // does.
    kept->keepAcrossLoads();
    scene.createObject("child of kept", kept)->addComponent<Recorder>()->label = "keptChild";
    ASSERT_TRUE(scene.loadNow(0));
    // The second load has a level to unload: 30 roots with 10 blocks each, hence the 300 destroyed
    // blocks. The first load found nothing but the kept tree.
    ASSERT_TRUE(scene.loadNow(0));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(countOf("block.destroy"), 300);
    EXPECT_EQ(countOf("keptChild.destroy"), 0);
    // The kept object and its child, plus 30 level roots that each count themselves and 10 blocks:
    // 2 + 330 = 332.
    EXPECT_EQ(scene.objectCount(), 2u + 30u * 11u);
    EXPECT_EQ(scene.roots().size(), 31u);
    EXPECT_EQ(scene.roots().front(), kept);
    // The 300 blocks of the current level and the recorder under the kept object.
    EXPECT_EQ(scene.findComponents<Recorder>().size(), 301u);
}

} // namespace
