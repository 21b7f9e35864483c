// Which scene the game starts in: the workshop first, the sandbox by name.
#include <gtest/gtest.h>

#include "app/Bootstrap.h"

namespace {

// Checks how a scene is looked up by name and how one is made the starting scene. One test goes
// through the real data folder; the others use this helper to build a Content that holds just
// scene paths, so the expected indices can be read off the list.
app::Content listed(std::vector<std::string> files) {
    app::Content c;
    c.scenes = std::move(files);
    return c;
}

TEST(SceneSelection, TheGameListsTheWorkshopFirstAndTheSandboxAfterIt) {
    app::Content c;
    std::vector<eng::LoadError> errors;
    ASSERT_TRUE(app::loadContent(DRILL_DATA_DIR, c, errors)) << (errors.empty() ? "" : errors[0].text());
    EXPECT_EQ(app::sceneIndex(c, "workshop"), 0);
    EXPECT_GT(app::sceneIndex(c, "sandbox"), 0);
}

TEST(SceneSelection, ScenesAreFoundByFileNameWithoutFolderOrExtension) {
    // The whole file name has to match: "sand" begins two of these names and still gives -1.
    app::Content c = listed({"/d/scenes/workshop.json", "/d/scenes/sandbox.json", "/d/other/sandbox2.json"});
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"workshop", 0},        {"sandbox", 1},       {"sandbox2", 2}, {"sand", -1},
                          {"scenes/sandbox", -1}, {"sandbox.json", -1}, {"", -1}};
    for (const Case& k : cases) EXPECT_EQ(app::sceneIndex(c, k.name), k.index) << k.name;
}

TEST(SceneSelection, StartingWithASceneMakesItSceneZeroAndKeepsEveryOther) {
    app::Content c = listed({"w.json", "s.json", "x.json"});
    ASSERT_TRUE(app::startWith(c, "x"));
    // The chosen scene and the one at index 0 trade places: w.json goes to index 2, s.json stays
    // at 1.
    EXPECT_EQ(c.scenes, (std::vector<std::string>{"x.json", "s.json", "w.json"}));
    ASSERT_TRUE(app::startWith(c, "x")) << "already first: nothing moves";
    EXPECT_EQ(c.scenes[0], "x.json");
    EXPECT_FALSE(app::startWith(c, "missing"));
    EXPECT_EQ(c.scenes, (std::vector<std::string>{"x.json", "s.json", "w.json"}));
}

} // namespace
