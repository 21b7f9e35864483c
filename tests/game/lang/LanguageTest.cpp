/*
 * Checks how key=value language text is parsed and how the language component picks a file,
 * answers lookups and keeps a single instance. The parser tests feed text straight to
 * parseLanguageText through a small map, while the MultiLang fixture goes through stored
 * preferences and files on disk. The component reads its table as soon as it is added, so the
 * resource root, the stores and any stored language have to be in place before load(). Lookups are
 * static and the resource root is shared by the process, so a test that changes the root relies on
 * later ones setting it again. The last test compares the keys of the two shipped languages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/lang/GameMultiLang.h"
#include "game/lang/LanguageFile.h"
#include "game/save/Stores.h"

using namespace game;

namespace {

// The parser keeps no table of its own: it asks the first callback whether a key is taken and
// hands new pairs to the second. Repeated keys are therefore noticed only if the first callback
// looks at the same table the second one fills.
std::map<std::string, std::string> parse(std::string_view text, LanguageParseResult* out = nullptr) {
    std::map<std::string, std::string> table;
    auto r = parseLanguageText(
        text, [&](const std::string& k) { return table.count(k) != 0; },
        [&](std::string k, std::string v) { table.emplace(std::move(k), std::move(v)); });
    if (out) *out = r;
    return table;
}

TEST(LanguageFile, LinesKeysAndValuesFollowTheFormat) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> expected;
    };
    // The byte-order mark is written in octal because an octal escape ends after three digits. A
    // hex escape would swallow the "f" of "first" as one more digit.
    const Case cases[] = {
        {"a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1=2", {{"a", "1=2"}}}, // further "=" belong to the value
        {"#c=1\nd=2", {{"d", "2"}}}, // comment lines are skipped even with "="
        {"no equals here\n\nx=y", {{"x", "y"}}}, // lines without "=" are skipped
        {"key = value", {{"key ", " value"}}}, // nothing is trimmed
        {"=empty key", {{"", "empty key"}}},
        {"two=one\\ntwo", {{"two", "one\ntwo"}}}, // backslash n is a line break
        {"a=x\ry\nb=z", {{"a", "x\ry"}, {"b", "z"}}}, // a lone carriage return stays
        {"\357\273\277first=1\r\nsecond=2", {{"first", "1"}, {"second", "2"}}}, // a UTF-8 byte-order mark is skipped
        {"\357\273\277#c=1\nd=2", {{"d", "2"}}}, // even before a comment
        {"a=\357\273\277", {{"a", "\357\273\277"}}}, // only at the very start
        {"\357\273\277\357\273\277k=v", {{"\357\273\277k", "v"}}}, // and only once
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.text;
}

TEST(LanguageFile, WindowsAndUnixLineEndingsGiveTheSameTable) {
    // If the carriage return before a line feed were kept, the first value would be "1\r" and the
    // tables would differ.
    EXPECT_EQ(parse("a=1\r\nb=2\r\n#c=3\r\n"), parse("a=1\nb=2\n#c=3\n"));
}

TEST(LanguageFile, ARepeatedKeyStopsTheParseKeepingWhatCameBefore) {
    LanguageParseResult r;
    auto table = parse("a=1\nb=2\na=3\nc=4", &r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.duplicateKey, "a");
    // The first value of "a" stays, and "c" is absent because nothing after the repeated line is
    // read.
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

// The name becomes part of a path below "Languages/", so separators, a colon and double dots are
// refused, even in the middle as in "x..y".
TEST(LanguageFile, OnlyPlainNamesAreLanguageNames) {
    for (const char* good : {"en", "pt-BR", "de_DE"}) EXPECT_TRUE(isPlainLanguageName(good)) << good;
    for (const char* bad : {"", "..", "../secrets", "a/b", "a\\b", "C:x", "x..y"})
        EXPECT_FALSE(isPlainLanguageName(bad)) << bad;
}

class MultiLang : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for every test, since the byte-order-mark test leaves the root at a folder it
        // has deleted.
        eng::Resources::setRoot(DRILL_DATA_DIR "/resources");
        Stores::openInMemory();
    }
    void TearDown() override { Stores::close(); }
    GameMultiLang* load() { return scene.createObject("lang")->addComponent<GameMultiLang>(); }
    // Destroyed after TearDown has closed the stores, so component destructors that run here
    // cannot count on them.
    eng::Scene scene;
};

TEST_F(MultiLang, AFreshInstallationReadsEnglishAndStoresIndexZero) {
    GameMultiLang* lang = load();
    EXPECT_EQ(lang->loadedLanguage(), "en");
    // The fallback of -5 tells a stored 0 apart from an entry that was not written.
    EXPECT_EQ(Stores::preferences().getInt("_language_index", -5), 0);
    EXPECT_EQ(GameMultiLang::GetTraduction("esgotado"), "SOLD OUT");
    EXPECT_EQ(GameMultiLang::GetTraduction("carve_hint"), "Drag to dig\nTap to blast a hole");
}

TEST_F(MultiLang, AMissingKeyLogsTheErrorAndGivesNoText) {
    load();
    eng::LogCapture log;
    EXPECT_EQ(GameMultiLang::GetTraduction("nope"), "");
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "There is no key with name: [nope] in your text files"));
}

TEST_F(MultiLang, AStoredNameThatIsNotALanguageFileFallsBackToTheDefault) {
    // The first and third names contain separators and are not plain names; "klingon" is plain but
    // has no file. Each must log exactly one error and still end with a usable English table.
    for (const char* stored : {"../../../etc/passwd", "klingon", "Languages/en"}) {
        Stores::preferences().setString("_language", stored);
        eng::LogCapture log;
        GameMultiLang* lang = load();
        EXPECT_EQ(lang->loadedLanguage(), "en") << stored;
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1) << stored;
        EXPECT_EQ(GameMultiLang::GetTraduction("levelmax"), "MAX LEVEL");
    }
}

TEST_F(MultiLang, AFileSavedWithAByteOrderMarkKeepsItsFirstKey) {
    // The process id keeps test runs that share a temporary folder from using the same directory.
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("lang-bom-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Languages");
    // Binary mode keeps the \r\n bytes as written. The unnamed stream closes at the end of the
    // statement, so the file is complete before load() reads it.
    std::ofstream(root / "Languages" / "en.txt", std::ios::binary) << "\357\273\277levelmax=MAX\r\nmetros=m\r\n";
    eng::Resources::setRoot(root.string());
    load();
    EXPECT_EQ(GameMultiLang::GetTraduction("levelmax"), "MAX");
    EXPECT_EQ(GameMultiLang::GetTraduction("metros"), "m");
    std::filesystem::remove_all(root);
}

TEST_F(MultiLang, OneInstanceSurvivesAndACopyReloadsTheTableAndGoes) {
    GameMultiLang* first = load();
    EXPECT_EQ(GameMultiLang::Instance.get(), first);
    EXPECT_TRUE(first->object().keptAcrossLoads());
    Stores::preferences().setString("_language", "pt-BR");
    eng::SceneObject* copyObject = scene.createObject("copy");
    copyObject->addComponent<GameMultiLang>();
    // Checked before a frame runs: the copy replaces the shared table as soon as it is added,
    // while its object goes during the next frame.
    EXPECT_EQ(GameMultiLang::GetTraduction("esgotado"), "ESGOTADO");
    scene.runFrame(0.02f);
    EXPECT_EQ(GameMultiLang::Instance.get(), first);
    EXPECT_EQ(scene.findByPath("/copy"), nullptr);
}

TEST(LanguageFiles, EnglishAndPortugueseHoldTheSameKeys) {
    eng::Resources::setRoot(DRILL_DATA_DIR "/resources");
    auto keysOf = [](const char* name) {
        std::set<std::string> keys;
        auto text = eng::Resources::loadText(std::string("Languages/") + name);
        // A non-fatal check, because ASSERT macros need a function returning void. A missing file
        // then parses as empty text and is reported instead of crashing.
        EXPECT_TRUE(text) << name;
        LanguageParseResult r = parseLanguageText(
            text.value_or(""), [&](const std::string& k) { return keys.count(k) != 0; },
            [&](std::string k, std::string) { keys.insert(std::move(k)); });
        EXPECT_TRUE(r.ok) << name << " repeats " << r.duplicateKey;
        return keys;
    };
    auto en = keysOf("en");
    // Comparing whole sets catches a key missing on either side.
    EXPECT_EQ(en, keysOf("pt-BR"));
    for (const char* required : {"levelmax", "esgotado", "metros"}) EXPECT_TRUE(en.count(required)) << required;
}

} // namespace
