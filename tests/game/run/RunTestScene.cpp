/*
 * Builds the scene the run tests share and steps it at a fixed rate. The constructor creates the
 * objects hidden, wires their fields to one another, shows them and runs one frame, so a test
 * receives components that are already under way. From then on tests set the stick or fields,
 * advance through frame, frames or seconds, and read the results from the public pointers, which
 * the scene owns. The fixture opens the stores and seeds the random numbers before the scene
 * exists, and tears down in reverse.
 */
#include "RunTestScene.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/assets.h"
#include "engine/core/random.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "game/save/Stores.h"

namespace run_test {

namespace {

std::shared_ptr<eng::AudioClip> tone() {
    // Built once and shared by every sound in every scene, as it is long: 30 seconds of one
    // channel at the mixing rate.
    static const std::shared_ptr<eng::AudioClip> clip = [] {
        std::vector<float> samples(static_cast<size_t>(eng::kMixSampleRate) * 30, 0.1f); // outlasts every test
        return eng::AudioClip::fromSamples("RunTone", 1, std::move(samples));
    }();
    return clip;
}

// The template library outlives each scene, so the debris templates are added just once per
// process. They hold nothing but a name, which is enough for countNamed to find the spawned
// copies.
void prepareContent() {
    static const bool prepared = [] {
        for (int kind = 0; kind < 4; ++kind) {
            const std::string name = "RunTestDebris" + std::to_string(kind);
            eng::TemplateLibrary::instance().add(name, {{"name", name}}, name + ".json");
        }
        return true;
    }();
    (void)prepared;
}

// Objects are configured while hidden, so their components are created with the
// fields already set, as a scene load does.
eng::SceneObject* hiddenObject(eng::Scene& scene, const std::string& name, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = scene.createObject(name, parent);
    o->setShown(false);
    return o;
}

// Shoelace sum over the edges, with the last point joined back to the first. The result is signed:
// a ring wound the other way, such as a hole, subtracts. An empty ring gives 0.
double ringArea(const game::Polygon& ring) {
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const game::IntPoint& a = ring[i];
        const game::IntPoint& b = ring[(i + 1) % ring.size()];
        // The coordinates become doubles before they are multiplied, so large products cannot
        // overflow the integer type.
        twice +=
            static_cast<double>(a.X) * static_cast<double>(b.Y) - static_cast<double>(b.X) * static_cast<double>(a.Y);
    }
    // One world unit is 100000 grid units. A square of side 0.5 has corners 50000 apart, its sum
    // is 5e9, and 5e9 / 2 / 1e10 = 0.25.
    return twice / 2.0 / (100000.0 * 100000.0);
}

} // namespace

const std::vector<std::string>& RunScene::soundNames() {
    static const std::vector<std::string> names = {"NoGas",       "IdleEngine", "DrillAreia1",
                                                   "DrillAreia2", "DrillRock",  "DrillRock2"};
    return names;
}

RunScene::RunScene() {
    prepareContent();
    scene_.addSystem<eng::PhysicsSystem>();
    // Matches the time that frame passes, which is what makes one frame one physics step.
    scene_.time().physicsStep = kStep;

    eng::SceneObject* controller = hiddenObject(scene_, "GameController");
    controller->setTag("GameController");
    controller->addComponent<game::MoneyScript>();
    fastDrill = controller->addComponent<FastDrillProbe>();

    eng::SceneObject* audioObject = hiddenObject(scene_, "Audio");
    audioObject->setTag("AudioManager");
    audio = audioObject->addComponent<game::AudioManager>();
    for (const std::string& name : soundNames()) {
        game::Sound sound;
        sound.name = name;
        sound.clip.name = "RunTone";
        sound.clip.ptr = tone();
        audio->sounds.push_back(sound);
    }

    eng::SceneObject* stickObject = hiddenObject(scene_, "Stick");
    stick = stickObject->addComponent<eng::Joystick>();
    // Without a dead zone even tiny pushes reach the machine, which the steering cases rely on.
    stick->deadZone = 0.0f;

    eng::SceneObject* gaugeObject = hiddenObject(scene_, "Gauge");
    gauge = gaugeObject->addComponent<eng::Slider>();
    gaugeFlags = gaugeObject->addComponent<eng::Animator>();
    gaugeWarnings = gaugeObject->addComponent<game::AnimatorSlider>();
    gaugeWarnings->sliderAnimator = gaugeFlags;
    gaugeWarnings->gasSlider = gauge;

    // Stays hidden after setup, as the machine is expected to show it when the fuel runs out.
    noFuelScreen = scene_.createObject("NoFuelScreen");
    noFuelScreen->setShown(false);
    eng::SceneObject* depthObject = hiddenObject(scene_, "Depth");
    depth = depthObject->addComponent<DepthProbe>();

    machineObject = hiddenObject(scene_, "Machine");
    machineObject->setTag("Player");
    machineObject->setPosition(eng::Vec3(0.0f, 3.0f, 0.0f));
    body = machineObject->addComponent<eng::RigidBody2D>();
    // No gravity and no damping of the spin, so the body's motion comes from the movement code and
    // the tests can expect exact velocities.
    body->gravityScale = 0.0f;
    body->angularDamping = 0.0f;
    machine = machineObject->addComponent<game::MachineMovement>();
    machine->_joystick = stick;
    machine->_rb = body;
    machine->_fuelSlider = gauge;
    machine->screenNoMoreGas = noFuelScreen;
    machine->audioMan = audio;
    machine->depth = depth;

    // The drill: a solid circle that meets the blocks, a trigger circle that
    // enters terrain pieces, a cutting point a little below its centre.
    eng::SceneObject* drillObject = hiddenObject(scene_, "Drill", machineObject);
    // Offsets add up along the parents: with the machine at y = 3 the drill's centre is at 2.2 and
    // its cutting point at 1.9.
    drillObject->setLocalPosition(eng::Vec3(0.0f, -0.8f, 0.0f));
    auto* solid = drillObject->addComponent<eng::CircleCollider2D>();
    solid->radius = 0.3f;
    auto* trigger = drillObject->addComponent<eng::CircleCollider2D>();
    trigger->radius = 0.5f;
    trigger->isTrigger = true;
    eng::SceneObject* point = scene_.createObject("DrillPoint", drillObject);
    point->setLocalPosition(eng::Vec3(0.0f, -0.3f, 0.0f));
    eng::SceneObject* spawn = scene_.createObject("SpawnPoint", drillObject);
    spawn->setLocalPosition(eng::Vec3(0.5f, 0.0f, 0.0f));
    drill = drillObject->addComponent<game::DrillRocks>();
    drill->radius = 0.6f;
    drill->secondsToDrillAgainSand = 0.05f;
    drill->secondsToDrillAgainRock = 0.11f;
    drill->drillPosition = point;
    drill->spawnPosition = spawn;
    drill->_drillAnimator = drillObject->addComponent<eng::Animator>();
    drill->colliderDrill = solid;
    for (int kind = 0; kind < 4; ++kind) {
        // These names must match those added by prepareContent, or the lookup would not find the
        // templates.
        const std::string name = "RunTestDebris" + std::to_string(kind);
        drill->prefabBlock.push_back({name, eng::TemplateLibrary::instance().find(name)});
    }

    for (eng::SceneObject* o : {controller, audioObject, stickObject, gaugeObject, depthObject, machineObject})
        o->setShown(true);
    // The drill was hidden by its own flag, so showing the machine above it is not enough.
    drillObject->setShown(true);
    frame();
}

