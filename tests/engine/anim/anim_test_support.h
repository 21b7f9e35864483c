#pragma once
// Scene fixture for the animation tests: registers the module's kinds plus two
// small helper components, and builds scenes from JSON text.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/anim_assets.h"
#include "engine/anim/color_target.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace anim_test {

// Counts handler calls, as a game component bound to animation events would.
class Counter : public eng::Component {
public:
    int pings = 0;
    int total = 0;
    void describe(eng::FieldVisitor& v) override {
        v.handler("ping", this, &Counter::ping);
        v.handler("add", this, &Counter::add);
    }
    void ping() { ++pings; }
    void add(int n) { total += n; }
};

// A colourable component, standing in for a UI image or a sprite renderer.
class Tint : public eng::Component, public eng::IColorTarget {
public:
    eng::Color value{0.2f, 0.4f, 0.6f, 1.0f};
    eng::Color animatedColor() const override { return value; }
    void setAnimatedColor(eng::Color c) override { value = c; }
};

class AnimScene : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerAnimComponents(eng::ComponentRegistry::instance());
        eng::ComponentRegistry::instance().add<Counter>("Counter");
        eng::ComponentRegistry::instance().add<Tint>("Tint");
    }

    void load(const std::string& objectsJson) {
        std::vector<eng::LoadError> errors;
        auto doc = nlohmann::json::parse("{\"objects\": " + objectsJson + "}");
        bool ok = eng::SceneLoader::loadSceneData(scene, doc, "test.json", errors);
        ASSERT_TRUE(ok) << (errors.empty() ? std::string("?") : errors[0].text());
    }
    eng::SceneObject& at(const std::string& path) {
        eng::SceneObject* o = scene.findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) scene.runFrame(seconds);
    }

    eng::Scene scene;
};

} // namespace anim_test
