// The sandbox scene as a player meets it, run headless with injected input.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Bootstrap.h"
#include "app/sandbox/SandboxHud.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_layout.h"
#include "game/lang/GameMultiLang.h"
#include "game/money/MoneyScript.h"
#include "game/save/Stores.h"
#include "game/terrain/DestructibleTerrain.h"

namespace {

// Drives the sandbox frame by frame with injected pointer and key input and checks what a player
// would notice: labels, balance, ground, sound, language and movement. The content is read from
// disk once and shared by the tests, while the fixture gives each test a new scene and new
// in-memory stores. Input passes through one slot: a helper puts a function in pending, and
// frame() opens an input frame, applies the function, empties the slot and advances the scene by
// 1/60 second.
const app::Content& content() {
    static app::Content loaded = [] {
        app::Content c;
        std::vector<eng::LoadError> errors;
        bool ok = app::loadContent(DRILL_DATA_DIR, c, errors);
        for (auto& e : errors) ADD_FAILURE() << e.text();
        EXPECT_TRUE(ok);
        // The sandbox is reached by name; it then counts as scene 0, so its reloads come back to it.
        EXPECT_TRUE(app::startWith(c, "sandbox"));
        return c;
    }();
    return loaded;
}

class Sandbox : public ::testing::Test {
protected:
    void SetUp() override {
        game::Stores::openInMemory();
        scene = std::make_unique<eng::Scene>();
        app::prepareScene(*scene, content());
        scene->system<eng::RenderSystem>()->setScreenSize(screen);
        ASSERT_TRUE(scene->loadNow(0));
        frames(40); // past the fade-in overlay
    }
    void TearDown() override {
        // The scene is destroyed first, so nothing in it outlives the stores it was running on.
        scene.reset();
        game::Stores::close();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        scene->input().beginFrame();
        if (pending) {
            pending(scene->input());
            // Emptied so that the events are given to one frame and not repeated in the next.
            pending = {};
        }
        scene->runFrame(1.0f / 60.0f);
    }
    eng::Vec2 centerOf(const std::string& path) {
        eng::SceneObject* o = scene->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        // The origin stands in for a missing object, so the test carries on with a recorded
        // failure instead of a null dereference.
        return o ? eng::uiScreenRect(*o).center() : eng::Vec2(0.0f);
    }
    void press(eng::Vec2 at) {
        pending = [at](eng::InputState& in) { in.pointerDown(at); };
        frame();
    }
    void moveTo(eng::Vec2 at) {
        pending = [at](eng::InputState& in) { in.pointerMove(at); };
        frame();
    }
    void release(eng::Vec2 at) {
        pending = [at](eng::InputState& in) { in.pointerUp(at); };
        frame();
    }
    // Takes two frames, the press in one and the release in the next. Taps within a single frame
    // are built by hand in the tests that need them.
    void click(eng::Vec2 at) {
        press(at);
        release(at);
    }
    std::string text(const std::string& path) {
        eng::SceneObject* o = scene->findByPath(path);
        auto* label = o ? o->getComponent<eng::Label>() : nullptr;
        // A missing object or label gives a text no test expects, so the comparison fails and
        // prints it.
        return label ? label->text : "<missing>";
    }

