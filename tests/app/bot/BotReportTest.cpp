// The bot mode played end to end on a fresh data folder: runs with large
// frames, then the reports' figures are held against what the stores kept.
#include <gtest/gtest.h>

#include <algorithm>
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

// A file that cannot be opened gives an empty string rather than an error, so callers check for
// empty before they judge the content. Binary mode keeps the bytes exactly as they were written.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts matches that do not overlap, because each search resumes behind the previous match: "aa"
// occurs twice in "aaaa", not three times. The searched text must not be empty, or the position
// would never advance and the loop would not end.
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class BotSeries : public ::testing::Test {
protected:
    // Made anew for each test. It holds both the saves and the reports, so one removal clears
    // everything.
    fs::path folder;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drillwright-bot-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the directory, so the pattern
        // has to be a writable string and only afterwards holds the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up is ignored instead
        // of turning into a test failure.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Takes the arguments by value because argv points into these very strings, and the parser
    // gets them as writable char pointers. A result of -1 means the options did not parse, which
    // keeps it apart from the codes 0 and 2 that the tests expect of the bot itself.
    int runBot(std::vector<std::string> args) {
        args.insert(args.begin(), "drillwright");
        std::vector<char*> argv;
        // The pointers are collected only after the program name went in at the front; an
        // insertion afterwards could move the strings and leave them dangling.
        for (std::string& a : args) argv.push_back(a.data());
        std::string error;
        auto options = eng::AppOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(options) << error;
        return options ? bot::runFromCommandLine(*options) : -1;
    }
    // Plays runs on the saves folder with large frames and reads NAME.json; null when either failed.
    nlohmann::json playWithReport(int runs, int seed, const std::string& name) {
        // Only the HTML path is passed to the bot. The JSON report is expected beside it under the
        // same stem, so "first" gives first.html and first.json.
        const fs::path html = folder / (name + ".html");
        const int code = runBot({"--bot", "--runs", std::to_string(runs), "--seed", std::to_string(seed), "--dt", "0.1",
                                 "--data-dir", (folder / "saves").string(), "--report", html.string()});
        EXPECT_EQ(code, 0);
        nlohmann::json report;
        std::string error;
        // After a failed run the file is not read at all, so the message then ends with an empty
        // error and the exit code check above tells the cause.
        if (code != 0 || !eng::readJsonFile((folder / (name + ".json")).string(), report, error)) {
            ADD_FAILURE() << "no report: " << error;
            return nullptr;
        }
        return report;
    }
};

// Two series of one run each on the same folder: the second starts from what the
// first left, and the stores end where the reports say.
TEST_F(BotSeries, TheReportsAgreeWithWhatTheStoresKeptAndASecondSeriesGoesOnFromTheFirst) {
    // The order matters and so do the names: both calls share the saves folder, while separate
    // report names keep the second series from overwriting the first one's figures.
    const nlohmann::json first = playWithReport(1, 5, "first");
    const nlohmann::json second = playWithReport(1, 6, "second");
    // A failed series comes back as JSON null, which is no object, so the test stops here instead
    // of indexing into nothing.
    ASSERT_TRUE(first.is_object() && second.is_object());
    for (const nlohmann::json* report : {&first, &second}) {
        // Presence is asserted before any access, since the indexing operator on a const JSON
        // object requires the key to exist.
        ASSERT_TRUE(report->contains("runs") && (*report)["runs"].is_array());
        ASSERT_EQ((*report)["runs"].size(), 1u);
        const nlohmann::json& run = (*report)["runs"][0];
        for (const char* field : {"game_seconds", "earned", "spent", "depth", "stage"})
            ASSERT_TRUE(run.contains(field) && run[field].is_number()) << field;
        EXPECT_GT(run["game_seconds"].get<double>(), 5.0) << "a run takes game time";
        EXPECT_GT(run["earned"].get<long long>(), 0) << "the run drilled and was paid";
        EXPECT_GT(run["depth"].get<double>(), 5.0);
    }
    const nlohmann::json& one = first["runs"][0];
    const nlohmann::json& two = second["runs"][0];
    EXPECT_EQ(first["start_balance"].get<long long>(), 0) << "an empty folder is a fresh install";
    EXPECT_EQ(second["start_balance"].get<long long>(), one["balance"].get<long long>())
        << "the second series plays on from the saved state";
    // This holds without a starting term only because the first series began at 0: 120 earned and
    // 50 spent must leave 70.
    EXPECT_EQ(one["balance"].get<long long>(), one["earned"].get<long long>() - one["spent"].get<long long>());
    EXPECT_GT(two["spent"].get<long long>(), 0) << "the first run's money bought something before the second";

    // The stores are opened on the same folder only after both series have ended, and closed again
    // before TearDown deletes it.
    game::Stores::open(folder / "saves");
    auto& store = game::Stores::preferences();
    EXPECT_EQ(store.getInt(std::string(game::kMoneyAmountKey)),
              second["start_balance"].get<long long>() + two["earned"].get<long long>() - two["spent"].get<long long>());
    EXPECT_EQ(store.getInt(std::string(game::kMoneyAmountKey)), two["balance"].get<long long>());
    // The stored value is the deeper of the two runs, not the latest. The tolerance covers a value
    // kept as float but reported as double.
    EXPECT_NEAR(store.getFloat(std::string(game::kHighscoreKey)),
                std::max(one["depth"].get<double>(), two["depth"].get<double>()), 0.01);
    EXPECT_EQ(store.getInt(std::string(game::kLevelStageKey)), two["stage"].get<int>());
    game::Stores::close();

    const std::string page = readAll(folder / "second.html");
    ASSERT_FALSE(page.empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the page begins with the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    const size_t charts = occurrences(page, "<svg ");
    EXPECT_GE(charts, 9u) << "money, balance, depth, fuel, cuts, offers, parts, levels, milestones";
    EXPECT_EQ(charts, occurrences(page, "</svg>"));
    EXPECT_EQ(occurrences(page, "<table>"), occurrences(page, "</table>"));
}

TEST_F(BotSeries, RefusesToPlayWithoutADataFolderOrWithABadRunCount) {
    // Code 2 must come from the bot mode itself. If the option parser had rejected a line, runBot
    // would return -1 and record a failure, so even the word "two" has to pass the parser and be
    // refused later.
    EXPECT_EQ(runBot({"--bot", "--runs", "2"}), 2);
    EXPECT_EQ(runBot({"--bot", "--runs", "0", "--data-dir", (folder / "x").string()}), 2);
    EXPECT_EQ(runBot({"--bot", "--runs", "two", "--data-dir", (folder / "x").string()}), 2);
    EXPECT_FALSE(fs::exists(folder / "x" / "report.html"));
}

} // namespace
