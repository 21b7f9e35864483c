// A sound source component owns exactly one source in the game's mixer for as
// long as it lives, and its settings reach that source.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/audio_scene/sound_source_component.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

using namespace eng;

namespace {

// A constant level, not a wave: these tests look at clip identity, length and playback state,
// never at the sound. The length in frames is rounded down.
std::shared_ptr<AudioClip> tone(float seconds = 0.5f) {
    return AudioClip::fromSamples("tone", 1, std::vector<float>(static_cast<size_t>(seconds * kMixSampleRate), 0.3f));
}

// The mixer is shared by the whole program and may already hold sources, so tests compare with the
// count taken in SetUp and not with fixed numbers.
class SoundSourceTest : public ::testing::Test {
protected:
    void SetUp() override { before = gameMixer().sourceCount(); }
    SoundSource* sourceOn(const std::string& name, SceneObject* parent = nullptr) {
        return scene->createObject(name, parent)->addComponent<SoundSource>();
    }
    void frame() { scene->runFrame(1.0f / 60.0f); }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    size_t before = 0;
};

TEST_F(SoundSourceTest, EveryWayOfGoingGivesTheMixerSlotBack) {
    enum class Way { DestroyObject, DestroyComponent, DestroyParent, DestroyScene };
    for (Way way : {Way::DestroyObject, Way::DestroyComponent, Way::DestroyParent, Way::DestroyScene}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A fresh scene for every round, since the last way destroys it altogether.
        scene = std::make_unique<Scene>();
        SceneObject* parent = scene->createObject("Parent");
        SoundSource* source = sourceOn("Speaker", parent);
        source->setClip(tone());
        // A looping sound does not end by itself, so if it is silent afterwards, losing its source
        // is the reason.
        source->setLoop(true);
        source->play();
        // The handle is copied now because the component pointer must not be used once its owner
        // is gone.
        SourceHandle handle = source->handle();
        ASSERT_TRUE(gameMixer().isValid(handle));
        EXPECT_EQ(gameMixer().sourceCount(), before + 1);

        switch (way) {
            case Way::DestroyObject:
                scene->destroy(&source->object());
                break;
            case Way::DestroyComponent:
                scene->destroy(source);
                break;
            case Way::DestroyParent:
                // The source sits on a child, so this checks that destruction reaches down the
                // hierarchy.
                scene->destroy(parent);
                break;
            case Way::DestroyScene:
                scene.reset();
                break;
        }
        // One frame lets the scene carry out the destruction asked for. After DestroyScene there
        // is no scene left to run.
        if (scene) frame();
        // The old handle must be recognised as stale; the mixer is asked, not the component.
        EXPECT_FALSE(gameMixer().isValid(handle));
        EXPECT_FALSE(gameMixer().isPlaying(handle)) << "a looping sound does not play on after its source";
        EXPECT_EQ(gameMixer().sourceCount(), before);
    }
}

TEST_F(SoundSourceTest, AHiddenObjectTakesNoSlotUntilItIsFirstShown) {
    SceneObject* hidden = scene->createObject("Hidden");
    // Hidden before the component is added, so the component starts its life without a slot and
    // its handle tests as false.
    hidden->setShown(false);
    SoundSource* source = hidden->addComponent<SoundSource>();
    EXPECT_FALSE(source->handle());
    EXPECT_EQ(gameMixer().sourceCount(), before);
    hidden->setShown(true);
    EXPECT_TRUE(gameMixer().isValid(source->handle()));
    EXPECT_EQ(gameMixer().sourceCount(), before + 1);
    // Hiding and showing again must not take a second slot beside the first.
    hidden->setShown(false);
    hidden->setShown(true);
    EXPECT_EQ(gameMixer().sourceCount(), before + 1) << "shown twice, still one slot";
}

TEST_F(SoundSourceTest, SettingsMadeFromCodeReachTheMixer) {
    SoundSource* source = sourceOn("Speaker");
    auto clip = tone();
    source->setClip(clip);
    source->setVolume(0.25f);
    source->setPitch(1.5f);
    source->setLoop(true);
    // The mixer outlives the test, so a repeated run in the same program finds the group made
    // before.
    MixerGroup* effects = gameMixer().findGroup("Master/Test Effects");
    if (!effects) effects = gameMixer().addGroup(gameMixer().root(), "Test Effects");
    source->setOutput(effects);

    // Read back from the mixer without running a frame, so the setters must pass their values on
    // at once. The optional is checked before it is used.
    std::optional<SourceSettings> s = gameMixer().settings(source->handle());
    ASSERT_TRUE(s);
    // Compares pointers: the mixer must hold the very same clip, not an equal one.
    EXPECT_EQ(s->clip, clip);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->output, effects);
    EXPECT_FLOAT_EQ(source->volume, 0.25f) << "the component shows what it set";

    // Giving a clip and setting it to loop does not start it; only play() does here.
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundSourceTest, SceneDataSettingsAreTheSourcesAndPlayOnStartStartsItOnTheFirstFrame) {
    // The order matters: the scene text names a component type and a clip, so the type, the asset
    // kinds, the generator and the clip definition must all be known before the scene is loaded.
    registerAudioComponents(ComponentRegistry::instance());
    registerAudioAssets(DRILL_DATA_DIR);
    // Two seconds is far longer than the single frame run below, and differs from the default
    // length, so the frame count shows that this generator was used.
    registerClipGenerator("sound source test tone", [](const std::string&) { return tone(2.0f); });
    std::string error;
    ASSERT_TRUE(Assets::instance().addDefinitions(
        nlohmann::json::parse(R"({"clip": {"source test tone": {"generator": "sound source test tone"}}})"), error))
        << error;

    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Engine", "components": [{"type": "SoundSource", "clip": "source test tone",
                                           "volume": 0.4, "pitch": 0.8, "loop": true, "playOnStart": true}]},
        {"name": "Quiet", "components": [{"type": "SoundSource", "clip": "source test tone"}]}
    ]})");
    std::vector<LoadError> errors;
    ASSERT_TRUE(SceneLoader::loadSceneData(*scene, doc, "sounds.json", errors));
    // Reports each load error with its text, even when the load as a whole succeeded.
    for (auto& e : errors) ADD_FAILURE() << e.text();

    auto* engine = scene->findByPath("/Engine")->getComponent<SoundSource>();
    auto* quiet = scene->findByPath("/Quiet")->getComponent<SoundSource>();
    // The settings are already in the mixer before the first frame; only playback waits for the
    // start.
    std::optional<SourceSettings> s = gameMixer().settings(engine->handle());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->frameCount(), static_cast<size_t>(2 * kMixSampleRate));
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 0.8f);
    EXPECT_TRUE(s->loop);

    EXPECT_FALSE(engine->isPlaying()) << "not before its start";
    frame();
    EXPECT_TRUE(engine->isPlaying());
    // Has the same clip but no "playOnStart", so it stays silent through the same frame.
    EXPECT_FALSE(quiet->isPlaying());
}

} // namespace