    eng::Vec2 screen{540.0f, 960.0f};
    std::unique_ptr<eng::Scene> scene;
    // Holds one function at a time: setting it again before a frame drops the first. Several
    // events for the same frame therefore go into one function.
    std::function<void(eng::InputState&)> pending;
};

TEST_F(Sandbox, EveryLabelIsTranslatedAndTheMoneyLabelShowsTheBalance) {
    EXPECT_EQ(text("/HUD/Top Bar/Title"), "Drill Sandbox");
    EXPECT_EQ(text("/HUD/Top Bar/Money/Amount"), "0");
    EXPECT_EQ(text("/HUD/Top Bar/Language/Caption"), "English");
}

TEST_F(Sandbox, DraggingTheGemIntoTheChestCountsItAndPays) {
    eng::Vec2 gem = centerOf("/HUD/Bottom Bar/Gem Area/Gem");
    eng::Vec2 chest = centerOf("/HUD/Bottom Bar/Gem Area/Chest");
    press(gem);
    // Six frames of dragging, each a sixth of the way: i = 3 is halfway and i = 6 is exactly on
    // the chest, where the release follows.
    for (int i = 1; i <= 6; ++i) moveTo(gem + (chest - gem) * (static_cast<float>(i) / 6.0f));
    release(chest);
    EXPECT_EQ(text("/HUD/Bottom Bar/Gem Area/Chest/Count"), "1");
    EXPECT_EQ(game::MoneyScript::Balance(), 100);
    frames(2);
    EXPECT_NEAR(centerOf("/HUD/Bottom Bar/Gem Area/Gem").x, gem.x, 1.0f) << "the gem went home";
}

TEST_F(Sandbox, CarvingTheGroundPaysAndAPressOnTheHudCarvesNothing) {
    auto* upper = scene->findByPath("/Upper Ground")->getComponent<game::DestructibleTerrain>();
    // Counts the corner points of the outlines, not a surface. A cut changes the outline, and the
    // check asks for a different count because a cut can add corners or remove them.
    auto area = [&] {
        size_t points = 0;
        for (auto& b : upper->blocks)
            for (auto& ring : b->Polygons()) points += ring.size();
        return points;
    };
    size_t before = area();
    eng::Vec2 start(270, 420);
    press(start);
    for (int i = 1; i <= 10; ++i) moveTo(start + eng::Vec2(0, 12.0f * i));
    release(start + eng::Vec2(0, 120));
    EXPECT_NE(area(), before);
    EXPECT_GT(game::MoneyScript::Balance(), 0);

    int balance = game::MoneyScript::Balance();
    eng::Vec2 slider = centerOf("/HUD/Bottom Bar/Drill Size/Track");
    press(slider);
    // Each step moves the pointer by (8, -40), so it ends 200 pixels away from the track while
    // still held down.
    for (int i = 1; i <= 5; ++i) moveTo(slider + eng::Vec2(8.0f * i, -200.0f * i / 5));
    release(slider);
    EXPECT_EQ(game::MoneyScript::Balance(), balance) << "a press that began on the HUD does not dig";
}

// Ground left in a terrain piece, in square world units (holes count negative).
double groundArea(const game::DestructibleTerrain& terrain) {
    // Shoelace sum: each edge adds a cross product, and the total is twice the signed area, so a
    // hole, wound the other way, subtracts itself. A square ring with sides of 100000 stored units
    // gives 2e10, which the last line turns into 1 square world unit.
    double twiceArea = 0.0;
    for (auto& block : terrain.blocks)
        for (const game::Polygon& ring : block->Polygons())
            for (size_t i = 0; i < ring.size(); ++i) {
                const game::IntPoint& p = ring[i];
                // The remainder joins the last point back to the first, which closes the ring.
                const game::IntPoint& q = ring[(i + 1) % ring.size()];
                // Converted to double before multiplying, so the products of large coordinates
                // cannot overflow an integer.
                twiceArea += static_cast<double>(p.X) * static_cast<double>(q.Y) -
                    static_cast<double>(q.X) * static_cast<double>(p.Y);
            }
    return twiceArea / 2.0 / 1e10;
}

TEST_F(Sandbox, TapsShorterThanAFrameCarveAndPayLikeSlowerPresses) {
    auto* upper = scene->findByPath("/Upper Ground")->getComponent<game::DestructibleTerrain>();
    // Read from the scene so that a new payout in the data does not break the test. It has to be
    // above zero, or the balance checks would hold with nothing paid.
    int perStroke = scene->findByPath("/Payout")->getComponent<sandbox::CarvePayout>()->amountPerCut;
    ASSERT_GT(perStroke, 0);
    double untouched = groundArea(*upper);

    eng::Vec2 first(200, 420), second(340, 420);
    // Capturing by reference works here because frame() runs the function while these locals are
    // still alive.
    pending = [&](eng::InputState& in) {
        in.pointerDown(first);
        in.pointerUp(first);
    };
    frame();
    double afterTap = groundArea(*upper);
    EXPECT_LT(afterTap, untouched - 0.3) << "a tap within one frame cuts its circle";
    EXPECT_EQ(game::MoneyScript::Balance(), perStroke);

    // Three events in one frame: a complete tap, then a press that stays down. Each press pays
    // once, so the balance goes from 1 to 3 payments, and the expected loss of ground is twice the
    // 0.3 asked of a single tap.
    pending = [&](eng::InputState& in) {
        in.pointerDown(first + eng::Vec2(0, 60));
        in.pointerUp(first + eng::Vec2(0, 60));
        in.pointerDown(second);
    };
    frame();
    EXPECT_EQ(game::MoneyScript::Balance(), 3 * perStroke) << "both presses of the frame carve";
    EXPECT_LT(groundArea(*upper), afterTap - 0.6);
    release(second);
    EXPECT_EQ(game::MoneyScript::Balance(), 3 * perStroke) << "a release carves nothing";
}

TEST_F(Sandbox, ATapWithinOneFrameOnTheSoundSwitchTogglesItOnceAndDigsNothing) {
    eng::Vec2 at = centerOf("/HUD/Top Bar/Sound Switch");
    pending = [at](eng::InputState& in) {
        in.pointerDown(at);
        in.pointerUp(at);
    };
    frame();
    float db = 0;
    eng::gameMixer().getParameter("volume", db);
    // Had the press and the release each toggled the switch, the volume would be back at 0 dB
    // here.
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_EQ(game::Stores::preferences().getInt("ToggleSound", -1), 0);
    // Two more frames give a late cut the chance to show up in the balance.
    frames(2);
    EXPECT_EQ(game::MoneyScript::Balance(), 0);
}

TEST_F(Sandbox, TheSoundSwitchMutesTheMixerAndRemembersIt) {
    // Starts at a value neither check expects, so a call that leaves it unwritten fails the test.
    float db = 1;
    eng::gameMixer().getParameter("volume", db);
    EXPECT_FLOAT_EQ(db, 0.0f);
    click(centerOf("/HUD/Top Bar/Sound Switch"));
    eng::gameMixer().getParameter("volume", db);
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_EQ(game::Stores::preferences().getInt("ToggleSound", -1), 0);
    EXPECT_TRUE(scene->findByPath("/HUD/Top Bar/Sound Switch/Off")->shownSelf());
    click(centerOf("/HUD/Top Bar/Sound Switch"));
    eng::gameMixer().getParameter("volume", db);
    EXPECT_FLOAT_EQ(db, 0.0f);
}

TEST_F(Sandbox, ChoosingPortugueseStoresItAndReloadsTheSceneInPortuguese) {
    // Has to exist before the click, since the language change is logged while the click is
    // handled.
    eng::LogCapture log;
    click(centerOf("/HUD/Top Bar/Language"));
    auto* dropdown = scene->findByPath("/HUD/Top Bar/Language")->getComponent<eng::Dropdown>();
    ASSERT_TRUE(dropdown->isOpen());
    auto items = dropdown->itemObjects();
    ASSERT_EQ(items.size(), 2u);
    click(eng::uiScreenRect(*items[1]).center());
    EXPECT_EQ(game::Stores::preferences().getString("_language", ""), "pt-BR");
    EXPECT_EQ(game::Stores::preferences().getInt("_language_index", -1), 1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Debug, "language changed to pt-BR"));
    frames(3);
    // One load from SetUp and one from the language change, which comes back to the sandbox
    // because it is scene 0.
    EXPECT_EQ(scene->loadCount(), 2);
    EXPECT_EQ(text("/HUD/Top Bar/Title"), "Caixa de Areia");
    EXPECT_EQ(text("/HUD/Top Bar/Language/Caption"), "Português");
}

