// Where the game looks for its data: the installed folder beside the executable when
// there is one, the build-time folder otherwise.
#include <fstream>
#include <gtest/gtest.h>

#include "app/Bootstrap.h"

namespace fs = std::filesystem;

namespace {

// Checks the choice between two data folders: the installed one counts if it holds scenes.json as
// a file, otherwise the build-time path comes back unchanged. The fixture lays out a small install
// tree in a temporary folder named after the running test and removes it afterwards. Neither the
// executable nor /build/data is created, because the tests compare paths as text.
class DataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
            ("drill-data-root-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix/bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path executable() const { return root_ / "prefix/bin/drillwright"; }
    fs::path installedData() const { return root_ / "prefix/share/drillwright/data"; }
    void writeSceneList() {
        fs::create_directories(installedData());
        std::ofstream(installedData() / "scenes.json") << "[]";
    }

    fs::path root_;
};

TEST_F(DataRoot, AnInstalledGameUsesTheDataBesideItsExecutable) {
    writeSceneList();
    // The relative path starts at the executable's folder, and its ".." is resolved:
    // prefix/bin/../share comes back as prefix/share, or the strings would differ.
    EXPECT_EQ(app::findDataRoot(executable(), "../share/drillwright/data", "/build/data"), installedData().string());
}

TEST_F(DataRoot, TheBuildTimeFolderServesWhenThereIsNoInstalledSceneList) {
    const std::string buildTime = "/build/data";
    EXPECT_EQ(app::findDataRoot(executable(), "../share/drillwright/data", buildTime), buildTime)
        << "nothing installed";
    fs::create_directories(installedData());
    EXPECT_EQ(app::findDataRoot(executable(), "../share/drillwright/data", buildTime), buildTime)
        << "an empty folder is not the game's data";
    fs::create_directories(installedData() / "scenes.json");
    EXPECT_EQ(app::findDataRoot(executable(), "../share/drillwright/data", buildTime), buildTime)
        << "a folder named like the scene list is not one";
}

TEST_F(DataRoot, NoExecutablePathOrNoInstalledLayoutMeansTheBuildTimeFolder) {
    // With the installed data in place, it is the missing argument that decides.
    writeSceneList();
    EXPECT_EQ(app::findDataRoot(fs::path(), "../share/drillwright/data", "/build/data"), "/build/data");
    EXPECT_EQ(app::findDataRoot(executable(), "", "/build/data"), "/build/data");
}

} // namespace
