// The two language buttons in a small scene read from scene data: each stores
// its language, resumes a paused game through the pause screen's handler and
// reloads behind the fade, after which the labels show the chosen language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_components.h"
#include "game/lang/ChangeLanguageScript.h"
#include "game/lang/GameMultiLang.h"
#include "game/lang/TextTranslator.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

using namespace game;

namespace {

// Stands in for the screen that owns the pause switch.
class PauseScreen : public eng::Component {
public:
    // Static because the component is created from scene data and a reload builds the scene anew,
    // so a count kept in the instance would be lost. SetUp zeroes it for each test.
    static inline int resumes = 0;
    // Publishing the method under this name lets the buttons' "barrierScript" reference pick this
    // component. Unrelated publishes no handler, and the last test shows that an object holding
    // just that one is refused.
    void describe(eng::FieldVisitor& v) override { v.handler("TimeScale1", this, &PauseScreen::TimeScale1); }
    void TimeScale1() {
        ++resumes;
        scene().time().scale = 1.0f;
    }
};

// Listed first on the pause screen's object, so the reference must look past it.
class Unrelated : public eng::Component {};

// Leaving the pause screen out drops the "barrierScript" reference but not the Pause object, which
// stays in the scene. A button that searched for a pause screen by itself would therefore still
// find one and raise the resume count.
nlohmann::json sceneData(bool withPauseScreen) {
    nlohmann::json buttons = {{"type", "ChangeLanguageScript"}, {"eng", "en"}, {"br", "pt-BR"}, {"reset", "#reset"}};
    if (withPauseScreen) buttons["barrierScript"] = "#pause";
    nlohmann::json objects = nlohmann::json::parse(R"([
        {"name": "Language", "components": [{"type": "GameMultiLang"}]},
        {"name": "Fade", "id": "fade", "shown": false, "components": []},
        {"name": "Reset", "id": "reset", "components": [{"type": "ResetLevel", "fadeOB": "#fade"}]},
        {"name": "Pause", "id": "pause", "components": [{"type": "Unrelated"}, {"type": "PauseScreen"}]},
        {"name": "Play", "components": [{"type": "Label"}, {"type": "TextTranslator", "key": "play"}]}
    ])");
    // The inner braces around buttons make a JSON array with one element, which is the form a
    // component list needs.
    objects.push_back({{"name", "Language Buttons"}, {"components", {buttons}}});
    return {{"objects", objects}};
}

class LanguageButtons : public ::testing::Test {
protected:
    // Scene data names components by type string, so each type has to be registered before load()
    // runs. The registry is shared by the whole process, so these names are added again for each
    // test.
    void SetUp() override {
        auto& registry = eng::ComponentRegistry::instance();
        eng::registerUiComponents(registry);
        registry.add<GameMultiLang>("GameMultiLang");
        registry.add<TextTranslator>("TextTranslator");
        registry.add<ResetLevel>("ResetLevel");
        registry.add<ChangeLanguageScript>("ChangeLanguageScript");
        registry.add<PauseScreen>("PauseScreen");
        registry.add<Unrelated>("Unrelated");
        eng::Resources::setRoot(DRILL_DATA_DIR "/resources");
        Stores::openInMemory();
        PauseScreen::resumes = 0;
    }
    // The scene goes first, so components are destroyed while the stores are still open.
    void TearDown() override {
        scene.reset();
        Stores::close();
    }
    bool load(bool withPauseScreen = true) {
        scene = std::make_unique<eng::Scene>();
        // The builder runs again for the reload, long after load() has returned, so the flag is
        // captured by value and the reload gets the same data. Counting here is how reloaded()
        // notices that a reload took place.
        scene->setSceneBuilder([this, withPauseScreen](eng::Scene& s, int) {
            ++loads;
            std::vector<eng::LoadError> errors;
            return eng::SceneLoader::loadSceneData(s, sceneData(withPauseScreen), "buttons.json", errors);
        });
        if (!scene->loadNow(0)) return false;
        // One frame lets the components start, so the labels are translated before a test presses
        // anything.
        frame();
        return true;
    }
    void frame() { scene->runFrame(1.0f / 60.0f); }
    // Looked up on each call, because a reload rebuilds the objects and a kept reference would
    // point at an old one. The lookup is not checked for null, so tests assert load() first.
    ChangeLanguageScript& buttons() {
        return *scene->findByPath("/Language Buttons")->getComponent<ChangeLanguageScript>();
    }
    std::string playLabel() { return scene->findByPath("/Play")->getComponent<eng::Label>()->text; }
    // Frames until the reload the buttons asked for has happened, at most two seconds of them.
    bool reloaded() {
        int before = loads;
        // The limit of 120 frames at 1/60 s keeps a reload that does not come from hanging the
        // test; it then fails after two seconds of scene time.
        for (int i = 0; i < 120 && loads == before; ++i) frame();
        if (loads == before) return false;
        frame(); // the translators' start
        return true;
    }

