// The pictures as scene data asks for them: texture definitions naming the
// generators, with the values a player could have edited in the data files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render_scene/render_assets.h"
#include "game/workshop_art/PartPictures.h"
#include "game/workshop_art/WorkshopArt.h"

namespace {

// Asks for pictures through texture definitions in the global asset registry and compares them
// byte for byte with ones drawn directly by makePartImage and makeGhostImage. SetUp empties the
// registry and registers the render assets and the workshop art, texture() adds a definition and
// fetches the result, and TearDown empties the registry again so nothing reaches the next test.
// Each definition is stored under the same name, "t", so a test that needs several clears the
// registry between them.
class WorkshopArt : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Assets::instance().clear();
        eng::registerRenderAssets("");
        game::registerWorkshopArt();
    }
    void TearDown() override { eng::Assets::instance().clear(); }

    std::shared_ptr<eng::Texture> texture(const nlohmann::json& definition) {
        std::string error;
        nlohmann::json doc = {{"texture", {{"t", definition}}}};
        // A rejected definition is reported with its error but does not stop here; callers assert
        // on the returned pointer before using it.
        EXPECT_TRUE(eng::Assets::instance().addDefinitions(doc, error)) << error;
        return eng::Assets::instance().get<eng::Texture>("t");
    }
};

bool samePixels(const eng::Image& a, const eng::Image& b) {
    // Sizes are compared as well as bytes, because 32 by 64 and 64 by 32 pictures have equally
    // long data.
    return a.width() == b.width() && a.height() == b.height() && a.bytes() == b.bytes();
}

TEST_F(WorkshopArt, APartDefinitionDrawsThatPartLevelAndLook) {
    auto t = texture({{"generator", "part"}, {"part", "Magnet"}, {"level", 3}, {"super", true}, {"size", 64}});
    ASSERT_TRUE(t);
    EXPECT_TRUE(samePixels(t->image(), game::art::makePartImage(game::art::PartKind::Magnet, 3, true, 64)));
}

TEST_F(WorkshopArt, ALevelOutOfRangeOrAnUnknownPartIsLoggedAndDrawnAsTheNearestValidOne) {
    struct Case {
        nlohmann::json definition;
        const char* logged;
        game::art::PartKind kind;
        int level;
    };
    // A bad level moves to the nearer end, 9 to 4 and -2 to 0, while an unknown part becomes a
    // Drill but keeps its level of 1.
    const Case cases[] = {
        {{{"generator", "part"}, {"part", "Drill"}, {"level", 9}, {"size", 48}},
         "part picture: level 9 of 'Drill' is not 0..4",
         game::art::PartKind::Drill,
         4},
        {{{"generator", "part"}, {"part", "Grinder"}, {"level", -2}, {"size", 48}},
         "part picture: level -2 of 'Grinder' is not 0..4",
         game::art::PartKind::Grinder,
         0},
        {{{"generator", "part"}, {"part", "Shovel"}, {"level", 1}, {"size", 48}},
         "part picture: unknown part 'Shovel', drawn as Drill",
         game::art::PartKind::Drill,
         1},
    };
    for (const Case& c : cases) {
        eng::Assets::instance().clear();
        eng::registerRenderAssets("");
        // Created anew for each case and after the registration, so the count of one error covers
        // just this definition's loading and drawing.
        eng::LogCapture log;
        auto t = texture(c.definition);
        ASSERT_TRUE(t) << c.logged;
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1) << c.logged;
        EXPECT_TRUE(log.contains(eng::LogLevel::Error, c.logged)) << c.logged;
        EXPECT_TRUE(samePixels(t->image(), game::art::makePartImage(c.kind, c.level, false, 48))) << c.logged;
    }
}

TEST_F(WorkshopArt, AGhostDefinitionIsThePalePictureOfThatPart) {
    // With no level or super given, the expected picture is the ghost of an ordinary level 0 part.
    auto t = texture({{"generator", "part"}, {"part", "Propeler"}, {"ghost", true}, {"size", 64}});
    ASSERT_TRUE(t);
    EXPECT_TRUE(samePixels(
        t->image(), game::art::makeGhostImage(game::art::makePartImage(game::art::PartKind::Propeller, 0, false, 64))));
}

} // namespace
