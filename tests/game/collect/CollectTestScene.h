#pragma once
// A small run scene for the collecting tests, built in code: the game controller
// (money with its multiplier label, the power-up offers with their two screens,
// a stand-in for the gem-doubling offer), the sound player with the gem sound,
// and a machine without gravity that carries one magnet: a pull area around a
// small collector at its centre.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/collect/AddMoneyMagnet.h"
#include "game/collect/GemRewardOffer.h"
#include "game/collect/MagnetScript.h"
#include "game/collect/PowerUpsScript.h"
#include "game/money/MoneyScript.h"
#include "game/run/MachineMovement.h"

namespace collect_test {

inline constexpr float kStep = 0.02f; // one physics step per test frame

// Stands in for the bonus offers: pauses the game as the real offer does and
// keeps the collector it was handed.
struct GemOfferProbe : eng::Component, game::GemRewardOffer {
    game::AddMoneyMagnet* magnet = nullptr;
    int offers = 0;
    void takeGemMagnet(game::AddMoneyMagnet& m) override { magnet = &m; }
    void RewardDiamond() override {
        ++offers;
        scene().time().scale = 0.0f;
    }
};

// What a loose object is made of.
struct Loose {
    std::string tag = "Collectable";
    bool hasValue = true;
    int value = 30;
    enum class Body { None, Dynamic, Kinematic } body = Body::Dynamic;
    bool gas = false;
    bool fastDrill = false;
};

class CollectScene {
public:
    CollectScene();

    eng::Scene& scene() { return scene_; }

    game::MoneyScript* money = nullptr;
    eng::Label* multiplier = nullptr;
    game::PowerUpsScript* powerUps = nullptr;
    GemOfferProbe* offer = nullptr;
    game::AudioManager* audio = nullptr;
    eng::SceneObject* gasScreen = nullptr;
    eng::SceneObject* drillScreen = nullptr;
    eng::Animator* gaugeFlags = nullptr;
    eng::Slider* gauge = nullptr;
    game::MachineMovement* machine = nullptr;
    eng::SceneObject* machineObject = nullptr;
    eng::SceneObject* collectorObject = nullptr;
    game::MagnetScript* pull = nullptr;
    game::AddMoneyMagnet* collector = nullptr;

    void frame();
    void seconds(float gameSeconds);
    // A loose object at a world point, shown (its components created and started by the next frame).
    eng::SceneObject* spawn(const Loose& loose, eng::Vec2 at, const std::string& name = "Loose");
    bool playing(const std::string& sound);
    // An object handed to a trigger callback as the one entering.
    static eng::Collision entering(eng::SceneObject& o);

private:
    eng::Scene scene_;
};

class CollectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int balance() const;
    std::unique_ptr<CollectScene> run;
};

} // namespace collect_test
