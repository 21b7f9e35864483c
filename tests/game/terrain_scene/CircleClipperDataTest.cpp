// The clippers' segment counts from scene data: a count outside its range is a load
// error, since a count of 2^31-1 would try to build a circle that fits in no memory.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "game/terrain/TerrainComponents.h"

namespace {

TEST(CircleClipperData, ASegmentCountOutsideItsRangeIsALoadError) {
    game::registerTerrainComponents(eng::ComponentRegistry::instance());
    for (const char* type : {"AwakeCircleClipper", "RuntimeCircleClipper"}) {
        for (const char* count : {"2147483647", "257", "2", "-1"}) {
            eng::Scene scene;
            std::vector<eng::LoadError> errors;
            auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Clip", "components": [)") +
                                             R"({"type": ")" + type + R"(", "segmentCount": )" + count + "}]}]}");
            eng::LogCapture quiet;
            EXPECT_FALSE(eng::SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << type << " " << count;
            ASSERT_EQ(errors.size(), 1u) << type << " " << count;
            EXPECT_EQ(errors[0].text(),
                      std::string("s.json: /Clip (") + type + "): field 'segmentCount' must be from 3 to 256, not " +
                          count);
        }
    }
}

} // namespace
