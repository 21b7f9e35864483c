// Particle effects from scene data: counts and rates have ceilings, so a slip of the
// keyboard cannot make an effect that never finishes emitting or fills the memory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/render_assets.h"

using namespace eng;

namespace {

TEST(ParticleEffectData, CountsAndRatesPastTheirCeilingsAreLoadErrors) {
    // The loader finds component types by name, so they must be registered before a scene is
    // loaded. Both tests do this themselves and can therefore run alone.
    registerRenderComponents(ComponentRegistry::instance());
    struct Case {
        // The value is raw JSON text, pasted in without quotes so that it is parsed as a number.
        const char* field;
        const char* value;
        const char* expected; // message after "s.json: /Dust (ParticleEffect): "
    };
    // 2147483647 is the largest 32-bit signed integer, so it still fits an int and it is the range
    // check that refuses it. The -5 covers the lower bound, and 1e30 a floating-point field.
    const Case cases[] = {
        {"burstCount", "2147483647", "field 'burstCount' must be from 0 to 100000, not 2147483647"},
        {"maxParticles", "2147483647", "field 'maxParticles' must be from 0 to 100000, not 2147483647"},
        {"maxParticles", "-5", "field 'maxParticles' must be from 0 to 100000, not -5"},
        {"ratePerSecond", "1e30", "field 'ratePerSecond' must be from 0 to 100000, not 1e+30"},
    };
    for (const Case& c : cases) {
        Scene scene;
        std::vector<LoadError> errors;
        // For the first case the component reads {"type": "ParticleEffect", "burstCount":
        // 2147483647}.
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Dust", "components": [)") +
                                         R"({"type": "ParticleEffect", ")" + c.field + "\": " + c.value + "}]}]}");
        LogCapture quiet;
        EXPECT_FALSE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << c.field << " " << c.value;
        // Stops here on a wrong count, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.field << " " << c.value;
        EXPECT_EQ(errors[0].text(), std::string("s.json: /Dust (ParticleEffect): ") + c.expected);
    }
}

TEST(ParticleEffectData, EffectsAtTheCeilingsLoadAndStayWithinTheirMaximum) {
    registerRenderComponents(ComponentRegistry::instance());
    Scene scene;
    std::vector<LoadError> errors;
    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Dust", "components": [{"type": "ParticleEffect",
        "burstCount": 100000, "maxParticles": 100000, "ratePerSecond": 100000, "playOnStart": true}]}]})");
    // The streamed message is evaluated only when the load fails, so at(0) is not reached with an
    // empty list on success.
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "s.json", errors)) << errors.at(0).text();
    // The burst alone fills the maximum, and the rate asks for 0.02 * 100000 = 2000 more in a
    // frame. An exact count of 100000 shows that the cap holds for both together.
    scene.runFrame(0.02f);
    scene.runFrame(0.02f);
    auto* effect = scene.findByPath("/Dust")->getComponent<ParticleEffect>();
    EXPECT_EQ(effect->settings.maxParticles, 100000);
    EXPECT_EQ(effect->emitter().particles().size(), 100000u);
}

} // namespace
