// The bot mode played end to end on a fresh data folder: a couple of runs with
// large frames, then the report's figures are held against what the stores kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bot/BotMode.h"
#include "engine/core/json_input.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class BotSeries : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drillwright-bot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    int runBot(std::vector<std::string> args) {
        args.insert(args.begin(), "drillwright");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::string error;
        auto options = eng::AppOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(options) << error;
        return options ? bot::runFromCommandLine(*options) : -1;
    }
};

TEST_F(BotSeries, TheReportAgreesWithWhatTheStoresKept) {
    const fs::path data = folder / "saves", html = folder / "report.html";
    ASSERT_EQ(runBot({"--bot", "--runs", "2", "--seed", "5", "--dt", "0.1", "--data-dir", data.string(), "--report",
                      html.string()}),
              0);

    nlohmann::json report;
    std::string error;
    ASSERT_TRUE(eng::readJsonFile((folder / "report.json").string(), report, error)) << error;
    ASSERT_TRUE(report.contains("runs") && report["runs"].is_array());
    ASSERT_EQ(report["runs"].size(), 2u);
    long long earned = 0, spent = 0;
    double deepest = 0.0;
    for (const auto& run : report["runs"]) {
        for (const char* field : {"game_seconds", "earned", "spent", "depth", "stage"})
            ASSERT_TRUE(run.contains(field) && run[field].is_number()) << field;
        EXPECT_GT(run["game_seconds"].get<double>(), 5.0) << "a run takes game time";
        earned += run["earned"].get<long long>();
        spent += run["spent"].get<long long>();
        deepest = std::max(deepest, run["depth"].get<double>());
    }
    EXPECT_GT(earned, 0) << "the runs drilled and were paid";
    EXPECT_GT(deepest, 5.0);

    game::Stores::open(data);
    auto& store = game::Stores::preferences();
    EXPECT_EQ(store.getInt(std::string(game::kMoneyAmountKey)),
              report["start_balance"].get<long long>() + earned - spent);
    EXPECT_NEAR(store.getFloat(std::string(game::kHighscoreKey)), deepest, 0.01);
    EXPECT_EQ(store.getInt(std::string(game::kLevelStageKey)), report["runs"].back()["stage"].get<int>());
    EXPECT_EQ(store.getInt(std::string(game::kMoneyAmountKey)), report["runs"].back()["balance"].get<int>());
    game::Stores::close();

    const std::string page = readAll(html);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    const size_t charts = occurrences(page, "<svg ");
    EXPECT_GE(charts, 9u) << "money, balance, depth, fuel, cuts, offers, parts, levels, milestones";
    EXPECT_EQ(charts, occurrences(page, "</svg>"));
    EXPECT_EQ(occurrences(page, "<table>"), occurrences(page, "</table>"));
}

TEST_F(BotSeries, ASecondSeriesGoesOnFromTheSavedStateOfTheFirst) {
    const fs::path data = folder / "saves";
    ASSERT_EQ(runBot({"--bot", "--runs", "1", "--seed", "2", "--dt", "0.1", "--data-dir", data.string()}), 0);
    game::Stores::open(data);
    const int balanceAfterFirst = game::Stores::preferences().getInt(std::string(game::kMoneyAmountKey));
    game::Stores::close();
    EXPECT_GT(balanceAfterFirst, 0);

    const fs::path html = folder / "second.html";
    ASSERT_EQ(runBot({"--bot", "--runs", "1", "--seed", "3", "--dt", "0.1", "--data-dir", data.string(), "--report",
                      html.string()}),
              0);
    nlohmann::json report;
    std::string error;
    ASSERT_TRUE(eng::readJsonFile((folder / "second.json").string(), report, error)) << error;
    EXPECT_EQ(report["start_balance"].get<int>(), balanceAfterFirst) << "the stores in the folder are the player's state";
}

TEST_F(BotSeries, RefusesToPlayWithoutADataFolderOrWithABadRunCount) {
    EXPECT_EQ(runBot({"--bot", "--runs", "2"}), 2);
    EXPECT_EQ(runBot({"--bot", "--runs", "0", "--data-dir", (folder / "x").string()}), 2);
    EXPECT_EQ(runBot({"--bot", "--runs", "two", "--data-dir", (folder / "x").string()}), 2);
    EXPECT_FALSE(fs::exists(folder / "x" / "report.html"));
}

} // namespace
