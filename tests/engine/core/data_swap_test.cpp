// What a data reload relies on: the asset set and the template library in use can be
// swapped for fresh ones while what the running scene holds stays valid; pictures
// made in code from an unchanged definition carry over; a scene file can be checked
// without anything of it coming to life.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "recorder.h"

using namespace eng;
using nlohmann::json;
using testing_support::journal;
using testing_support::Recorder;

namespace {

constexpr const char* kKind = "swap-test-picture";

// A loader that makes a text from its definition and counts how often it ran.
void registerCountingKind(Assets& assets, int& made) {
    // The counter is captured by reference, so it must outlive the set's use of this loader. The
    // definition is part of the text made, so the result shows which definition it came from.
    assets.registerKind(kKind, [&made](const std::string& name, const json& def, std::string&) {
        ++made;
        return std::make_shared<std::string>(name + ":" + def.dump());
    });
}

// Only "changed" depends on the argument; two calls with different shades agree on everything
// else. The path in "fromFile" is never opened by the counting loader, it only marks the
// definition as one that names a file.
json definitions(int shade) {
    return {{kKind,
             {{"same", {{"shade", 1}}},
              {"changed", {{"shade", shade}}},
              {"fromFile", {{"file", "pictures/sky.png"}}},
              {"unused", {{"shade", 5}}}}}};
}

TEST(DataSwap, AFreshAssetSetLeavesWhatTheOldOneMadeAliveAndCanBePutBack) {
    int made = 0;
    // Sets the program's own asset set aside, so the test can fill and swap without touching it.
    // It is owned here until the last line puts it back.
    std::unique_ptr<Assets> running = Assets::replaceInstance(std::make_unique<Assets>());
    // This reference stays good across the next swap because the set itself is not moved; only its
    // ownership passes to "old".
    Assets& first = Assets::instance();
    registerCountingKind(first, made);
    std::string error;
    ASSERT_TRUE(first.addDefinitions(definitions(2), error)) << error;
    std::shared_ptr<void> held = first.get(kKind, "same", error);
    ASSERT_NE(held, nullptr);

    // With nullptr a new empty set comes into use, and the one in use so far is handed back.
    std::unique_ptr<Assets> old = Assets::replaceInstance(nullptr);
    EXPECT_EQ(old.get(), &first);
    EXPECT_NE(&Assets::instance(), &first) << "an empty set in use";
    EXPECT_FALSE(Assets::instance().hasDefinition(kKind, "same"));
    // The asset is shared, so holding it is enough; it need not be found through the set in use.
    EXPECT_EQ(*std::static_pointer_cast<std::string>(held), "same:{\"shade\":1}") << "still what the old set made";

    Assets::replaceInstance(std::move(old));
    EXPECT_EQ(&Assets::instance(), &first) << "put back";
    // Later tests in the same program rely on the original set being back.
    Assets::replaceInstance(std::move(running));
}

TEST(DataSwap, OnlyUnchangedDefinitionsWithoutAFileCarryOver) {
    int made = 0;
    // Two plain local sets will do here, as carrying over needs no swap of the one in use.
    Assets before;
    registerCountingKind(before, made);
    std::string error;
    ASSERT_TRUE(before.addDefinitions(definitions(2), error));
    std::map<std::string, std::shared_ptr<void>> old;
    // "unused" is left out on purpose, so the old set has a definition for it but no asset to hand
    // on.
    for (const char* name : {"same", "changed", "fromFile"}) old[name] = before.get(kKind, name, error);
    ASSERT_EQ(made, 3);

    Assets after;
    // Both sets add to the same counter, so it gives the total across them.
    registerCountingKind(after, made);
    ASSERT_TRUE(after.addDefinitions(definitions(3), error));
    // Comes after the new definitions are in, since those decide what counts as unchanged.
    after.adoptUnchanged(before, kKind);
    EXPECT_EQ(after.get(kKind, "same", error), old["same"]) << "unchanged: the very same asset, not made again";
    EXPECT_NE(after.get(kKind, "changed", error), old["changed"]) << "a changed definition is made anew";
    EXPECT_NE(after.get(kKind, "fromFile", error), old["fromFile"]) << "the file may have changed";
    // Three from the old set plus "changed" and "fromFile" make 5. "same" was adopted and did not
    // run the loader, and "unused" then makes it 6.
    EXPECT_EQ(made, 5) << "two made again";
    after.get(kKind, "unused", error);
    EXPECT_EQ(made, 6) << "one the old set never made is made on first use as usual";
}

TEST(DataSwap, TemplatesOfTheOldLibraryLastAsLongAsItIsHeld) {
    std::unique_ptr<TemplateLibrary> running = TemplateLibrary::replaceInstance(nullptr);
    TemplateLibrary::instance().add("Crate", json{{"name", "Crate"}}, "templates/Crate.json");
    // A bare pointer into the library. It stays good after the swap only because "old" keeps that
    // library alive.
    const Template* crate = TemplateLibrary::instance().find("Crate");
    ASSERT_NE(crate, nullptr);

    std::unique_ptr<TemplateLibrary> old = TemplateLibrary::replaceInstance(nullptr);
    EXPECT_EQ(TemplateLibrary::instance().find("Crate"), nullptr) << "the fresh library has only what is read into it";
    TemplateLibrary::instance().add("Crate", json{{"name", "Crate"}, {"tag", "New"}}, "templates/Crate.json");
    // The same name now leads to a different template in each library, so the new one has not
    // replaced the old one in place.
    EXPECT_NE(TemplateLibrary::instance().find("Crate"), crate);
    EXPECT_EQ(old->find("Crate"), crate);
    EXPECT_EQ(crate->file(), "templates/Crate.json") << "the old template is still whole";
    // Puts the program's own library back for the tests that follow.
    TemplateLibrary::replaceInstance(std::move(running));
}

// The journal is shared by the whole program, so it is cleared before each test; an empty one at
// the end then proves that no Recorder ran during the check.
class SceneCheck : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        ComponentRegistry::instance().add<Recorder>("Recorder");
        // The process id keeps runs that go on side by side from sharing a file.
        file_ = std::filesystem::temp_directory_path() / ("drill-scene-check-" + std::to_string(getpid()) + ".json");
    }
    // Removing a file that was never written is not an error, so this suits every test.
    void TearDown() override { std::filesystem::remove(file_); }
    // The stream is a temporary that closes at the end of the statement, so the text is fully on
    // disk before a check reads it. Each call replaces the earlier text.
    void write(const std::string& text) { std::ofstream(file_) << text; }

    std::filesystem::path file_;
    std::vector<LoadError> errors;
};

