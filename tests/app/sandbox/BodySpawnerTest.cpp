#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/sandbox/SandboxContent.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace {

// Each body is a physics object spawned at once: a count without a ceiling would stall
// or exhaust the start of the scene.
TEST(BodySpawnerData, ACountOutsideItsRangeIsALoadError) {
    sandbox::registerSandboxComponents(eng::ComponentRegistry::instance());
    for (const char* count : {"2147483647", "1001", "-1"}) {
        eng::Scene scene;
        std::vector<eng::LoadError> errors;
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Spawner", "components": [)") +
                                         R"({"type": "BodySpawner", "count": )" + count + "}]}]}");
        eng::LogCapture quiet;
        EXPECT_FALSE(eng::SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << count;
        ASSERT_EQ(errors.size(), 1u) << count;
        EXPECT_EQ(errors[0].text(),
                  std::string("s.json: /Spawner (BodySpawner): field 'count' must be from 0 to "
                              "1000, not ") +
                      count);
    }
}

} // namespace
