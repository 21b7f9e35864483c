/*
 * Checks the order in which the data directory is chosen: an explicit option, then the environment
 * variable, then the per-user folder. Each test sets the variable through a guard that restores it
 * afterwards, and works inside a temporary folder. The fixture points XDG_DATA_HOME there as well,
 * so the per-user case stays out of the real home folder.
 */
#include "engine/storage/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/engine/storage/temp_folder.h"

namespace eng {
namespace {

// Sets an environment variable for one test and restores the earlier value.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // or unsetenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard, as a literal or a constant
    // does.
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    // SDL builds its per-user folder under XDG_DATA_HOME.
    ScopedEnvironment xdg{"XDG_DATA_HOME", (folder / "xdg").string()};
};

TEST_F(DataDirectoryTest, TheOverrideWinsAndIsCreated) {
    ScopedEnvironment environment(kDataDirectoryEnvironmentVariable, (folder / "from-env").string());
    const auto override = folder / "from-option" / "nested";
    EXPECT_EQ(resolveDataDirectory("Org", "App", override.string()), override);
    EXPECT_TRUE(std::filesystem::is_directory(override));
    EXPECT_FALSE(std::filesystem::exists(folder / "from-env"));
}

TEST_F(DataDirectoryTest, TheEnvironmentComesNext) {
    ScopedEnvironment environment(kDataDirectoryEnvironmentVariable, (folder / "from-env").string());
    EXPECT_EQ(resolveDataDirectory("Org", "App", std::nullopt), folder / "from-env");
    EXPECT_EQ(resolveDataDirectory("Org", "App", std::string()), folder / "from-env"); // empty option: not given
    EXPECT_TRUE(std::filesystem::is_directory(folder / "from-env"));
}

TEST_F(DataDirectoryTest, OtherwiseThePerUserFolderOfTheApp) {
    ScopedEnvironment environment(kDataDirectoryEnvironmentVariable, std::string());
    const auto resolved = resolveDataDirectory("DrillOrg", "DrillApp", std::nullopt);
    // Compares the folders on disk rather than the spelling of the paths, so a trailing separator
    // makes no difference.
    EXPECT_TRUE(std::filesystem::equivalent(resolved, folder / "xdg" / "DrillOrg" / "DrillApp")) << resolved;
}

} // namespace
} // namespace eng