TEST_F(SceneCheck, AGoodSceneChecksCleanAndNothingOfItRuns) {
    write(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})");
    EXPECT_TRUE(SceneLoader::checkSceneFile(file_.string(), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(journal().empty()) << "built, never created nor started";
}

TEST_F(SceneCheck, EveryKindOfBadFileIsAProblemNamingIt) {
    struct Case {
        const char* what;
        std::string text;
        std::string message; // a part of the problem's text
    };
    // From text that does not parse, through a missing list and a wrong type, to a name that leads
    // nowhere. The wrong type must be reported with object path, component and field.
    const std::vector<Case> cases = {
        {"broken JSON", R"({"objects": [{"name": )", "not valid JSON"},
        {"no object list", R"({"things": []})", "\"objects\" list"},
        {"a wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "two"}]}]})",
         "/A (Recorder): field 'count' must be an integer"},
        {"an unknown template", R"({"objects": [{"template": "NoSuchTemplate"}]})", "NoSuchTemplate"},
    };
    for (const Case& c : cases) {
        // The list is reused, and errors[0] must belong to this case.
        errors.clear();
        write(c.text);
        EXPECT_FALSE(SceneLoader::checkSceneFile(file_.string(), errors)) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors[0].file, file_.string()) << c.what;
        EXPECT_NE(errors[0].text().find(c.message), std::string::npos) << c.what << ": " << errors[0].text();
    }
    errors.clear();
    EXPECT_FALSE(SceneLoader::checkSceneFile((file_.string() + ".missing"), errors)) << "a missing file";
    // Exactly one problem, so a file that cannot be read is not also reported as bad JSON.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(journal().empty());
}

} // namespace