RunScene::~RunScene() = default;

void RunScene::frame() {
    // The stick set before this call is what the frame reads. The input is moved on afterwards,
    // and the held axes stay until a test changes them.
    scene_.runFrame(kStep);
    scene_.input().beginFrame();
}

void RunScene::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

// Rounds to the nearest frame, because a float quotient may fall just under a whole number and
// cutting it off would lose a step. For example, 1.3 s is 65 frames.
void RunScene::seconds(float gameSeconds) { frames(static_cast<int>(std::lround(gameSeconds / kStep))); }

// The capacity must be set before getAmountGas, which fills the gauge from it. Leave the stick
// released until this returns: the 1.3 s run past the end of the wait, and a held stick would
// already burn fuel.
void RunScene::startDriving(float capacity) {
    machine->maxValueFuel = capacity;
    machine->getAmountGas();
    machine->getOutAnimator();
    seconds(1.3f);
}

game::DestructibleTerrain* RunScene::addTerrain(eng::Vec2 corner, Ground ground, int cells, float blockSize) {
    eng::SceneObject* o = hiddenObject(scene_, "Terrain");
    o->setTag("Terrain");
    o->setPosition(eng::Vec3(corner, 0.0f));
    auto* terrain = o->addComponent<game::DestructibleTerrain>();
    terrain->blockSize = blockSize;
    terrain->resolutionX = cells;
    terrain->resolutionY = cells;
    // A draw of 1..100 below the rock chance is rock, between the silver and gold chances gold, and so on.
    const int rock = ground == Ground::Rock ? 101 : 0;
    const int silver = ground == Ground::Silver ? 101 : rock;
    const int gold = ground == Ground::Gold ? 101 : silver;
    // 101 is above every draw and 0 below every draw, so the kind is certain. Rock gives 101, 101,
    // 101; Silver 0, 101, 101; Gold 0, 0, 101; Sand three zeros, so no chance matches.
    terrain->chance1To100Rock = rock;
    terrain->chance1To100Silver = silver;
    terrain->chance1To100Gold = gold;
    const float side = static_cast<float>(cells) * blockSize;
    auto* box = o->addComponent<eng::BoxCollider2D>();
    box->isTrigger = true;
    box->size = eng::Vec2(side);
    // The piece starts at its lower left corner while a box is centred on its offset, so it is
    // moved by half a side: 8 cells of 0.5 make a side of 4 and an offset of 2.
    box->offset = eng::Vec2(side * 0.5f);
    o->setShown(true);
    return terrain;
}

bool RunScene::playing(const std::string& sound) {
    for (game::Sound& s : audio->sounds)
        if (s.name == sound) return s.source && s.source->isPlaying();
    // A misspelt name fails the test, since a plain false would satisfy a check that the sound is
    // silent.
    ADD_FAILURE() << "no sound " << sound;
    return false;
}

int RunScene::countNamed(const std::string& name) const {
    int count = 0;
    // Looks at top-level objects alone; a copy parented to something else is not counted, nor is
    // one already marked for destruction.
    for (eng::SceneObject* root : scene_.roots())
        if (root->name() == name && !root->isBeingDestroyed()) ++count;
    return count;
}

void RunTest::SetUp() {
    game::Stores::openInMemory();
    // A fixed seed makes random draws repeat from run to run, whichever tests ran before.
    eng::rng().seed(7);
    run = std::make_unique<RunScene>();
}

void RunTest::TearDown() {
    // The scene goes first, so its components are gone before the stores close.
    run.reset();
    game::Stores::close();
}

double terrainArea(const game::DestructibleTerrain& terrain) {
    double area = 0.0;
    // Empty block slots are skipped, and holes reduce the total through the sign of their rings.
    for (const auto& block : terrain.blocks)
        if (block)
            for (const game::Polygon& ring : block->Polygons()) area += ringArea(ring);
    return area;
}

} // namespace run_test