    std::unique_ptr<eng::Scene> scene;
    int loads = 0;
};

TEST_F(LanguageButtons, EachButtonStoresItsLanguageResumesAPausedGameAndReloadsIntoIt) {
    struct Case {
        const char* button;
        const char* storedBefore;
        const char* language;
        const char* playText;
    };
    // Each case starts from the other language, so neither the stored value nor the label can be
    // right by having been left unchanged.
    const Case cases[] = {
        {"changeLanguageBR", "en", "pt-BR", "JOGAR"},
        {"changeLanguageEng", "pt-BR", "en", "PLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Stores::preferences().setString(kLanguageKey, c.storedBefore);
        // A fresh installation stores index 0, so a 1 that survives both the press and the reload
        // shows that neither wrote the entry.
        Stores::preferences().setInt(kLanguageIndexKey, 1);
        ASSERT_TRUE(load());
        // The count carries over from the first case to the second, going from 0 to 1 and then to
        // 2, so the check compares against the value before the press.
        int resumesBefore = PauseScreen::resumes;
        scene->time().scale = 0.0f; // an offer or barrier screen paused the game

        eng::LogCapture log;
        std::string handler = c.button;
        if (handler == "changeLanguageBR")
            buttons().changeLanguageBR();
        else
            buttons().changeLanguageEng();
        EXPECT_EQ(Stores::preferences().getString(kLanguageKey, ""), c.language);
        EXPECT_TRUE(log.contains(eng::LogLevel::Debug, std::string("language changed to ") + c.language));
        EXPECT_EQ(PauseScreen::resumes, resumesBefore + 1) << "resumed through the pause screen";
        EXPECT_EQ(scene->time().scale, 1.0f);
        // No frame has run since the press, so the overlay has to be shown within the button call
        // itself.
        EXPECT_TRUE(scene->findByPath("/Fade")->shownSelf()) << "the fade overlay";

        ASSERT_TRUE(reloaded());
        EXPECT_EQ(playLabel(), c.playText);
        EXPECT_EQ(Stores::preferences().getInt(kLanguageIndexKey, -1), 1) << "the drop-down's entry is left alone";
    }
}

TEST_F(LanguageButtons, TheReloadWaitsForRealTimeEvenIfTheGameIsPausedAgain) {
    ASSERT_TRUE(load());
    buttons().changeLanguageBR();
    // Set after the press, because the press itself puts the scale back to 1. A fade wait counted
    // in game time would now stand still and reloaded() would give up.
    scene->time().scale = 0.0f; // paused once more before the fade is over
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(playLabel(), "JOGAR");
}

TEST_F(LanguageButtons, TwoQuickPressesReloadOnceIntoTheChosenLanguage) {
    ASSERT_TRUE(load());
    int loadsBefore = loads;
    buttons().changeLanguageBR();
    frame();
    buttons().changeLanguageBR();
    // Both presses have a sequence running, so the single reload checked below does not come from
    // the second press being ignored.
    EXPECT_EQ(scene->findByPath("/Reset")->getComponent<ResetLevel>()->runningSequences(), 2u);
    ASSERT_TRUE(reloaded());
    // 90 frames are 1.5 seconds. A reload by the second sequence in that time would raise loads to
    // 3 instead of 2.
    for (int i = 0; i < 90; ++i) frame(); // the second press's wait would have ended by now
    EXPECT_EQ(loads, loadsBefore + 1);
    EXPECT_EQ(Stores::preferences().getString(kLanguageKey, ""), "pt-BR");
    EXPECT_EQ(playLabel(), "JOGAR");
}

TEST_F(LanguageButtons, WithoutAPauseScreenTheButtonsResumeTheGameThemselves) {
    ASSERT_TRUE(load(false));
    scene->time().scale = 0.0f;
    buttons().changeLanguageEng();
    EXPECT_EQ(scene->time().scale, 1.0f);
    // The Pause object still holds a PauseScreen here, so a zero count shows that the scale was
    // restored without its handler.
    EXPECT_EQ(PauseScreen::resumes, 0);
    EXPECT_TRUE(reloaded());
}

TEST_F(LanguageButtons, ThePauseScreenReferenceNeedsAComponentThatCanResume) {
    // Loads by hand instead of through load(), whose builder drops the error list that this test
    // has to read.
    scene = std::make_unique<eng::Scene>();
    nlohmann::json data = sceneData(true);
    // Point the reference at an object whose only component cannot resume.
    for (auto& object : data["objects"])
        if (object["name"] == "Pause") object["components"] = nlohmann::json::parse(R"([{"type": "Unrelated"}])");
    std::vector<eng::LoadError> errors;
    EXPECT_FALSE(eng::SceneLoader::loadSceneData(*scene, data, "buttons.json", errors));
    // Exactly one error, so the rest of the changed scene is still accepted and the refusal comes
    // from the reference alone.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text().find("barrierScript"), std::string::npos) << errors[0].text();
}

} // namespace
