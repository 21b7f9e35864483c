// The run's HUD as it is drawn after Play, at phone and desktop sizes: the
// workshop's settings and the empty slot rings stay behind in the workshop,
// and what a driving player reads or presses (money, depth, fuel, stick, the
// pause button) is on screen, clear of each other and of the machine.
#include <gtest/gtest.h>

#include "engine/ui/rect_layout.h"
#include "tests/support/scene_driver.h"

namespace {

// Half a pixel of slack on each side absorbs rounding in the layout: on a screen 540 wide, a right
// edge at 540.5 still passes.
bool inside(const eng::ScreenRect& r, eng::Vec2 screen) {
    return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max().x <= screen.x + 0.5f && r.max().y <= screen.y + 0.5f;
}
// The comparisons are strict, so rectangles that merely share an edge don't overlap.
bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class RunHudAtSize : public ::testing::TestWithParam<eng::Vec2> {};

// Works in two halves, before and after Play, on a scene built at the given size. A drill and a
// propeller are mounted first so that Play can start the run.
TEST_P(RunHudAtSize, OnlyTheDriveControlsShowAndNoneCoversAnotherOrTheMachine) {
    drive::DriverOptions options;
    options.screen = GetParam();
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    game.drag("/HUD/Shop/Drill Card/Icon", "/Machine/Tool Slots/Slot 0");
    game.drag("/HUD/Shop/Propeler Card/Icon", "/Machine/Tool Slots/Slot 4");

    const char* workshopOnly[] = {"/HUD/Top Bar/Language Buttons", "/HUD/Top Bar/Sound Switch"};
    // Seeing these in the workshop first gives the later hidden checks meaning; a path that never
    // showed would pass them for nothing.
    for (const char* path : workshopOnly) EXPECT_TRUE(game.shown(path)) << path << " in the workshop";
    EXPECT_FALSE(game.shown("/HUD/Run Screen/Pause Button")) << "the run's own way to the settings";
    // All six sockets show here, including those of slots 0 and 4, which already hold parts.
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(game.shown("/Machine/Tool Slots/Slot " + std::to_string(n) + "/Socket"));

    game.tap("/HUD/Play Button");
    ASSERT_TRUE(game.shown("/HUD/Run Screen"));
    game.seconds(2.5f); // the camera has moved to the run's framing
    for (const char* path : workshopOnly) EXPECT_FALSE(game.shown(path)) << path << " during a run";
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(game.shown("/Machine/Tool Slots/Slot " + std::to_string(n) + "/Socket")) << n;
    EXPECT_TRUE(game.shown("/Machine/Tool Slots/Slot 0/Mount")) << "the mounted parts stay";

    const char* hud[] = {"/HUD/Top Bar/Money", "/HUD/Run Screen/Depth", "/HUD/Run Screen/Fuel Gauge",
                         "/HUD/Run Screen/Joystick", "/HUD/Run Screen/Pause Button"};
    // A missing object is reported and yields an empty rectangle, so the loop can go on to the
    // other controls.
    auto rectOf = [&](const std::string& path) {
        eng::SceneObject* o = game.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? eng::uiScreenRect(*o) : eng::ScreenRect{};
    };
    // Taken only after the camera has settled, since the machine's place on screen depends on the
    // framing. It is a single point, so the check below concerns that point and not the machine's
    // whole outline.
    const eng::Vec2 machine = game.screenPointOf("/Machine");
    for (size_t i = 0; i < std::size(hud); ++i) {
        EXPECT_TRUE(game.shown(hud[i])) << hud[i];
        const eng::ScreenRect r = rectOf(hud[i]);
        EXPECT_TRUE(inside(r, options.screen)) << hud[i];
        EXPECT_FALSE(r.min.x <= machine.x && machine.x <= r.max().x && r.min.y <= machine.y && machine.y <= r.max().y)
            << hud[i] << " covers the machine";
        // Starting at i + 1 compares each pair once, ten pairs for five controls, and never a
        // control with itself.
        for (size_t j = i + 1; j < std::size(hud); ++j)
            EXPECT_FALSE(overlap(r, rectOf(hud[j]))) << hud[i] << " and " << hud[j];
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, RunHudAtSize,
                         ::testing::Values(eng::Vec2(540, 960), eng::Vec2(1280, 720), eng::Vec2(1080, 2400)),
                         [](const ::testing::TestParamInfo<eng::Vec2>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are cut to whole numbers: "540x960".
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                 std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
