// Calls through stale ids: ignored, and named by a warning in debug builds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

#ifdef NDEBUG
// A constant instead of more #ifdefs lets the test below compile both branches in either build.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// A world where one body and one shape were destroyed and their slots reused,
// so the stale ids point at slots that hold something else now.
struct ReusedSlots {
    PhysicsWorld world;
    BodyId staleBody;
    ShapeId staleShape;
    BodyId body;
    ShapeId shape;

    // Order matters: the first body has to be destroyed before the second is created, or the slots
    // would not be free for reuse. The two differ in user data, position, edge length and
    // friction, so a call that reaches the wrong one can be noticed.
    ReusedSlots() {
        staleBody = world.createBody({.type = BodyType::Dynamic, .userData = 1});
        staleShape = world.addEdge(staleBody, std::vector<Vec2>{{0.0f, 0.0f}, {1.0f, 0.0f}});
        // Takes the attached edge along, which makes staleShape stale as well.
        world.destroyBody(staleBody);
        body = world.createBody({.type = BodyType::Dynamic, .position = {3.0f, 4.0f}, .userData = 2});
        shape = world.addEdge(body, std::vector<Vec2>{{0.0f, 0.0f}, {2.0f, 0.0f}}, {.friction = 0.25f});
    }
};

struct StaleCall {
    // Must match the method name in the warning exactly, because the test builds the expected
    // prefix from it.
    const char* call;
    std::function<void(ReusedSlots&)> run;
};

void PrintTo(const StaleCall& c, std::ostream* out) { *out << c.call; }

class StaleIdCall : public ::testing::TestWithParam<StaleCall> {};

TEST_P(StaleIdCall, IsIgnoredAndNamedInDebugBuilds) {
    ReusedSlots w;
    // Fatal checks, because without reused slots the rest would not show that a stale id is kept
    // away from the slot's new holder.
    ASSERT_EQ(w.body.index, w.staleBody.index);
    ASSERT_EQ(w.shape.index, w.staleShape.index);
    // Created after the world is set up, so the only lines it can hold come from the call under
    // test.
    LogCapture log;
    GetParam().run(w);

    if (kDebugBuild) {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        const std::string& text = log.lines()[0].text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. For setPosition the text must begin with "PhysicsWorld::setPosition: stale ".
        EXPECT_EQ(text.rfind(std::string("PhysicsWorld::") + GetParam().call + ": stale ", 0), 0u) << text;
        EXPECT_NE(text.find("ignored"), std::string::npos) << text;
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
    // Whatever took the slots is untouched.
    EXPECT_EQ(w.world.position(w.body), (Vec2{3.0f, 4.0f}));
    // These values are the ones the stale calls try to change: setLinearVelocity passes (5,5),
    // setUserData passes 7, setEnabled passes false, addBox would add a second shape and
    // setFriction passes 0.9.
    EXPECT_EQ(w.world.linearVelocity(w.body), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(w.world.userData(w.body), 2u);
    EXPECT_TRUE(w.world.isEnabled(w.body));
    EXPECT_EQ(w.world.shapesOf(w.body), std::vector<ShapeId>{w.shape});
    EXPECT_FLOAT_EQ(w.world.friction(w.shape), 0.25f);
    EXPECT_EQ(w.world.edgePoints(w.shape).size(), 2u);
}

const std::vector<Vec2> kPoints{{0.0f, 1.0f}, {5.0f, 1.0f}};

// Covers setters and getters, for bodies and for shapes. Calls that return something also check
// the neutral answer: a zero vector, a null id or false.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, StaleIdCall,
    ::testing::Values(StaleCall{"setPosition",
                                [](ReusedSlots& w) {
                                    w.world.setPosition(w.staleBody, {-9.0f, 0.0f});
                                }},
                      StaleCall{"setTransform",
                                [](ReusedSlots& w) {
                                    w.world.setTransform(w.staleBody, {-9.0f, 0.0f}, 1.0f);
                                }},
                      StaleCall{"setLinearVelocity",
                                [](ReusedSlots& w) {
                                    w.world.setLinearVelocity(w.staleBody, {5.0f, 5.0f});
                                }},
                      StaleCall{"setEnabled", [](ReusedSlots& w) { w.world.setEnabled(w.staleBody, false); }},
                      StaleCall{"setUserData", [](ReusedSlots& w) { w.world.setUserData(w.staleBody, 7); }},
                      StaleCall{"position", [](ReusedSlots& w) { EXPECT_EQ(w.world.position(w.staleBody), Vec2{}); }},
                      StaleCall{"addBox",
                                [](ReusedSlots& w) {
                                    // The refused call hands back a null id, which the caller can
                                    // test for.
                                    EXPECT_TRUE(w.world.addBox(w.staleBody, {1.0f, 1.0f}).isNull());
                                }},
                      StaleCall{"setEdgePoints",
                                [](ReusedSlots& w) { EXPECT_FALSE(w.world.setEdgePoints(w.staleShape, kPoints)); }},
                      StaleCall{"setFriction", [](ReusedSlots& w) { w.world.setFriction(w.staleShape, 0.9f); }},
                      StaleCall{"bodyOf", [](ReusedSlots& w) { EXPECT_TRUE(w.world.bodyOf(w.staleShape).isNull()); }}));

TEST(StaleIds, AskingOrDestroyingAgainAndEmptyIdsSayNothing) {
    // Asking is how a caller finds out, destroying twice is a normal end (a body
    // takes its shapes along, their owners let go afterwards), and an empty id
    // was never anything.
    ReusedSlots w;
    LogCapture log;
    EXPECT_FALSE(w.world.contains(w.staleBody));
    EXPECT_FALSE(w.world.contains(w.staleShape));
    // The shape went with its body in the setup, so this is the second destruction of both.
    w.world.destroyShape(w.staleShape);
    w.world.destroyBody(w.staleBody);
    // An empty id is dropped without a warning even by setPosition, which does warn about a stale
    // one.
    w.world.setPosition(BodyId{}, {1.0f, 1.0f});
    EXPECT_EQ(w.world.friction(ShapeId{}), 0.0f);
    // The message after << is evaluated only when the check fails, and then there is a first line
    // to print.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // The slots were reused, so a repeated destroy that went by index alone would have removed
    // these two.
    EXPECT_TRUE(w.world.contains(w.body));
    EXPECT_TRUE(w.world.contains(w.shape));
}

} // namespace
} // namespace eng