TEST_F(Sandbox, TheArrowKeysSteerTheBallThroughTheJoystick) {
    eng::SceneObject* ball = scene->findByPath("/Steer Ball");
    frames(60); // let it land
    // Taken after a second of settling, so the fall does not count as steering.
    float x = ball->position().x;
    for (int i = 0; i < 30; ++i) {
        pending = [](eng::InputState& in) { in.setKey(eng::Key::Left, true); };
        frame();
    }
    EXPECT_LT(ball->position().x, x - 0.3f);
}

} // namespace

namespace {

TEST_F(Sandbox, TheCKeyShowsTheCollidersOverTheScene) {
    eng::RecordingTarget drawn;
    scene->system<eng::RenderSystem>()->setHeadlessTarget(&drawn);
    frame();
    int rectsWithout = drawn.rects;
    drawn.clear();
    pending = [](eng::InputState& in) { in.setKey(eng::Key::C, true); };
    frame();
    // The frame that receives the key is discarded and the next one counted, so it does not matter
    // whether the overlay already appears in the first.
    drawn.clear();
    frame();
    EXPECT_GT(drawn.rects, rectsWithout + 50) << "every collider segment is drawn";
    // The recorder is a local and the scene lives on until TearDown, so the render system must let
    // go of the pointer here.
    scene->system<eng::RenderSystem>()->setHeadlessTarget(nullptr);
}

} // namespace
