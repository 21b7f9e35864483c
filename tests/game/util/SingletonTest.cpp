// The single-instance bases: who becomes `Instance`, what a duplicate does, and
// that `Instance` never names an object that has gone, across a scene reload too.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/util/PersistentSingleton.h"
#include "game/util/Singleton.h"
#include "game/util/StaticInstance.h"

using namespace game;

namespace {

// Each class passes itself as the template argument, so each gets a static Instance of its own
// type, separate from those of the other classes.
class Tracker : public StaticInstance<Tracker> {};

class Manager : public Singleton<Manager> {
public:
    bool setUp = false; // what a concrete class does after the rule
    // The base runs first because it decides who is the instance and marks a duplicate's object
    // for destruction. It returns normally for a duplicate too, so a derived class has to ask
    // isTheInstance before it does any work of its own.
    void onCreate() override {
        Singleton<Manager>::onCreate();
        if (isTheInstance()) setUp = true;
    }
};

class OtherManager : public Singleton<OtherManager> {};

class Keeper : public PersistentSingleton<Keeper> {};

// A scene whose build makes one object of each kind the test asks for.
class SingleInstances : public ::testing::Test {
protected:
    // The builder is set before the load that calls it. It reads managersPerLoad and withKeeper
    // when a load runs, so a test that changes them sees the effect after its next reload.
    void SetUp() override {
        scene.setSceneBuilder([this](eng::Scene& s, int) {
            build(s);
            return true;
        });
        scene.loadNow(0);
    }
    void TearDown() override {
        // Class-wide instances outlive a test's scene; quitting clears them.
        scene.quit();
        // Quitting marks the instances' objects for destruction; the flush is what removes them.
        scene.flushDestroyed();
    }
    void build(eng::Scene& s) {
        for (int i = 0; i < managersPerLoad; ++i) s.createObject("Manager")->addComponent<Manager>();
        if (withKeeper) s.createObject("Keeper")->addComponent<Keeper>();
    }
    void reload() {
        scene.requestLoad(0);
        scene.runFrame(0.02f);
    }
    template <class T>
    T* spawnOne(const char* name) {
        return scene.createObject(name)->addComponent<T>();
    }

    int managersPerLoad = 1;
    bool withKeeper = false;
    eng::Scene scene;
};

TEST_F(SingleInstances, AStaticInstanceIsTheLastObjectCreatedAndQuittingClearsItAndRemovesTheObject) {
    Tracker* first = spawnOne<Tracker>("First");
    EXPECT_EQ(Tracker::Instance.get(), first);
    Tracker* second = spawnOne<Tracker>("Second");
    EXPECT_EQ(Tracker::Instance.get(), second);

    // A Ref becomes empty when its object goes, so it can be asked after the flush, when the raw
    // pointer second must no longer be used.
    eng::Ref<eng::SceneObject> secondObject(&second->object());
    second->onQuit();
    // Instance is cleared within onQuit itself, while the object stays until the flush below.
    EXPECT_FALSE(Tracker::Instance);
    scene.flushDestroyed();
    EXPECT_FALSE(secondObject) << "quitting destroys the instance's own object";
}

TEST_F(SingleInstances, ASecondSingletonDestroysItsOwnObjectAndLeavesTheFirstAsInstance) {
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->setUp);

    Manager* second = spawnOne<Manager>("Second Manager");
    // The duplicate was marked while addComponent ran but lives on to the end of the frame, so
    // second can still be read here.
    eng::Ref<eng::SceneObject> secondObject(&second->object());
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_FALSE(second->setUp) << "the duplicate does nothing further";
    EXPECT_TRUE(secondObject->isBeingDestroyed());

    scene.runFrame(0.02f);
    EXPECT_FALSE(secondObject) << "gone at the end of the frame";
    EXPECT_EQ(Manager::Instance.get(), first) << "the duplicate's destruction leaves the instance alone";
}

TEST_F(SingleInstances, TwoInOneSceneDataLoadLeaveOnlyTheFirst) {
    // The Manager made by SetUp goes with the old scene, so the first of the two new ones becomes
    // the instance and the other is the duplicate.
    managersPerLoad = 2;
    reload();
    EXPECT_EQ(scene.findComponents<Manager>().size(), 1u);
    ASSERT_TRUE(Manager::Instance);
    EXPECT_TRUE(Manager::Instance->setUp);
}

TEST_F(SingleInstances, EachClassHasItsOwnInstance) {
    OtherManager* other = spawnOne<OtherManager>("Other");
    EXPECT_EQ(OtherManager::Instance.get(), other);
    EXPECT_NE(Manager::Instance.get(), nullptr);
    EXPECT_FALSE(other->isBeingDestroyed()) << "a Manager living does not make an OtherManager a duplicate";
}

TEST_F(SingleInstances, ADestroyedInstanceIsEmptyAndTheNextObjectTakesItsPlace) {
    Manager* first = Manager::Instance.get();
    scene.destroy(&first->object());
    // The instance is gone after the flush, so the object made next is no duplicate and runs its
    // full set-up.
    scene.flushDestroyed();
    EXPECT_FALSE(Manager::Instance);

    Manager* next = spawnOne<Manager>("Next");
    EXPECT_EQ(Manager::Instance.get(), next);
    EXPECT_TRUE(next->setUp);
}

TEST_F(SingleInstances, AfterAReloadTheNewSceneObjectIsTheInstance) {
    eng::Ref<Manager> before = Manager::Instance;
    bool emptyWhenTheNewOneWasMade = false;
    scene.setSceneBuilder([&](eng::Scene& s, int) {
        // Read inside the builder because the order matters: if the old Manager were still the
        // instance at this point, the new one would count as a duplicate and destroy itself, and
        // the reloaded scene would have none.
        emptyWhenTheNewOneWasMade = !Manager::Instance;
        build(s);
        return true;
    });
    reload();
    EXPECT_TRUE(emptyWhenTheNewOneWasMade) << "the old one went with its scene";
    EXPECT_FALSE(before);
    ASSERT_TRUE(Manager::Instance);
    EXPECT_TRUE(Manager::Instance->setUp);
    EXPECT_EQ(scene.findComponents<Manager>().size(), 1u);
}

TEST_F(SingleInstances, APersistentSingletonSurvivesReloadsAndEachReloadedCopyGoes) {
    withKeeper = true;
    // The first reload creates the Keeper that stays. Each of the three below builds another,
    // which finds the first still alive and has to go.
    reload();
    Keeper* first = Keeper::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().keptAcrossLoads());

    for (int load = 0; load < 3; ++load) {
        reload();
        scene.runFrame(0.02f); // the copy brought in by the load goes at the end of a frame
        EXPECT_EQ(Keeper::Instance.get(), first) << "load " << load;
        EXPECT_EQ(scene.findComponents<Keeper>().size(), 1u) << "load " << load;
    }
}

} // namespace
