// The shipped drill and grinder templates mounted on the test machine, over
// ground laid out as a segment is (its entry area on a child): the template's
// own wiring makes the run work.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "RunTestScene.h"
#include "engine/anim/anim_assets.h"
#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render/sprite.h"
#include "engine/render_scene/render_assets.h"
#include "game/run/RunComponents.h"

using run_test::Ground;
using run_test::RunTest;

namespace {

void loadShippedTemplate(const std::string& name) {
    eng::TemplateLibrary& library = eng::TemplateLibrary::instance();
    if (library.find(name)) return;
    const std::string file = std::string(DRILL_DATA_DIR) + "/templates/" + name + ".json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json data = nlohmann::json::parse(in);
    // Pictures do not matter here: each sprite the template names is a blank one.
    for (const nlohmann::json& c : data.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "SpriteRenderer")
            eng::Assets::instance().put("sprite", c.value("sprite", ""), std::make_shared<eng::Sprite>());
    library.add(name, data, file);
}

void prepareTools() {
    static const bool prepared = [] {
        eng::ComponentRegistry& registry = eng::ComponentRegistry::instance();
        eng::registerRenderComponents(registry);
        eng::registerAnimComponents(registry);
        eng::registerPhysicsComponents(registry);
        game::registerRunComponents(registry);
        return true;
    }();
    (void)prepared;
    for (const char* name : {"DebrisSand", "DebrisRock", "DebrisSilver", "DebrisGold"}) loadShippedTemplate(name);
}

struct Mounting {
    const char* tool;
    float slotX; // the lower left slot or the lower right one
};

void PrintTo(const Mounting& m, std::ostream* os) { *os << m.tool << " at x " << m.slotX; }

class ShippedTool : public RunTest, public ::testing::WithParamInterface<Mounting> {
protected:
    // Mounts the tool where one of the machine's two lower slots holds it.
    game::DrillRocks* mount(const std::string& name, float slotX) {
        prepareTools();
        loadShippedTemplate(name);
        const eng::Template* templ = eng::TemplateLibrary::instance().find(name);
        if (!templ) return nullptr;
        run->scene().destroy(&run->drill->object()); // the fixture's own drill makes room
        eng::SceneObject* tool = run->scene().spawn(*templ, run->machineObject,
                                                    run->machineObject->position() + eng::Vec3(slotX, -1.3f, 0.0f));
        return tool ? tool->getComponent<game::DrillRocks>() : nullptr;
    }
};

TEST_P(ShippedTool, CutsItsWayDownThroughRockAndPaysAsItGoes) {
    game::DestructibleTerrain* rock = run->addTerrain({-4.0f, -12.0f}, Ground::Rock, 24);
    // The entry area sits on a child of the piece, as in the game's segments.
    rock->object().getComponent<eng::BoxCollider2D>()->setEnabled(false);
    eng::SceneObject* area = run->scene().createObject("Entry Area", &rock->object());
    area->setLocalPosition(eng::Vec3(6.0f, 6.0f, 0.0f));
    auto* box = area->addComponent<eng::BoxCollider2D>();
    box->isTrigger = true;
    box->size = eng::Vec2(12.0f);

    // The machine's hull, as wide as its body: the tunnel of one tool must let it through.
    auto* hull = run->machineObject->addComponent<eng::BoxCollider2D>();
    hull->size = eng::Vec2(1.3f, 1.1f);
    hull->offset = eng::Vec2(0.0f, 0.25f);
    game::DrillRocks* drill = mount(GetParam().tool, GetParam().slotX);
    ASSERT_NE(drill, nullptr);
    run->frame();
    ASSERT_TRUE(rock->isBuilt());
    const double full = run_test::terrainArea(*rock);
    EXPECT_EQ(drill->machineMov.get(), run->machine);
    EXPECT_EQ(drill->secondsToDrillSaveRock, drill->secondsToDrillAgainRock);

    const int before = game::MoneyScript::Balance();
    run->startDriving(100.0f);
    run->holdStick({0.0f, -1.0f});
    run->seconds(3.0f);
    EXPECT_EQ(drill->terrain[0].get(), rock);
    EXPECT_TRUE(drill->isRock);
    EXPECT_GT(game::MoneyScript::Balance() - before, 5 * game::DrillRocks::kPayRock);
    EXPECT_EQ((game::MoneyScript::Balance() - before) % game::DrillRocks::kPayRock, 0);
    EXPECT_LT(run->machineObject->position().y, -3.0f) << "the hull follows the drill down into the rock";
    EXPECT_LT(run_test::terrainArea(*rock), full - 3.0);
    EXPECT_GE(run->countNamed("DebrisRock"), 1);
    EXPECT_TRUE(drill->_drillAnimator->getBool("Girar"));
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedTool,
                         ::testing::Values(Mounting{"Drill1", -0.45f}, Mounting{"Drill1", 0.45f},
                                           Mounting{"SuperDrill5", -0.45f}, Mounting{"Grinder1", 0.45f},
                                           Mounting{"SuperGrinder3", -0.45f}),
                         [](const auto& info) {
                             return std::string(info.param.tool) + (info.param.slotX < 0.0f ? "Left" : "Right");
                         });

} // namespace
