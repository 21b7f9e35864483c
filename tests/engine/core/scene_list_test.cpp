/*
 * Checks the reader that turns a scenes.json file into full scene paths. Each test gets a root
 * folder holding one valid scene, writes a list file into it and calls the reader. A good list
 * must give the paths in order, and a bad one must give a single error that names the list file
 * and the place in it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/scene_list.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SceneList : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the tests side by side.
        root = fs::path(::testing::TempDir()) /
            (std::string("scene-list-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
             std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left, so a stale list file
        // cannot affect the result.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // A scene file that exists, so an entry naming it is valid and a case fails for the
        // mistake it is about.
        std::ofstream(root / "scenes" / "main.json") << R"({"objects": []})";
    }
    void TearDown() override { fs::remove_all(root); }
    void writeList(const std::string& text) { std::ofstream(root / "scenes.json") << text; }
    fs::path root;
    std::vector<std::string> scenes;
    std::vector<LoadError> errors;
};

TEST_F(SceneList, ListsTheSceneFilesByBuildIndex) {
    std::ofstream(root / "scenes" / "second.json") << R"({"objects": []})";
    writeList(R"({"scenes": ["scenes/main.json", "scenes/second.json"]})");
    // The message is evaluated only when the check fails, so at(0) is not reached on success, when
    // errors is empty.
    ASSERT_TRUE(readSceneList(root.string(), scenes, errors)) << errors.at(0).text();
    EXPECT_EQ(scenes,
              (std::vector<std::string>{root.string() + "/scenes/main.json", root.string() + "/scenes/second.json"}));
}

TEST_F(SceneList, AMalformedListIsALoadErrorNamingTheListAndWhere) {
    struct Case {
        const char* what;
        std::optional<std::string> text; // none: no list file at all
        std::string expected; // after "<root>/scenes.json: "
    };
    const std::string shape = "/: must hold {\"scenes\": [\"file\", ...]}";
    // Where the text parses, the error names the entry by its zero-based index. In the "not JSON"
    // case the text ends after 12 characters, hence column 13.
    const Case cases[] = {
        {"no list file", std::nullopt, "/: cannot open the file"},
        {"not JSON", R"({"scenes": [)", "/: not valid JSON: parse error at line 1, column 13: "},
        {"a list instead of an object", R"(["scenes/main.json"])", shape},
        {"no scenes key", R"({"levels": ["scenes/main.json"]})", shape},
        {"scenes not a list", R"({"scenes": "scenes/main.json"})", shape},
        {"an entry that is not a text", R"({"scenes": ["scenes/main.json", 3]})",
         "scenes[1]: must be a scene file name, not an integer"},
        {"an entry naming no file", R"({"scenes": ["scenes/nope.json"]})",
         "scenes[0]: scene file 'scenes/nope.json' does not exist"},
        {"an empty list", R"({"scenes": []})", "scenes: lists no scene"},
        {"nesting deep enough to hurt", R"({"scenes": )" + std::string(10000, '[') + std::string(10000, ']') + "}",
         "/: nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's list; without this, a case that has no list file would read
        // the old one.
        fs::remove(root / "scenes.json");
        if (c.text) writeList(*c.text);
        scenes.clear();
        errors.clear();
        EXPECT_FALSE(readSceneList(root.string(), scenes, errors)) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        const std::string expected = (root / "scenes.json").string() + ": " + c.expected;
        // Compares just the beginning, because the JSON parser adds its own wording after the
        // position.
        EXPECT_EQ(errors[0].text().substr(0, expected.size()), expected) << c.what;
    }
}

} // namespace
