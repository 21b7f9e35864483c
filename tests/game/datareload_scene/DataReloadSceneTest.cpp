// The designer's loop through the real workshop, started from a copy of the game's
// data: a price or a template changed in the copy shows after F5; broken data (bad
// JSON, a wrong field type, a missing file, a repeated text key) leaves the running
// scene as it was and lists the problem with its file on screen; fixing the file
// and pressing F5 again reloads and takes the list away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/DataProblemsPanel.h"
#include "engine/ui/label.h"
#include "game/money/MoneyScript.h"
#include "game/run/DrillRocks.h"
#include "tests/support/scene_driver.h"

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

const std::string kDrillPrice = "/HUD/Shop/Drill Card/Buy Button/Price";
const std::string kDrillBuy = "/HUD/Shop/Drill Card/Buy Button";
const std::string kPauseScreen = "/Pause Canvas/Pause Screen";
const std::string kSlot0 = "/Machine/Tool Slots/Slot 0";
const std::string kMountedDrill = kSlot0 + "/Mount/Drill1";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

json* findNamed(json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (auto& child : node)
            if (json* found = findNamed(child, name)) return found;
    return nullptr;
}

json* componentOf(json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// A copy of data/ in a temporary folder, removed at the end.
class DataCopy {
public:
    DataCopy() {
        std::string pattern = (fs::temp_directory_path() / "drillwright-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        root_ = fs::path(pattern) / "data";
        fs::copy(DRILL_DATA_DIR, root_, fs::copy_options::recursive);
    }
    ~DataCopy() {
        std::error_code ec;
        fs::remove_all(root_.parent_path(), ec);
    }
    const fs::path& root() const { return root_; }
    fs::path file(const std::string& relative) const { return root_ / relative; }

    // Changes one JSON file of the copy through `edit`.
    void edit(const std::string& relative, const std::function<void(json&)>& change) const {
        json doc = json::parse(readText(file(relative)));
        change(doc);
        writeText(file(relative), doc.dump(2));
    }
    void setDrillPrice(int step, int price) const {
        edit("scenes/workshop.json", [&](json& scene) {
            json* card = findNamed(scene, "Drill Card");
            ASSERT_NE(card, nullptr);
            (*componentOf(*card, "BuyItemScript"))["itemPrices"][step] = price;
        });
    }

private:
    fs::path root_;
};

drive::DriverOptions fromCopy(const DataCopy& copy) {
    drive::DriverOptions options;
    options.dataRoot = copy.root().string();
    return options;
}

// Every text the problem list shows, one per line.
std::string listed(drive::SceneDriver& game) {
    std::string all;
    std::function<void(eng::SceneObject&)> collect = [&](eng::SceneObject& o) {
        if (auto* label = o.getComponent<eng::Label>()) all += label->text + "\n";
        for (eng::SceneObject* child : o.children()) collect(*child);
    };
    if (eng::SceneObject* panel = app::dataProblemsPanel(game.scene())) collect(*panel);
    return all;
}

int shownPrice(drive::SceneDriver& game) { return std::atoi(game.text(kDrillPrice).c_str()); }

// F5, and the frames after it: a good reload happens at the end of the F5 frame,
// and its fade-in is over after the driver's settling frames, as after any load.
void pressF5(drive::SceneDriver& game) {
    game.tapKey(eng::Key::F5);
    game.frames(drive::DriverOptions{}.settleFrames);
}

TEST(DataReloadScene, AChangedPriceShowsOnItsCardAfterF5) {
    DataCopy copy;
    copy.setDrillPrice(1, 555);
    drive::SceneDriver game(fromCopy(copy));
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(game.text(kDrillPrice), "555") << "the game reads the copy, not its own data";

    copy.setDrillPrice(1, 777);
    int loads = game.loads();
    pressF5(game);
    EXPECT_EQ(game.loads(), loads + 1) << "good data reloads the scene";
    EXPECT_EQ(game.text(kDrillPrice), "777");
    EXPECT_EQ(app::dataProblemsPanel(game.scene()), nullptr);

    game.component<game::MoneyScript>("GameController")->getMoneyBTN(1000);
    game.frame();
    game.tap(kDrillBuy);
    EXPECT_EQ(game::MoneyScript::Balance(), 1000 - 777) << "the new price is the one charged";
}

TEST(DataReloadScene, WhenWatchingABurstOfSavesReloadsOnceAfterItEnds) {
    DataCopy copy;
    drive::DriverOptions options = fromCopy(copy);
    options.watchData = true;
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    game.seconds(1.0f); // the watcher learns the folder
    const int loads = game.loads();

    // An editor saving the scene three times, a third of a second apart (the watcher
    // looks twice a second), the last save with the price that counts. Each save has
    // another length, so none is lost to a coarse file clock.
    for (int price : {30, 400, 5000}) {
        copy.setDrillPrice(1, price);
        game.seconds(1.0f / 3.0f);
    }
    EXPECT_EQ(game.loads(), loads) << "no reload while the saves keep coming";
    game.seconds(3.0f);
    EXPECT_EQ(game.loads(), loads + 1) << "one reload for the burst";
    EXPECT_EQ(game.text(kDrillPrice), "5000");

    writeText(copy.file("templates/Drill1.json"), "{");
    game.seconds(2.0f);
    EXPECT_EQ(game.loads(), loads + 1);
    EXPECT_TRUE(game.shown(app::kDataProblemsPath)) << "a bad save is listed without F5";
    EXPECT_THAT(listed(game), HasSubstr("templates/Drill1.json"));
}

TEST(DataReloadScene, AChangedTemplateReachesPartsMountedAgain) {
    DataCopy copy;
    drive::SceneDriver game(fromCopy(copy));
    ASSERT_TRUE(game.loaded());
    game.drag("/HUD/Shop/Drill Card/Icon", kSlot0);
    auto drill = [&] { return game.component<game::DrillRocks>(kMountedDrill); };
    ASSERT_NE(drill(), nullptr) << "the starting drill is mounted";
    EXPECT_FLOAT_EQ(drill()->secondsToDrillAgainRock, 0.3f);

    copy.edit("templates/Drill1.json",
              [](json& t) { (*componentOf(t, "DrillRocks"))["secondsToDrillAgainRock"] = 0.05; });
    pressF5(game);
    ASSERT_NE(drill(), nullptr) << "the slot mounts its part again after the reload";
    EXPECT_FLOAT_EQ(drill()->secondsToDrillAgainRock, 0.05f);
}

TEST(DataReloadScene, BrokenDataIsListedWithItsFileAndTheLastGoodSceneRunsOn) {
    struct Breakage {
        const char* what;
        std::string file; // the file broken, relative to the data root
        std::function<void(const DataCopy&)> breakIt;
        std::string listedFile; // the file the list names
    };
    const std::vector<Breakage> breakages = {
        {"invalid JSON", "scenes/workshop.json",
         [](const DataCopy& c) {
             std::string text = readText(c.file("scenes/workshop.json"));
             writeText(c.file("scenes/workshop.json"), text.substr(0, text.size() / 2));
         },
         "scenes/workshop.json"},
        {"a list of prices given as a text", "scenes/workshop.json",
         [](const DataCopy& c) {
             c.edit("scenes/workshop.json", [](json& scene) {
                 (*componentOf(*findNamed(scene, "Drill Card"), "BuyItemScript"))["itemPrices"] = "cheap";
             });
         },
         "scenes/workshop.json"},
        {"a template's number given as a text", "templates/Drill1.json",
         [](const DataCopy& c) {
             c.edit("templates/Drill1.json", [](json& t) { (*componentOf(t, "CircleCollider2D"))["radius"] = "wide"; });
         },
         "templates/Drill1.json"},
        {"a listed scene file removed", "scenes/workshop.json",
         [](const DataCopy& c) { fs::remove(c.file("scenes/workshop.json")); }, "scenes.json"},
        {"a text key written twice", "resources/Languages/en.txt",
         [](const DataCopy& c) {
             writeText(c.file("resources/Languages/en.txt"),
                       readText(c.file("resources/Languages/en.txt")) + "esgotado=GONE\n");
         },
         "resources/Languages/en.txt"},
    };

    DataCopy copy;
    copy.setDrillPrice(1, 777);
    drive::SceneDriver game(fromCopy(copy));
    ASSERT_TRUE(game.loaded());
    game.drag("/HUD/Shop/Drill Card/Icon", kSlot0);
    ASSERT_TRUE(game.exists(kMountedDrill));
    game.component<game::MoneyScript>("GameController")->getMoneyBTN(5000);
    game.frame();

    for (const Breakage& b : breakages) {
        SCOPED_TRACE(b.what);
        const std::string good = readText(copy.file(b.file));
        const int priceBefore = shownPrice(game);
        b.breakIt(copy);
        const int loads = game.loads();
        const double gameSecondsBefore = game.scene().time().gameSeconds;
        pressF5(game);

        EXPECT_EQ(game.loads(), loads) << "bad data does not reload the scene";
        ASSERT_TRUE(game.shown(app::kDataProblemsPath));
        EXPECT_THAT(listed(game), HasSubstr(b.listedFile));
        EXPECT_GT(game.scene().time().gameSeconds, gameSecondsBefore) << "frames go on";
        EXPECT_EQ(shownPrice(game), priceBefore) << "the card keeps the last good price";
        // The shop still works on the last good data.
        const int balance = game::MoneyScript::Balance();
        game.tap(kDrillBuy);
        EXPECT_EQ(game::MoneyScript::Balance(), balance - priceBefore);
        EXPECT_NE(shownPrice(game), priceBefore) << "the next step's price is offered";
        const int priceNow = shownPrice(game);

        // The game's own reload (a run's end, an upgrade) builds the last good scene
        // from the last good data, and the list stays up.
        game.scene().requestLoad(0);
        ASSERT_TRUE(game.waitForReload());
        EXPECT_EQ(shownPrice(game), priceNow);
        EXPECT_TRUE(game.exists(kMountedDrill)) << "the slot mounts its drill from the good template";
        EXPECT_TRUE(game.shown(app::kDataProblemsPath));

        writeText(copy.file(b.file), good);
        pressF5(game);
        EXPECT_EQ(game.loads(), loads + 2) << "fixed data reloads";
        EXPECT_FALSE(game.exists(app::kDataProblemsPath)) << "and the list is gone";
    }
}

TEST(DataReloadScene, TheListClosesWithItsButtonOrEscAndStaysThroughTheGamesOwnReloads) {
    DataCopy copy;
    drive::SceneDriver game(fromCopy(copy));
    ASSERT_TRUE(game.loaded());
    writeText(copy.file("scenes.json"), "{\"scenes\": [");

    pressF5(game);
    ASSERT_TRUE(game.shown(app::kDataProblemsPath));
    EXPECT_THAT(listed(game), HasSubstr("scenes.json"));
    game.tap(std::string(app::kDataProblemsPath) + "/Panel/Close");
    game.frame();
    EXPECT_FALSE(game.exists(app::kDataProblemsPath)) << "closed by its button";

    pressF5(game);
    ASSERT_TRUE(game.shown(app::kDataProblemsPath));
    // The game reloads its own scene (an upgrade, a new run): the data is still bad, so the list stays.
    game.scene().requestLoad(0);
    ASSERT_TRUE(game.waitForReload());
    EXPECT_TRUE(game.shown(app::kDataProblemsPath));
    game.tapKey(eng::Key::Escape);
    EXPECT_FALSE(game.exists(app::kDataProblemsPath)) << "closed by Esc";
    EXPECT_FALSE(game.shown(kPauseScreen)) << "that Esc was for the list: the game does not pause";
    game.tapKey(eng::Key::Escape);
    EXPECT_TRUE(game.shown(kPauseScreen)) << "the next Esc is the game's";
}

} // namespace
