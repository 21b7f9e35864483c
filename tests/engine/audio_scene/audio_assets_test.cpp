// Sound assets named in scene data: clips made by a generator or read from a
// file, and the mixer definition that adds groups to the game's one mixer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio_scene/audio_assets.h"

using namespace eng;
using nlohmann::json;

namespace {

// Works on the program's shared asset set and mixer, and nothing is undone afterwards. That is why
// the names begin with "assets": a name used elsewhere could clash.
class AudioAssets : public ::testing::Test {
protected:
    void SetUp() override { registerAudioAssets(DRILL_DATA_DIR); }
    // A failed ASSERT leaves only this function; the calling test goes on.
    void define(const char* document) {
        std::string error;
        ASSERT_TRUE(Assets::instance().addDefinitions(json::parse(document), error)) << error;
    }
    // The result has no type, so the caller must cast it to the one that belongs to the kind.
    std::shared_ptr<void> get(const std::string& kind, const std::string& name, std::string& error) {
        return Assets::instance().get(kind, name, error);
    }
};

TEST_F(AudioAssets, AClipComesFromItsGeneratorAndAFailingOneIsAnErrorNamingIt) {
    int calls = 0;
    registerClipGenerator("assets test chirp", [&](const std::string& name) {
        ++calls;
        EXPECT_EQ(name, "assets test chirp");
        // The generator is given its own name, not the clip's. 200 samples over two channels make
        // the 100 frames checked below.
        return AudioClip::fromSamples(name, 2, std::vector<float>(200, 0.1f));
    });
    registerClipGenerator("assets test silence", [](const std::string&) { return std::shared_ptr<AudioClip>(); });
    // Definitions that cannot work are accepted here, as define() expects success; their errors
    // come when the clip is asked for.
    define(R"({"clip": {
        "assets chirp": {"generator": "assets test chirp"},
        "assets test chirp": {},
        "assets silence": {"generator": "assets test silence"},
        "assets unknown": {"generator": "assets test no such generator"},
        "assets missing file": {"file": "sounds/assets-test-missing.wav"}
    }})");

    std::string error;
    auto chirp = std::static_pointer_cast<AudioClip>(get("clip", "assets chirp", error));
    ASSERT_TRUE(chirp) << error;
    EXPECT_EQ(chirp->channels(), 2);
    EXPECT_EQ(chirp->frameCount(), 100u);
    EXPECT_TRUE(get("clip", "assets test chirp", error)) << "without a generator the clip's own name is the generator";
    // Two clips share this generator, and each was made once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(get("clip", "assets chirp", error), chirp) << "made once, then shared";
    EXPECT_EQ(calls, 2);

    // The error must name what is at fault, the generator or the file, and not just the clip.
    struct Bad {
        const char* name;
        const char* errorNames;
    };
    for (const Bad& bad :
         {Bad{"assets silence", "assets test silence"}, Bad{"assets unknown", "assets test no such generator"},
          Bad{"assets missing file", "sounds/assets-test-missing.wav"}}) {
        // Otherwise text left from an earlier case could satisfy the search.
        error.clear();
        EXPECT_FALSE(get("clip", bad.name, error)) << bad.name;
        EXPECT_NE(error.find(bad.errorNames), std::string::npos) << error;
    }
}

TEST_F(AudioAssets, TheMixerDefinitionAddsItsGroupsToTheGameMixerOnce) {
    // A path's last part is the group to add and the rest must already exist, so "Assets Music" is
    // listed before its child.
    define(R"({"mixer": {
        "assets mixer": {"groups": ["Master/Assets Music", "Master/Assets Music/Assets Drums"]},
        "assets bad mixer": {"groups": ["Master/No Such Parent/Child"]}
    }})");
    std::string error;
    std::shared_ptr<void> mixer = get("mixer", "assets mixer", error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_EQ(mixer.get(), &gameMixer()) << "every definition is the one mixer";
    MixerGroup* drums = gameMixer().findGroup("Master/Assets Music/Assets Drums");
    ASSERT_NE(drums, nullptr);
    EXPECT_NE(gameMixer().findGroup("Master/Assets Music"), nullptr);

    float db = 1.0f;
    EXPECT_TRUE(gameMixer().getParameter("volume", db)) << "the root's level is exposed as \"volume\"";

    // "No Such Parent" does not exist, so the child has nowhere to go and the error carries the
    // whole path.
    EXPECT_FALSE(get("mixer", "assets bad mixer", error));
    EXPECT_NE(error.find("Master/No Such Parent/Child"), std::string::npos) << error;
}

} // namespace
