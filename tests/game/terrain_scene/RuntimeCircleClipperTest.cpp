// The touch clipper follows every press and move of the frame in turn, so a
// finger that goes down and up within one frame still digs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_system.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/RuntimeCircleClipper.h"

using namespace game;
using eng::Vec2;
using eng::Vec3;

namespace {

// Ground left in the terrain, square world units (holes count negative).
double groundArea(const DestructibleTerrain& terrain) {
    double twiceArea = 0.0;
    for (auto& block : terrain.blocks)
        for (const Polygon& ring : block->Polygons())
            for (size_t i = 0; i < ring.size(); ++i) {
                const IntPoint& p = ring[i];
                const IntPoint& q = ring[(i + 1) % ring.size()];
                twiceArea += static_cast<double>(p.X) * static_cast<double>(q.Y) -
                    static_cast<double>(q.X) * static_cast<double>(p.Y);
            }
    return twiceArea / 2.0 / 1e10;
}

// The default 10-point circle of radius 0.6.
const double kCircleArea = 5.0 * 0.36 * std::sin(36.0 * 3.14159265358979 / 180.0);

// A terrain seen by a camera that looks at its centre: the screen's centre is
// terrain point (5, 5), and 96 pixels are one world unit.
struct TouchedGround {
    TouchedGround() {
        eng::rng().seed(5);
        scene.addSystem<eng::PhysicsSystem>();
        scene.addSystem<eng::RenderSystem>()->setScreenSize(Vec2(540, 960));
        eng::SceneObject* cam = scene.createObject("Camera");
        cam->setPosition(Vec3(0, -5, -10));
        cam->addComponent<eng::CameraComponent>()->orthographic = true; // 5 units above and below the centre
        eng::SceneObject* ground = scene.createObject("Terrain");
        ground->setPosition(Vec3(-5, -10, 0));
        terrain = ground->addComponent<DestructibleTerrain>();
        clipper = scene.createObject("Touch")->addComponent<RuntimeCircleClipper>();
        clipper->terrain = terrain;
        frame({});
    }
    void frame(const std::function<void(eng::InputState&)>& feed) {
        scene.input().beginFrame();
        if (feed) feed(scene.input());
        scene.runFrame(0.02f);
    }

    eng::Scene scene;
    DestructibleTerrain* terrain = nullptr;
    RuntimeCircleClipper* clipper = nullptr;
};

const Vec2 kCentre{270, 480};

TEST(TouchClipper, ATapWithinOneFrameCutsItsCircleWhereItPressed) {
    TouchedGround g;
    double untouched = groundArea(*g.terrain);
    g.frame([](eng::InputState& in) {
        in.pointerDown(kCentre);
        in.pointerUp(kCentre);
    });
    EXPECT_EQ(g.clipper->cuts(), 1);
    EXPECT_NEAR(untouched - groundArea(*g.terrain), kCircleArea, 1e-3);
    EXPECT_NEAR(g.clipper->currentTouchPoint.x, 5.0f, 1e-3);
    EXPECT_NEAR(g.clipper->currentTouchPoint.y, 5.0f, 1e-3);
    EXPECT_EQ(g.clipper->touchPhase, eng::TouchPhase::Ended);
}

TEST(TouchClipper, EachPressAndFarMoveOfTheFrameCutsInTheOrderTheyCame) {
    const Vec2 across(240, 0); // 2.5 world units
    struct Case {
        const char* what;
        std::function<void(eng::InputState&)> feed;
        long cuts;
        double area; // cut out of the ground
    };
    // A slide of 5 units: the capsule's two half circles and the 5 x 1.2 strip between them.
    const Case cases[] = {
        {"press, release, press elsewhere",
         [&](eng::InputState& in) {
             in.pointerDown(kCentre - across);
             in.pointerUp(kCentre - across);
             in.pointerDown(kCentre + across);
         },
         2, 2 * kCircleArea},
        {"a press and a long slide",
         [&](eng::InputState& in) {
             in.pointerDown(kCentre - across);
             in.pointerMove(kCentre + across);
             in.pointerUp(kCentre + across);
         },
         2, kCircleArea + 6.0},
        {"another finger only", [&](eng::InputState& in) { in.fingerDown(1, kCentre); }, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchedGround g;
        double untouched = groundArea(*g.terrain);
        g.frame(c.feed);
        EXPECT_EQ(g.clipper->cuts(), c.cuts);
        double cut = untouched - groundArea(*g.terrain);
        EXPECT_NEAR(cut, c.area, 1e-3);
        long cuts = g.clipper->cuts();
        g.frame([&](eng::InputState& in) { in.pointerUp(kCentre + across); });
        EXPECT_EQ(g.clipper->cuts(), cuts) << "a release digs nothing";
    }
}

} // namespace
