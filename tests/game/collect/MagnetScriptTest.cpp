/*
 * Checks which entering objects a pull area sends flying and that the flight ends in a payment.
 * The table and the second test call the trigger callback directly on distant objects; the last
 * test lets the physics find the contacts. A pulled chunk turns kinematic, and a kinematic one is
 * not pulled, so the body type also marks a chunk that is already on its way.
 */
#include <gtest/gtest.h>

#include "CollectTestScene.h"
#include "engine/anim/tween.h"

using collect_test::CollectScene;
using collect_test::CollectTest;
using collect_test::Loose;

namespace {

struct PullCase {
    const char* name;
    std::string tag;
    bool hasValue;
    // None leaves the rigid body out, as for a placed gem, which is still pulled if it has a
    // value.
    Loose::Body body;
    bool pulled;
};

class PullRules : public CollectTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullRules, OnlyLooseValuablesNotYetPulledFly) {
    const PullCase& c = GetParam();
    Loose loose;
    loose.tag = c.tag;
    loose.hasValue = c.hasValue;
    loose.body = c.body;
    // At 50 units the chunk is far outside the pull radius of 2, so the call below is its only
    // contact.
    eng::SceneObject* o = run->spawn(loose, eng::Vec2(50.0f, 0.0f));
    run->frame();

    run->pull->onTriggerEnter(CollectScene::entering(*o));

    auto* tweener = o->getComponent<eng::Tweener>();
    // An ignored object may have no tweener at all, which counts as not pulled.
    EXPECT_EQ(tweener && tweener->runningCount() > 0, c.pulled);
    if (auto* body = o->getComponent<eng::RigidBody2D>()) {
        // A pulled dynamic body must become kinematic and an ignored one must stay dynamic. The
        // row that starts kinematic stays so without being pulled.
        EXPECT_EQ(body->isKinematic(), c.pulled || c.body == Loose::Body::Kinematic);
    }
}

// clang-format off
const PullCase kPullCases[] = {
    {"DynamicChunk",        "Collectable", true,  Loose::Body::Dynamic,   true},
    {"AlreadyKinematic",    "Collectable", true,  Loose::Body::Kinematic, false},
    {"GemWithoutBody",      "Collectable", true,  Loose::Body::None,      true},
    {"WithoutTag",          "",            true,  Loose::Body::Dynamic,   false},
    {"PickupWithoutValue",  "Collectable", false, Loose::Body::None,      false},
    {"ChunkWithoutValue",   "Collectable", false, Loose::Body::Dynamic,   false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Magnet, PullRules, ::testing::ValuesIn(kPullCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The chunk starts at height 0 and the first magnet is at the origin, so its flight stays level.
// The second magnet sits 30 units above and targets itself; had it taken over, the chunk would
// have climbed during the second that follows.
TEST_F(CollectTest, APulledChunkEnteringASecondPullAreaKeepsItsFirstFlight) {
    eng::SceneObject* o = run->spawn(Loose{}, eng::Vec2(50.0f, 0.0f));
    run->frame();
    run->pull->onTriggerEnter(CollectScene::entering(*o));
    eng::SceneObject* elsewhere = run->scene().createObject("Other Magnet");
    elsewhere->setPosition(eng::Vec3(50.0f, 30.0f, 0.0f));
    game::MagnetScript* second = elsewhere->addComponent<game::MagnetScript>();
    second->magnetOB = elsewhere;
    second->onTriggerEnter(CollectScene::entering(*o));
    run->seconds(1.0f);
    EXPECT_LT(o->position().y, 1.0f) << "still flying to the first magnet, not the second";
}

// Through the physics: a chunk dropped inside the pull area flies to the collector,
// is paid with the multiplier and is gone, while the machine drives on.
TEST_F(CollectTest, ChunksInThePullAreaFlyToTheMovingMagnetAndArePaid) {
    run->machineObject->getComponent<game::MachineMovement>()->canMove = true;
    auto* body = run->machineObject->getComponent<eng::RigidBody2D>();
    // About 1.58 and 1.56 from the centre: inside the pull radius of 2 but outside the collector's
    // 0.3, so both have to fly before they are paid. The far chunk at 6 stays out of reach.
    eng::SceneObject* a = run->spawn(Loose{}, eng::Vec2(1.5f, 0.5f), "Chunk");
    eng::SceneObject* b = run->spawn(Loose{}, eng::Vec2(-1.2f, -1.0f), "Chunk");
    eng::SceneObject* far = run->spawn(Loose{}, eng::Vec2(6.0f, 0.0f), "Far Chunk");
    // These references turn false once their object is destroyed, which the raw pointers cannot
    // show.
    eng::Ref<eng::SceneObject> aRef(a), bRef(b), farRef(far);
    body->setVelocity(eng::Vec2(0.0f, -0.5f));
    run->frame();
    // One frame is enough for the physics to report the entry and for the pull to begin.
    EXPECT_TRUE(a->getComponent<eng::RigidBody2D>()->isKinematic());
    run->seconds(2.2f);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(farRef) << "outside the pull area nothing happens";
    // Two chunks of 30 at multiplier 3 give 180; the far chunk adds nothing.
    EXPECT_EQ(balance(), 2 * 30 * 3);
    // At 0.5 units per second the machine covers about 1.1 in this time, so the chunks had to
    // follow a moving target.
    EXPECT_LT(run->machineObject->position().y, -0.5f) << "the machine moved while they flew";
}

} // namespace
