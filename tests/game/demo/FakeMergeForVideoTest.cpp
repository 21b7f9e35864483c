/*
 * Runs a scripted merge show in small fixed frames and checks, at set game times, which of its
 * objects are visible, how large they are and where they stand. The fixture builds a bare scene,
 * wires nine named objects to the component and runs one frame of zero length to start it. After
 * that runUntil steps the clock and the tests read the objects directly. Time moves only forward,
 * so the checks within a test must be in order of time. The last test builds its own scene to show
 * that unset and destroyed objects do not stop the show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/scene.h"
#include "game/demo/FakeMergeForVideo.h"

using namespace game;

namespace {

using Names = std::set<std::string>;

// Frames of 0.05 s: every wait of the show is a whole number of them, so each
// step lands on a frame and the times below are exact.
constexpr float kFrame = 0.05f;

class MergeShow : public ::testing::Test {
protected:
    void SetUp() override {
        // The component's objects are filled in after it is added but before the first frame,
        // since that frame starts the show.
        show = scene.createObject("Show")->addComponent<FakeMergeForVideo>();
        show->shittyDrill1 = place("shittyDrill1", {-1.0f, 0.0f, 0.0f});
        show->shittyDrill2 = place("shittyDrill2", {1.0f, 0.0f, 0.0f});
        // The strong part waits where the first weak one stands, at x = -1, so it appears on the
        // spot where the pair meets. The batteries are laid out the same way, two units lower.
        show->badAssDrill = place("badAssDrill", {-1.0f, 0.0f, 0.0f});
        show->fakeDrillOnMachine = place("fakeDrillOnMachine", {0.0f, 3.0f, 0.0f});
        show->shittyBattery1 = place("shittyBattery1", {-1.0f, -2.0f, 0.0f});
        show->shittyBattery2 = place("shittyBattery2", {1.0f, -2.0f, 0.0f});
        show->badAssBattery = place("badAssBattery", {-1.0f, -2.0f, 0.0f});
        show->fakeBatteryOnMachine = place("fakeBatteryOnMachine", {0.5f, 4.0f, 0.0f});
        // This must stay the last object placed, because thing() returns the back of the list.
        show->thing = place("thing", {0.0f, -4.0f, 0.0f});
        thing()->setShown(false); // the show's start must bring it up
        scene.runFrame(0.0f); // starts the show at game time 0
    }

    // Creates the object and also records it in the list that object(), thing() and visible()
    // read; one made without this helper would be missed by all three.
    eng::SceneObject* place(const std::string& name, eng::Vec3 position) {
        eng::SceneObject* object = scene.createObject(name);
        object->setPosition(position);
        nine.push_back(object);
        return object;
    }
    eng::SceneObject* object(const std::string& name) {
        for (eng::SceneObject* o : nine)
            if (o->name() == name) return o;
        // An unknown name fails the test but still yields a valid object, so callers can use the
        // result without a null check.
        ADD_FAILURE() << "no object " << name;
        return nine.front();
    }
    eng::SceneObject* thing() { return nine.back(); }

    // Stops at the first frame that reaches the time, and runs none if it is already past. The
    // margin of 1e-4 absorbs rounding in the summed steps: 1.0 s is 20 frames, and a sum a hair
    // below it would otherwise cost a 21st. The time scale must not be 0, or game time stands
    // still and the loop does not end.
    void runUntil(double seconds) {
        while (scene.time().gameSeconds < seconds - 1e-4) scene.runFrame(kFrame);
    }
    Names visible() const {
        Names names;
        for (eng::SceneObject* o : nine)
            if (o->shownSelf()) names.insert(o->name());
        return names;
    }

    eng::Scene scene;
    FakeMergeForVideo* show = nullptr;
    std::vector<eng::SceneObject*> nine;
};

TEST_F(MergeShow, ShowsEachObjectOnlyWhileItsPartOfTheShowRuns) {
    struct Case {
        double at;
        Names shown;
    };
    // Rows must stay sorted by time. Many come in pairs, the last frame before a change and the
    // frame of the change: at 4.85 s both weak drills are still up, and one frame later, at 4.9 s,
    // the strong one has replaced them. The row at 40 s shows that nothing changes after the end.
    const Case cases[] = {
        {0.0, {"thing"}},
        {0.95, {"thing"}},
        {1.0, {"shittyDrill1", "thing"}},
        {2.2, {"shittyDrill1", "thing"}},
        {2.25, {"shittyDrill1", "shittyDrill2", "thing"}},
        {4.85, {"shittyDrill1", "shittyDrill2", "thing"}},
        {4.9, {"badAssDrill", "thing"}},
        {7.1, {"badAssDrill", "thing"}},
        {7.15, {"fakeDrillOnMachine", "thing"}},
        {10.1, {"fakeDrillOnMachine", "thing"}},
        {10.15, {"fakeDrillOnMachine", "shittyBattery1", "thing"}},
        {11.4, {"fakeDrillOnMachine", "shittyBattery1", "shittyBattery2", "thing"}},
        {14.05, {"fakeDrillOnMachine", "badAssBattery", "thing"}},
        {16.25, {"fakeDrillOnMachine", "badAssBattery", "thing"}},
        {16.3, {"fakeDrillOnMachine", "fakeBatteryOnMachine", "thing"}},
        {22.25, {"fakeDrillOnMachine", "fakeBatteryOnMachine", "thing"}},
        {22.3, {"fakeDrillOnMachine", "fakeBatteryOnMachine"}},
        {40.0, {"fakeDrillOnMachine", "fakeBatteryOnMachine"}},
    };
    for (const Case& c : cases) {
        runUntil(c.at);
        EXPECT_EQ(visible(), c.shown) << "at " << c.at << " s";
    }
}

TEST_F(MergeShow, TheMountedDrillAppearsAtSevenPointOneFiveAndStaysToTheEnd) {
    // A negative time means not seen yet, so only the first appearance is recorded.
    double appearedAt = -1.0;
    while (scene.time().gameSeconds < 25.0) {
        scene.runFrame(kFrame);
        bool shown = object("fakeDrillOnMachine")->shownSelf();
        if (shown && appearedAt < 0.0) appearedAt = scene.time().gameSeconds;
        // From the first appearance on, each frame up to 25 s is checked, which also covers the
        // end of the show at 22.3 s and would catch a flicker between the times in the table
        // above.
        if (appearedAt >= 0.0) {
            ASSERT_TRUE(shown) << "hidden again at " << scene.time().gameSeconds << " s";
        }
    }
    EXPECT_NEAR(appearedAt, 7.15, 1e-4);
}

TEST_F(MergeShow, PopsGrowsShrinksAndBurstsToTheScalesOfEachStep) {
    struct Case {
        double at;
        const char* name;
        float scale;
    };
    // A part overshoots and then settles: the weak drill appears at 1.0 s, peaks at 1.25 s and
    // rests at 1.4 s, and the strong one keeps the same gaps with 4.9, 5.15 and 5.3 s. Batteries
    // use ten times the drills' scales, 13 against 1.3. At 4.8 s the weak drill has shrunk to
    // nothing, though it is not hidden until 4.9 s.
    const Case cases[] = {
        {1.0, "shittyDrill1", 0.0f}, // popped in from nothing
        {1.25, "shittyDrill1", 1.3f},    {1.4, "shittyDrill1", 0.67f},    {4.7, "shittyDrill2", 1.3f},
        {4.8, "shittyDrill1", 0.0f},     {5.15, "badAssDrill", 1.7f},     {5.3, "badAssDrill", 1.3f},
        {10.4, "shittyBattery1", 13.0f}, {10.55, "shittyBattery1", 6.7f}, {13.85, "shittyBattery2", 13.0f},
        {14.05, "shittyBattery2", 0.0f}, {14.3, "badAssBattery", 17.0f},  {14.45, "badAssBattery", 13.0f},
        {22.05, "thing", 2.6f},          {22.3, "thing", 0.0f},
    };
    for (const Case& c : cases) {
        runUntil(c.at);
        eng::Vec3 s = object(c.name)->localScale();
        EXPECT_NEAR(s.x, c.scale, 1e-4) << c.name << " at " << c.at << " s";
        EXPECT_NEAR(s.y, c.scale, 1e-4) << c.name << " at " << c.at << " s";
        EXPECT_NEAR(s.z, c.scale, 1e-4) << c.name << " at " << c.at << " s";
    }
    EXPECT_NEAR(object("fakeDrillOnMachine")->localScale().x, 1.0f, 1e-6) << "a mounted part is only shown";
}

TEST_F(MergeShow, TheSecondOfEachPairLandsOnTheFirstAndTheStrongPartOnTheMachine) {
    runUntil(3.5);
    const eng::Vec3 drillStart = object("shittyDrill2")->position();
    runUntil(4.0);
    const eng::Vec3 halfway = object("shittyDrill2")->position();
    // Strictly between start and goal at 4.0 s: a jump at either end of the flight would fail one
    // of these two checks.
    EXPECT_LT(halfway.x, drillStart.x) << "glides rather than jumps";
    EXPECT_GT(halfway.x, object("shittyDrill1")->position().x);
    runUntil(4.5);
    EXPECT_NEAR(object("shittyDrill2")->position().x, -1.0f, 1e-4);
    // On this frame the flying drill is hidden and the mounted one shown, so it has to have
    // arrived at the mount's height, y = 3, for the swap to look seamless. The battery does the
    // same at 16.3 s.
    runUntil(7.15);
    EXPECT_NEAR(object("badAssDrill")->position().y, 3.0f, 1e-4);
    runUntil(13.65);
    EXPECT_NEAR(object("shittyBattery2")->position().x, -1.0f, 1e-4);
    runUntil(16.3);
    eng::Vec3 battery = object("badAssBattery")->position();
    EXPECT_NEAR(battery.x, 0.5f, 1e-4);
    EXPECT_NEAR(battery.y, 4.0f, 1e-4);
}

TEST_F(MergeShow, AStrongDrillFliesToWhereTheMountStoodWhenItSetOff) {
    runUntil(6.15); // the flight starts on this frame
    // Moved only after the frame that starts the flight. The mount stood at x = 0 then and is at 2
    // now, so a drill that still lands at 0 took its goal once, at the start.
    object("fakeDrillOnMachine")->setPosition({2.0f, 3.0f, 0.0f});
    runUntil(7.15);
    EXPECT_NEAR(object("badAssDrill")->position().x, 0.0f, 1e-4) << "it does not follow later moves";
}

TEST_F(MergeShow, ThePausedGameHoldsTheShow) {
    runUntil(4.0);
    const Names before = visible();
    const eng::Vec3 flying = object("shittyDrill2")->position();
    scene.time().scale = 0.0f;
    // Counts frames because runUntil waits for game time, which does not pass at scale 0.
    for (int i = 0; i < 400; ++i) scene.runFrame(kFrame); // 20 s of real time
    EXPECT_EQ(visible(), before);
    EXPECT_EQ(object("shittyDrill2")->position().x, flying.x);
    EXPECT_NEAR(scene.time().gameSeconds, 4.0, 1e-4);

    scene.time().scale = 1.0f;
    // Times are game seconds, so the pause does not shift them and the mounted drill is still due
    // at 7.15 s.
    runUntil(7.1);
    EXPECT_FALSE(object("fakeDrillOnMachine")->shownSelf());
    runUntil(7.15);
    EXPECT_TRUE(object("fakeDrillOnMachine")->shownSelf()) << "the show resumes where it stood";
}

TEST(MergeShowWithoutObjects, ObjectsMissingFromTheSceneAreSkipped) {
    eng::Scene scene;
    auto* show = scene.createObject("Show")->addComponent<FakeMergeForVideo>();
    eng::SceneObject* thing = scene.createObject("thing");
    show->thing = thing;
    eng::SceneObject* goneDrill = scene.createObject("gone");
    // One object is set and then destroyed before the show starts, while the other fields besides
    // thing are left unset, so both kinds of absence are met.
    show->badAssDrill = goneDrill;
    scene.destroy(goneDrill);
    scene.runFrame(0.0f);
    // 450 frames of 0.05 s are 22.5 s, just past the show's last step at 22.3 s. That step hides
    // the thing, so finding it hidden proves that no earlier step got stuck.
    for (int i = 0; i < 22 * 20 + 10; ++i) scene.runFrame(kFrame);
    EXPECT_FALSE(thing->shownSelf()) << "the show ran to its end";
}

} // namespace
