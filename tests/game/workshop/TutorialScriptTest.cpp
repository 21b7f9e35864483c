// The first-run tutorial across drops, Play, driving and scene reloads.
#include <gtest/gtest.h>

#include "WorkshopTestScene.h"
#include "engine/anim/animator.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/TutorialScript.h"

using namespace workshop_test;

namespace {

// Reads the save store rather than the component, so the tests check exactly what the next scene
// load will find.
int progress() { return Volmar::SaveSystem::LoadData<int>(game::kTutorialPartsKey); }
bool complete() { return Volmar::SaveSystem::LoadData<bool>(game::kTutorialKey); }
// The object must carry an Animator, since the result of the lookup is used unchecked. Hand and
// Arrow are both built with one.
bool flag(eng::SceneObject* o, const char* name) { return o->getComponent<eng::Animator>()->getBool(name); }

class Tutorial : public WorkshopTest {
protected:
    void mountDrill() { w->dragAndDrop(WorkshopScene::iconSpot(kDrill), WorkshopScene::slotSpot(0)); }
    void mountPropeller() { w->dragAndDrop(WorkshopScene::iconSpot(kPropeller), WorkshopScene::slotSpot(4)); }
};

TEST_F(Tutorial, AFreshInstallShowsTheHandForTheDrill) {
    start();
    EXPECT_TRUE(w->hand()->shownSelf());
    EXPECT_FALSE(flag(w->hand(), "Part2"));
    EXPECT_FALSE(w->arrow()->shownSelf());
    EXPECT_EQ(progress(), 1);
}

TEST_F(Tutorial, TheDrillSwitchesTheGestureAndThePropellerHidesTheHand) {
    start();
    mountDrill();
    EXPECT_EQ(progress(), 2);
    EXPECT_TRUE(w->hand()->shownSelf());
    EXPECT_TRUE(flag(w->hand(), "Part2"));
    mountPropeller();
    EXPECT_EQ(progress(), 3);
    EXPECT_FALSE(w->hand()->shownSelf());
}

TEST_F(Tutorial, APropellerFirstJumpsToTheEndAndALaterDrillKeepsIt) {
    start();
    mountPropeller();
    // The stored step goes from 1 straight to 3. The drill mounted afterwards must not pull it
    // back to 2, the value it writes when it comes first.
    EXPECT_EQ(progress(), 3);
    EXPECT_FALSE(w->hand()->shownSelf());
    mountDrill();
    EXPECT_EQ(progress(), 3);
    EXPECT_FALSE(w->hand()->shownSelf());
}

TEST_F(Tutorial, EachRestartReplaysTheStoredProgress) {
    struct Case {
        int stored;
        bool handShown;
        bool propellerGesture;
        int after;
    };
    // Columns follow the struct: stored step, hand visible, Part2 gesture, step after the restart.
    // Only 0 changes on loading, to 1; a stored 2 brings the hand back with the propeller gesture,
    // and 3 keeps it hidden.
    const Case cases[] = {{0, true, false, 1}, {1, true, false, 1}, {2, true, true, 2}, {3, false, false, 3}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Must be written before the reload, because the tutorial of the newly built scene is the
        // one that has to pick it up.
        Volmar::SaveSystem::SaveData<int>(game::kTutorialPartsKey, c.stored);
        w->reload();
        ASSERT_NE(w->tutorial(), nullptr);
        EXPECT_EQ(w->hand()->shownSelf(), c.handShown);
        EXPECT_EQ(flag(w->hand(), "Part2"), c.propellerGesture);
        EXPECT_EQ(progress(), c.after);
    }
}

TEST_F(Tutorial, PlayShowsTheArrowAndTheFirstDriveSendsItAwayTwoSecondsLater) {
    start();
    mountDrill();
    mountPropeller();
    game::TutorialScript& tutorial = *w->tutorial();
    tutorial.fourthStepTutorial();
    EXPECT_TRUE(w->arrow()->shownSelf());
    tutorial.fifthStepTutorial();
    EXPECT_TRUE(flag(w->arrow(), "Off"));
    w->frames(1.0f);
    // The repeated call comes one second into the wait and must neither add a second sequence nor
    // restart the first.
    tutorial.fifthStepTutorial(); // driving calls it on every step
    EXPECT_EQ(tutorial.runningSequences(), 1u);
    w->scene().time().scale = 0.0f;
    w->frames(3.0f);
    EXPECT_TRUE(w->arrow()->shownSelf()) << "the wait is in game time";
    w->scene().time().scale = 1.0f;
    // Game time since the first drive is now 1.0 + 0.9 = 1.9 seconds, as the three seconds at
    // scale 0 add nothing. The next 0.2 brings it to 2.1, past the two-second wait.
    w->frames(0.9f);
    EXPECT_TRUE(w->arrow()->shownSelf());
    EXPECT_FALSE(complete());
    w->frames(0.2f);
    EXPECT_FALSE(w->arrow()->shownSelf());
    EXPECT_TRUE(complete());
}

TEST_F(Tutorial, OnceCompleteTheNextStartRemovesTheTutorialAndItsObjects) {
    start();
    Volmar::SaveSystem::SaveData<bool>(game::kTutorialKey, true);
    w->reload();
    w->frame(); // destruction ends the frame
    EXPECT_EQ(w->tutorial(), nullptr);
    EXPECT_EQ(w->hand(), nullptr);
    EXPECT_EQ(w->arrow(), nullptr);
    mountDrill();
    EXPECT_EQ(slotContent(w->slot(0)), "Drill") << "drops work without the tutorial";
    // The 1 was stored by the first start. The drill would have made it 2 had the tutorial still
    // been listening.
    EXPECT_EQ(progress(), 1);
}

TEST_F(Tutorial, QuittingAfterPlayButBeforeDrivingShowsTheArrowAgainNextTime) {
    start();
    mountDrill();
    mountPropeller();
    w->tutorial()->fourthStepTutorial();
    w->reload();
    EXPECT_FALSE(complete());
    EXPECT_FALSE(w->hand()->shownSelf());
    EXPECT_FALSE(w->arrow()->shownSelf());
    w->tutorial()->fourthStepTutorial();
    EXPECT_TRUE(w->arrow()->shownSelf());
}

TEST_F(Tutorial, PlayAfterCompletionShowsNoArrow) {
    start();
    // Set without a reload, so both steps run on a component that started before the tutorial was
    // complete.
    Volmar::SaveSystem::SaveData<bool>(game::kTutorialKey, true);
    w->tutorial()->fourthStepTutorial();
    EXPECT_FALSE(w->arrow()->shownSelf());
    w->tutorial()->fifthStepTutorial();
    EXPECT_EQ(w->tutorial()->runningSequences(), 0u);
}

} // namespace
