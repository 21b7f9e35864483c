/*
 * Assembles the scene for the collecting tests and steps it by a fixed time. The constructor
 * creates the objects, wires their references by hand, shows them and runs one frame, so a test
 * begins with started components. Tests then add objects with spawn, advance with frame or
 * seconds, and read results through the public pointers. The fixture opens the in-memory stores
 * before the scene and closes them after it, because the components use saved data while they
 * live.
 */
#include "CollectTestScene.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "game/collect/DrillPowerUp.h"
#include "game/collect/GasPowerUp.h"
#include "game/money/MoneyScript.h"
#include "game/run/ValueOreOB.h"
#include "game/save/Stores.h"

namespace collect_test {

namespace {

// Built once and shared by the scenes of all tests. It has to outlast a test because playing()
// asks whether the sound is still running, and a short clip could end before the check.
std::shared_ptr<eng::AudioClip> tone() {
    static const std::shared_ptr<eng::AudioClip> clip = [] {
        std::vector<float> samples(static_cast<size_t>(eng::kMixSampleRate) * 30, 0.1f); // outlasts every test
        return eng::AudioClip::fromSamples("CollectTone", 1, std::move(samples));
    }();
    return clip;
}

// Objects are configured while hidden, so their components are created with the
// fields already set, as a scene load does.
eng::SceneObject* hiddenObject(eng::Scene& scene, const std::string& name, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = scene.createObject(name, parent);
    o->setShown(false);
    return o;
}

} // namespace

CollectScene::CollectScene() {
    scene_.addSystem<eng::PhysicsSystem>(eng::Vec2(0.0f));
    // Matches the time passed to runFrame, so a frame advances the physics by one step at normal
    // speed.
    scene_.time().physicsStep = kStep;

    eng::SceneObject* label = hiddenObject(scene_, "Multiplier");
    multiplier = label->addComponent<eng::Label>();
    // Neither screen is in the list shown at the end, so a visible screen means that an offer
    // opened it.
    gasScreen = hiddenObject(scene_, "GasScreen");
    drillScreen = hiddenObject(scene_, "DrillScreen");

    eng::SceneObject* gaugeObject = hiddenObject(scene_, "Gauge");
    gauge = gaugeObject->addComponent<eng::Slider>();
    gaugeFlags = gaugeObject->addComponent<eng::Animator>();

    machineObject = hiddenObject(scene_, "Machine");
    machineObject->setTag("Player");
    auto* body = machineObject->addComponent<eng::RigidBody2D>();
    // Keeps the machine at the origin unless a test gives it a velocity.
    body->gravityScale = 0.0f;
    machine = machineObject->addComponent<game::MachineMovement>();
    machine->_rb = body;
    machine->_fuelSlider = gauge;

    eng::SceneObject* controller = hiddenObject(scene_, "GameController");
    controller->setTag("GameController");
    money = controller->addComponent<game::MoneyScript>();
    money->textMultiplyMagnet = multiplier;
    powerUps = controller->addComponent<game::PowerUpsScript>();
    powerUps->gasScreenOB = gasScreen;
    powerUps->drillScreenOB = drillScreen;
    powerUps->machineMov = machine;
    powerUps->gasAnimator = gaugeFlags;
    // The fast-drill tests count with this length, for example 7 s left after 3 s.
    powerUps->timeDrillFast = 10.0f;
    // The offers sit on a child, as they may in the game.
    offer = scene_.createObject("Offers", controller)->addComponent<GemOfferProbe>();

    eng::SceneObject* audioObject = hiddenObject(scene_, "Audio");
    audioObject->setTag("AudioManager");
    audio = audioObject->addComponent<game::AudioManager>();
    game::Sound sound;
    sound.name = "DiamondCollect";
    sound.clip.name = "CollectTone";
    // The clip is supplied directly, so the sound needs no audio file.
    sound.clip.ptr = tone();
    audio->sounds.push_back(sound);

    // The collector and the pull area are not hidden themselves, but their parent is, so their
    // fields can still be set before they start.
    collectorObject = scene_.createObject("Collector", machineObject);
    auto* collectorArea = collectorObject->addComponent<eng::CircleCollider2D>();
    // Well inside the pull radius of 2, so a chunk is first caught by the pull area and paid only
    // on reaching the centre.
    collectorArea->radius = 0.3f;
    collectorArea->isTrigger = true;
    collector = collectorObject->addComponent<game::AddMoneyMagnet>();
    collector->upgradeNumber = 3;

    eng::SceneObject* pullObject = scene_.createObject("Pull", machineObject);
    auto* pullArea = pullObject->addComponent<eng::CircleCollider2D>();
    pullArea->radius = 2.0f;
    pullArea->isTrigger = true;
    pull = pullObject->addComponent<game::MagnetScript>();
    pull->magnetOB = collectorObject;

    // Shown only once the wiring is complete, so no component starts with a missing reference. The
    // frame that follows runs the starts, including the one that resets the gem alternation; tests
    // must preset that flag afterwards.
    for (eng::SceneObject* o : {label, gaugeObject, machineObject, controller, audioObject}) o->setShown(true);
    frame();
}

void CollectScene::frame() {
    scene_.runFrame(kStep);
    scene_.input().beginFrame();
}

// Counts frames, so 1.9 s is 95 steps of 0.02. Rounding matters because the float quotient can
// fall just below a whole number. The frames also run while the game is paused, but game time then
// stands still.
void CollectScene::seconds(float gameSeconds) {
    for (long i = std::lround(gameSeconds / kStep); i > 0; --i) frame();
}

// Adds only the parts that the description asks for, so a test can leave one out and see the
// object ignored. The object is shown last, when its tag, position and components are set.
eng::SceneObject* CollectScene::spawn(const Loose& loose, eng::Vec2 at, const std::string& name) {
    eng::SceneObject* o = hiddenObject(scene_, name);
    o->setTag(loose.tag);
    o->setPosition(eng::Vec3(at, 0.0f));
    if (loose.body != Loose::Body::None) {
        auto* body = o->addComponent<eng::RigidBody2D>();
        body->bodyType = loose.body == Loose::Body::Kinematic ? "kinematic" : "dynamic";
        body->gravityScale = 0.0f;
    }
    auto* circle = o->addComponent<eng::CircleCollider2D>();
    circle->radius = 0.1f;
    circle->isTrigger = loose.body == Loose::Body::None; // pickups lie in their pockets as triggers
    if (loose.hasValue) o->addComponent<game::ValueOreOB>()->valueOre = loose.value;
    if (loose.gas) o->addComponent<game::GasPowerUp>();
    if (loose.fastDrill) o->addComponent<game::DrillPowerUp>();
    o->setShown(true);
    return o;
}

// An unknown name is a test failure, so a misspelt sound cannot pass as a silent one. A sound
// without a source counts as not playing.
bool CollectScene::playing(const std::string& sound) {
    for (game::Sound& s : audio->sounds)
        if (s.name == sound) return s.source && s.source->isPlaying();
    ADD_FAILURE() << "no sound " << sound;
    return false;
}

// Fills in only the other object; the remaining fields keep their defaults.
eng::Collision CollectScene::entering(eng::SceneObject& o) {
    eng::Collision c;
    c.other = &o;
    return c;
}

// The order matters: the scene runs a frame while it is built, and the collector's start already
// writes to the saves. Fresh stores also give each test a balance of 0.
void CollectTest::SetUp() {
    game::Stores::openInMemory();
    run = std::make_unique<CollectScene>();
}

void CollectTest::TearDown() {
    // The scene goes first, so its components are gone before the stores close.
    run.reset();
    game::Stores::close();
}

int CollectTest::balance() const { return game::MoneyScript::Balance(); }

} // namespace collect_test
