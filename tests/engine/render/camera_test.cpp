/*
 * Checks that the camera's conversions between pixels, world points and rays agree with each other
 * and with fixed numbers. The parameterised tests build a camera from each case and go from a
 * pixel out to the world and back, in both projections, straight and turned. Such a round trip
 * cannot see a mistake that both directions share, so the plain tests pin the axes, the scale and
 * the clip range with values worked out by hand.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace eng {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct CameraCase {
    const char* name;
    ProjectionKind projection;
    Vec3 position;
    Vec3 eulerDegrees;
};

class CameraRoundTrip : public testing::TestWithParam<CameraCase> {};

// Sets the field of view as well as the half height, so one function serves both projections. The
// viewport is not square, which lets a mix-up of width and height show.
Camera makeCamera(const CameraCase& c) {
    Camera camera;
    camera.projection = c.projection;
    camera.position = c.position;
    camera.rotation = Quat(c.eulerDegrees * kDegToRad);
    camera.fieldOfViewDegrees = 50.0f;
    camera.viewHalfHeight = 6.0f;
    camera.setViewportSize(Vec2(540.0f, 960.0f));
    return camera;
}

TEST_P(CameraRoundTrip, ScreenToWorldToScreenReturnsThePixelAndDepth) {
    const Camera camera = makeCamera(GetParam());
    for (Vec2 pixel : {Vec2(0, 0), Vec2(270, 480), Vec2(539, 959), Vec2(13.5f, 700.25f)}) {
        for (float depth : {0.5f, 10.0f, 250.0f}) {
            const Vec3 world = camera.screenToWorld(pixel, depth);
            const Vec3 back = camera.worldToScreen(world);
            EXPECT_NEAR(back.x, pixel.x, 0.05f) << "depth " << depth;
            EXPECT_NEAR(back.y, pixel.y, 0.05f) << "depth " << depth;
            // The tolerance grows with the depth, as float rounding does: 0.025 at 250, but
            // 0.00005 at 0.5.
            EXPECT_NEAR(back.z, depth, depth * 1e-4f);
        }
    }
}

TEST_P(CameraRoundTrip, RayPassesThroughThePixelAtEveryDepth) {
    const Camera camera = makeCamera(GetParam());
    const Vec2 pixel(100.0f, 820.0f);
    const Ray ray = camera.screenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Distance 0 tests the ray's origin itself, which must already project onto the pixel. Depth
    // is not compared, because distance along a slanted ray is not depth in front of the camera.
    for (float distance : {0.0f, 3.0f, 40.0f}) {
        const Vec3 onScreen = camera.worldToScreen(ray.at(distance));
        EXPECT_NEAR(onScreen.x, pixel.x, 0.05f);
        EXPECT_NEAR(onScreen.y, pixel.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projections, CameraRoundTrip,
    testing::Values(CameraCase{"PerspectiveIdentity", ProjectionKind::Perspective, Vec3(0, 0, -10), Vec3(0)},
                    CameraCase{"PerspectiveTurned", ProjectionKind::Perspective, Vec3(3, -7, -12), Vec3(15, -20, 30)},
                    CameraCase{"OrthographicIdentity", ProjectionKind::Orthographic, Vec3(0, 0, -10), Vec3(0)},
                    CameraCase{"OrthographicTurned", ProjectionKind::Orthographic, Vec3(-2, 5, -3), Vec3(-10, 25, -5)}),
    [](const testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

TEST(Camera, IdentityCameraLooksAlongPlusZWithXRightAndYUpOnScreen) {
    Camera camera;
    camera.position = Vec3(1.0f, 2.0f, -10.0f);
    camera.setViewportSize(Vec2(400.0f, 800.0f));
    // The point lies straight ahead, so it lands in the middle of the 400x800 viewport, at depth 0
    // - (-10) = 10.
    const Vec3 centre = camera.worldToScreen(Vec3(1.0f, 2.0f, 0.0f));
    expectNear(centre, Vec3(200.0f, 400.0f, 10.0f), 1e-3f);
    // World +x is to the right of the screen, world +y towards the top (smaller pixel y).
    EXPECT_GT(camera.worldToScreen(Vec3(2.0f, 2.0f, 0.0f)).x, 200.0f);
    EXPECT_LT(camera.worldToScreen(Vec3(1.0f, 3.0f, 0.0f)).y, 400.0f);
}

TEST(Camera, PerspectiveViewEdgesMatchTheFieldOfView) {
    Camera camera;
    camera.position = Vec3(0.0f);
    camera.fieldOfViewDegrees = 90.0f; // half height equals the distance
    camera.setViewportSize(Vec2(200.0f, 100.0f));
    expectNear(camera.screenToWorld(Vec2(100.0f, 0.0f), 5.0f), Vec3(0.0f, 5.0f, 5.0f), 1e-4f);
    // The right edge follows from the aspect: 200 / 100 = 2, so a half height of 5 gives a half
    // width of 10.
    expectNear(camera.screenToWorld(Vec2(200.0f, 50.0f), 5.0f), Vec3(10.0f, 0.0f, 5.0f), 1e-4f);
}

TEST(Camera, OrthographicSizeIsHalfTheVisibleHeightAtAnyDepth) {
    Camera camera;
    camera.projection = ProjectionKind::Orthographic;
    camera.viewHalfHeight = 4.0f;
    camera.position = Vec3(0.0f, 0.0f, -10.0f);
    camera.setViewportSize(Vec2(300.0f, 600.0f));
    for (float depth : {1.0f, 50.0f}) {
        // The bottom-left pixel: half height 4 and aspect 300 / 600 give a half width of 2. Depth
        // changes z alone, to -9 and 40.
        expectNear(camera.screenToWorld(Vec2(0.0f, 600.0f), depth), Vec3(-2.0f, -4.0f, depth - 10.0f), 1e-4f);
    }
}

TEST(Camera, PointsInsideTheFrustumLandInsideClipSpace) {
    Camera camera;
    camera.nearPlane = 0.5f;
    camera.farPlane = 100.0f;
    camera.setViewportSize(Vec2(100.0f, 100.0f));
    const Vec3 nearPoint = camera.screenToWorld(Vec2(50.0f), 0.5f);
    const Vec3 farPoint = camera.screenToWorld(Vec2(50.0f), 100.0f);
    const Vec4 nearClip = camera.viewProjection() * Vec4(nearPoint, 1.0f);
    const Vec4 farClip = camera.viewProjection() * Vec4(farPoint, 1.0f);
    // OpenGL's clip range runs from -1 at the near plane to 1 at the far plane, once divided by w.
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-3f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

} // namespace
} // namespace eng
