// The language buttons in the workshop, pressed the way a player does while the
// game is paused: the scene comes back in the chosen language, every translated
// label with its text from that language's file, and the game running again.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/resources.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_label.h"
#include "game/lang/LanguageFile.h"
#include "game/lang/TextTranslator.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kEnglish = "/HUD/Top Bar/Language Buttons/English";
const std::string kPortuguese = "/HUD/Top Bar/Language Buttons/Portuguese";

std::map<std::string, std::string> languageTable(const std::string& language) {
    std::map<std::string, std::string> table;
    auto text = eng::Resources::loadText("Languages/" + language);
    EXPECT_TRUE(text.has_value()) << language;
    if (text)
        game::parseLanguageText(
            *text, [&](const std::string& key) { return table.count(key) != 0; },
            [&](std::string key, std::string value) { table.emplace(std::move(key), std::move(value)); });
    return table;
}

// Every label whose translator has put its text in, against the language's file.
// Returns how many were checked.
int expectEveryLabelIn(drive::SceneDriver& game, const std::string& language) {
    std::map<std::string, std::string> table = languageTable(language);
    int checked = 0;
    for (game::TextTranslator* t : game.scene().findComponents<game::TextTranslator>()) {
        if (!t->isStarted()) continue; // on a screen not shown yet: it translates when shown
        auto* label = t->object().getComponent<eng::Label>();
        EXPECT_EQ(label ? label->text : "<no label>", table[t->key]) << language << ": " << t->key;
        ++checked;
    }
    for (game::RichLabelTranslator* t : game.scene().findComponents<game::RichLabelTranslator>()) {
        if (!t->isStarted()) continue;
        auto* label = t->object().getComponent<eng::RichLabel>();
        EXPECT_EQ(label ? label->text : "<no label>", table[t->key]) << language << ": " << t->key;
        ++checked;
    }
    return checked;
}

TEST(LanguageButtonsInTheWorkshop, PressedWhilePausedTheyReloadIntoTheirLanguageAndResume) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    ASSERT_TRUE(game.shown(kEnglish));
    ASSERT_TRUE(game.shown(kPortuguese));
    EXPECT_GT(expectEveryLabelIn(game, "en"), 5) << "a fresh installation reads English";
    EXPECT_EQ(game.text("/HUD/Play Button/Text"), "PLAY");
    EXPECT_TRUE(game.shown(kEnglish + "/Selected")) << "the language in use is marked";
    EXPECT_FALSE(game.shown(kPortuguese + "/Selected"));

    struct Step {
        const std::string& button;
        const std::string& other;
        const char* language;
        const char* play;
    };
    const Step steps[] = {{kPortuguese, kEnglish, "pt-BR", "JOGAR"}, {kEnglish, kPortuguese, "en", "PLAY"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language);
        game.scene().time().scale = 0.0f; // an offer screen has paused the game
        int loadsBefore = game.loads();
        game.tap(step.button);
        EXPECT_EQ(game.preferences().getString("_language", ""), step.language);
        EXPECT_EQ(game.scene().time().scale, 1.0f) << "resumed before the reload";
        ASSERT_TRUE(game.waitForReload());
        EXPECT_EQ(game.loads(), loadsBefore + 1);
        EXPECT_GT(expectEveryLabelIn(game, step.language), 5);
        EXPECT_EQ(game.text("/HUD/Play Button/Text"), step.play);
        EXPECT_TRUE(game.shown(step.button + "/Selected")) << "the new language is marked";
        EXPECT_FALSE(game.shown(step.other + "/Selected"));
        EXPECT_EQ(game.scene().time().scale, 1.0f);
        EXPECT_EQ(game.storedInt("_language_index", -1), 0) << "the drop-down keeps its entry";
    }
}

TEST(LanguageButtonsInTheWorkshop, TheChosenLanguageIsThereAfterARestart) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    game.tap(kPortuguese);
    ASSERT_TRUE(game.waitForReload());
    game.relaunch();
    ASSERT_TRUE(game.loaded());
    EXPECT_GT(expectEveryLabelIn(game, "pt-BR"), 5);
    EXPECT_TRUE(game.shown(kPortuguese + "/Selected"));
}

} // namespace
