#pragma once
// A small run scene for the machine's tests, built in code: the game controller
// (money and a stand-in for the fast-drilling owner), the sound player with every
// sound the machine and the drill play, the machine (a rigid body without
// gravity, its movement, a drill below it with a solid and a trigger circle),
// the stick, the fuel gauge with its warning flags, the no-fuel screen and a
// stand-in for the depth meter. Terrain pieces are added by the tests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/run/AnimatorSlider.h"
#include "game/run/BestDepthKeeper.h"
#include "game/run/DrillRocks.h"
#include "game/run/FastDrillOwner.h"
#include "game/run/MachineMovement.h"
#include "game/terrain/DestructibleTerrain.h"

namespace run_test {

inline constexpr float kStep = 0.02f; // one physics step per test frame

struct DepthProbe : game::BestDepthKeeper {
    int calls = 0;
    void tryHighScore() override { ++calls; }
};

struct FastDrillProbe : eng::Component, game::FastDrillOwner {
    std::vector<game::DrillRocks*> drills;
    void addDrill(game::DrillRocks& drill) override { drills.push_back(&drill); }
};

// Block kinds a test terrain is made of.
enum class Ground { Sand, Rock, Silver, Gold };

class RunScene {
public:
    RunScene();
    ~RunScene();

    eng::Scene& scene() { return scene_; }

    eng::SceneObject* machineObject = nullptr;
    game::MachineMovement* machine = nullptr;
    eng::RigidBody2D* body = nullptr;
    game::DrillRocks* drill = nullptr;
    eng::Joystick* stick = nullptr;
    eng::Slider* gauge = nullptr;
    eng::Animator* gaugeFlags = nullptr;
    game::AnimatorSlider* gaugeWarnings = nullptr;
    eng::SceneObject* noFuelScreen = nullptr;
    DepthProbe* depth = nullptr;
    FastDrillProbe* fastDrill = nullptr;
    game::AudioManager* audio = nullptr;

    // One frame of kStep game seconds (one physics step).
    void frame();
    void frames(int count);
    void seconds(float gameSeconds);
    void holdStick(eng::Vec2 axes) { scene_.input().stick = axes; }
    // The run as Play starts it, with the 1.2 s drive-out wait already over.
    void startDriving(float capacity);

    // A terrain piece of one ground kind with its lower left corner at corner,
    // tagged "Terrain", with a trigger box over it as a segment has.
    game::DestructibleTerrain* addTerrain(eng::Vec2 corner, Ground ground, int cells = 8, float blockSize = 0.5f);
    // Whether the named sound is playing now.
    bool playing(const std::string& sound);
    // Copies of a template spawned so far, by object name.
    int countNamed(const std::string& name) const;

    static const std::vector<std::string>& soundNames();

private:
    eng::Scene scene_;
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<RunScene> run;
};

// Area of every ring of a terrain's blocks, in square world units.
double terrainArea(const game::DestructibleTerrain& terrain);

} // namespace run_test
