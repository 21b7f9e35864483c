// The merge show's own scene, loaded from the game's data and run headless.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Bootstrap.h"
#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"
#include "game/demo/FakeMergeForVideo.h"
#include "game/save/Stores.h"

namespace {

// Plays the merge-demo scene from the real data without a window and checks which objects are
// shown at its start and after its run. SetUp makes it scene 0 and loads it, and the test then
// steps it by game time. These paths are all that visible() looks at, so an object added to the
// show goes unnoticed until it is listed here.
const char* const kNine[] = {"/Weak Drill 1",   "/Weak Drill 2",   "/Strong Drill",   "/Machine/Mounted Drill",
                             "/Weak Battery 1", "/Weak Battery 2", "/Strong Battery", "/Machine/Mounted Battery",
                             "/Closing Star"};

class MergeDemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<eng::LoadError> errors;
        ASSERT_TRUE(app::loadContent(DRILL_DATA_DIR, content, errors));
        for (auto& e : errors) ADD_FAILURE() << e.text();
        ASSERT_TRUE(app::startWith(content, "merge-demo"));
        game::Stores::openInMemory();
        app::prepareScene(scene, content);
        scene.system<eng::RenderSystem>()->setScreenSize(eng::Vec2(540, 960));
        ASSERT_TRUE(scene.loadNow(0));
    }
    void TearDown() override { game::Stores::close(); }

    std::set<std::string> visible() const {
        std::set<std::string> shown;
        for (const char* path : kNine) {
            eng::SceneObject* object = scene.findByPath(path);
            // A missing path is recorded as a failure and the loop goes on, so one run names every
            // path that is gone.
            EXPECT_TRUE(object) << path;
            if (object && object->shownSelf()) shown.insert(path);
        }
        return shown;
    }
    // Game time has to advance with the frames, or the loop does not end. At 60 steps a second, 23
    // seconds take about 1380 frames.
    void runFor(double seconds) {
        const double end = scene.time().gameSeconds + seconds;
        while (scene.time().gameSeconds < end) scene.runFrame(1.0f / 60.0f);
    }

    app::Content content;
    eng::Scene scene;
};

TEST_F(MergeDemoScene, PlaysOnceFromTheStarAloneToBothPartsMounted) {
    scene.runFrame(1.0f / 60.0f);
    ASSERT_TRUE(scene.findComponent<game::FakeMergeForVideo>());
    EXPECT_EQ(visible(), std::set<std::string>{"/Closing Star"});
    runFor(23.0);
    EXPECT_EQ(visible(), (std::set<std::string>{"/Machine/Mounted Drill", "/Machine/Mounted Battery"}));
}

} // namespace
