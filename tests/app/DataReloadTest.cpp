// Reading the data again: nothing the running game reads through (the asset set,
// the template library, the resource folder) changes until the next scene load,
// and data with a problem changes nothing at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Bootstrap.h"
#include "app/DataReload.h"
#include "engine/core/assets.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace {

// Runs a data reload on a private copy of the data folder. prepare() reads and checks the edited
// files, and build() on a scene is what puts the result in use. The fixture takes the process's
// asset set and template library out before it loads its copy and puts them back afterwards, so a
// test can damage files as it likes. Whether anything was swapped shows in the addresses of the
// shared instances, not in their contents.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of data/ and libraries of the test's own, the process's put back at the end.
class DataReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drill-reload-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs a writable string, and
        // pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        root_ = folder_ / "data";
        fs::copy(DRILL_DATA_DIR, root_, fs::copy_options::recursive);
        game::Stores::open(folder_ / "saves");
        savedRoot_ = eng::Resources::root();
        // Taken out before loadContent, so that loading this copy cannot write into the sets the
        // rest of the process uses.
        savedAssets_ = eng::Assets::replaceInstance(nullptr);
        savedTemplates_ = eng::TemplateLibrary::replaceInstance(nullptr);
        std::vector<eng::LoadError> errors;
        ASSERT_TRUE(app::loadContent(root_.string(), content_, errors)) << errors.front().text();
    }
    void TearDown() override {
        eng::Assets::replaceInstance(std::move(savedAssets_));
        eng::TemplateLibrary::replaceInstance(std::move(savedTemplates_));
        eng::Resources::setRoot(savedRoot_);
        // Closed before the folder goes, since the stores were opened on a subfolder of it.
        game::Stores::close();
        fs::remove_all(folder_);
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    }

    // The two unique_ptrs own the process's own instances while a test runs; TearDown moves them
    // back.
    fs::path folder_, root_;
    app::Content content_;
    std::string savedRoot_;
    std::unique_ptr<eng::Assets> savedAssets_;
    std::unique_ptr<eng::TemplateLibrary> savedTemplates_;
};

TEST_F(DataReloadTest, BadDataChangesNothingAndGoodDataWaitsForTheNextSceneLoad) {
    app::DataReload reload(content_, "workshop");
    const eng::Assets* assets = &eng::Assets::instance();
    const eng::TemplateLibrary* templates = &eng::TemplateLibrary::instance();
    const eng::Template* drill = templates->find("Drill1");
    ASSERT_NE(drill, nullptr);
    const std::string resources = eng::Resources::root();
    // Compares addresses, so even a swap for equal contents would show.
    auto unchanged = [&](const char* when) {
        EXPECT_EQ(&eng::Assets::instance(), assets) << when;
        EXPECT_EQ(&eng::TemplateLibrary::instance(), templates) << when;
        EXPECT_EQ(eng::TemplateLibrary::instance().find("Drill1"), drill) << when;
        EXPECT_EQ(eng::Resources::root(), resources) << when;
    };

    const std::string good = readText(root_ / "templates/Drill1.json");
    // Without its last ten bytes the JSON breaks off before its end and no longer parses.
    write("templates/Drill1.json", good.substr(0, good.size() - 10));
    EXPECT_FALSE(reload.prepare());
    EXPECT_FALSE(reload.hasPrepared());
    ASSERT_FALSE(reload.problems().empty());
    EXPECT_EQ(reload.problems()[0].file, (root_ / "templates/Drill1.json").string())
        << "the broken file first; the scene's uses of its template follow";
    unchanged("after bad data");

    std::string changed = good;
    // The 15 characters replaced are exactly the text searched for. If Drill1.json stops
    // containing it, find gives npos and replace throws std::out_of_range, so this literal has to
    // follow the data file.
    changed.replace(changed.find("\"friction\": 0.1"), 15, "\"friction\": 0.7");
    write("templates/Drill1.json", changed);
    EXPECT_TRUE(reload.prepare());
    EXPECT_TRUE(reload.problems().empty());
    EXPECT_TRUE(reload.hasPrepared());
    unchanged("read, before the scene load");

    {
        eng::Scene scene;
        app::prepareScene(scene, reload.content());
        // Installing uses up what prepare() read, which is why hasPrepared() is false right after.
        ASSERT_TRUE(reload.build(scene, 0));
        EXPECT_FALSE(reload.hasPrepared());
        EXPECT_NE(&eng::TemplateLibrary::instance(), templates) << "the scene load put the new data in use";
        EXPECT_NE(&eng::Assets::instance(), assets);
        const eng::Template* newDrill = eng::TemplateLibrary::instance().find("Drill1");
        ASSERT_NE(newDrill, nullptr);
        EXPECT_NE(newDrill->data().dump().find("0.7"), std::string::npos);
        EXPECT_EQ(drill->name(), "Drill1") << "the old template lives on until the next install";
    }
}

TEST_F(DataReloadTest, AStartSceneTheNewListLacksIsAProblem) {
    app::DataReload reload(content_, "workshop");
    // The list is well formed and names a scene that exists, so the lost start scene is the one
    // problem reported.
    write("scenes.json", R"({"scenes": ["scenes/sandbox.json"]})");
    EXPECT_FALSE(reload.prepare());
    ASSERT_EQ(reload.problems().size(), 1u);
    EXPECT_NE(reload.problems()[0].text().find("no scene named 'workshop'"), std::string::npos)
        << reload.problems()[0].text();
}

} // namespace
