/*
 * Drives the depth meter by placing a machine at chosen heights and reading both its number and
 * its labels. Depth is the zero height of 2.1 minus the machine's height, plus the generator's
 * offset, and never less than 0. The best depth lives in the preferences store, which is opened in
 * memory for each test, so a stored value must be written before start() runs the meter's first
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "engine/core/scene.h"
#include "game/lang/GameMultiLang.h"
#include "game/run_flow/DepthScript.h"
#include "game/save/Stores.h"

using game::DepthScript;

namespace {

// The store and the language table are global, so both are set up before each test and dropped
// after it. The table holds only the word for the unit that the label shows.
class Depth : public ::testing::Test {
protected:
    void SetUp() override {
        game::Stores::openInMemory();
        game::GameMultiLang::Fields = std::make_unique<std::unordered_map<std::string, std::string>>(
            std::unordered_map<std::string, std::string>{{"metros", "metres"}});
    }
    void TearDown() override {
        game::GameMultiLang::Fields.reset();
        game::Stores::close();
    }
    // Builds the meter (with the stored best as given) and runs its first frame.
    void start(float machineHeight, int plusDepth = 0) {
        machine = scene->createObject("Machine");
        machine->setPosition({0.0f, machineHeight, 0.0f});
        eng::SceneObject* labels = scene->createObject("Labels");
        meter = scene->createObject("Depth")->addComponent<DepthScript>();
        meter->_machineOB = machine;
        meter->_depthText = labels->addComponent<eng::Label>();
        meter->_highscoreText = scene->createObject("Best")->addComponent<eng::Label>();
        meter->plusDepth = plusDepth;
        scene->runFrame(0.02f);
    }
    std::string depthLabel() const { return meter->_depthText->text; }
    std::string bestLabel() const { return meter->_highscoreText->text; }

    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
    eng::SceneObject* machine = nullptr;
    DepthScript* meter = nullptr;
};

// One row: where the machine is, the offset, and the depth and label expected from them.
struct DepthCase {
    float height;
    int plusDepth;
    float depth;
    const char* label;
};

TEST_F(Depth, MetresBelowTheStartOfTheStageNeverNegative) {
    const DepthCase cases[] = {
        {2.1f, 0, 0.0f, "0 metres"},  {-47.9f, 0, 50.0f, "50 metres"}, {-7.9f, 90, 100.0f, "100 metres"},
        {10.0f, 0, 0.0f, "0 metres"}, {2.1f, 90, 90.0f, "90 metres"},  {-0.4f, 0, 2.5f, "2 metres"},
        {-1.4f, 0, 3.5f, "4 metres"}, {-0.5f, 0, 2.6f, "3 metres"},
    };
    start(0.0f);
    for (const DepthCase& c : cases) {
        machine->setPosition({3.0f, c.height, 0.0f});
        meter->plusDepth = c.plusDepth;
        scene->runFrame(0.02f);
        EXPECT_NEAR(meter->depthNumber, c.depth, 1e-4f) << "height " << c.height << " offset " << c.plusDepth;
        EXPECT_NEAR(meter->currentDepth(), c.depth, 1e-4f);
        EXPECT_EQ(depthLabel(), c.label) << "height " << c.height << " offset " << c.plusDepth;
    }
}

// The offset is set through the interface rather than the field, and takes effect on the next
// frame: 10 becomes 100.
TEST_F(Depth, TheGeneratorsOffsetMovesTheZeroPoint) {
    start(-7.9f);
    EXPECT_NEAR(meter->depthNumber, 10.0f, 1e-4f);
    static_cast<game::TerrainDepthSource*>(meter)->setPlusDepth(90);
    scene->runFrame(0.02f);
    EXPECT_NEAR(meter->depthNumber, 100.0f, 1e-4f);
}

TEST_F(Depth, ADestroyedMachineFreezesTheLabel) {
    start(-47.9f);
    ASSERT_EQ(depthLabel(), "50 metres");
    scene->destroy(machine);
    scene->runFrame(0.02f);
    scene->runFrame(0.02f);
    EXPECT_EQ(depthLabel(), "50 metres");
    EXPECT_NEAR(meter->depthNumber, 50.0f, 1e-4f);
}

// Showing the best must not write it, so the key stays absent.
TEST_F(Depth, FreshInstallShowsMaxZero) {
    start(2.1f);
    EXPECT_EQ(bestLabel(), "MAX: 0");
    EXPECT_FALSE(game::Stores::preferences().hasKey("Highscore"));
}

struct BestCase {
    float stored;
    float reached;
    float kept;
    const char* label;
};

// An equal depth leaves the best as it was. The label shows whole metres while the store keeps the
// fraction: 12.6 is stored and "MAX: 13" is shown.
TEST_F(Depth, OnlyADeeperRunReplacesTheStoredBest) {
    const BestCase cases[] = {
        {95.4f, 87.6f, 95.4f, "MAX: 95"},
        {95.4f, 99.2f, 99.2f, "MAX: 99"},
        {95.4f, 95.4f, 95.4f, "MAX: 95"},
        {0.0f, 12.6f, 12.6f, "MAX: 13"},
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(c.reached);
        // Each row needs an empty store and a new scene, or the previous row's best and machine
        // would carry over. The stored value goes in before start().
        game::Stores::openInMemory();
        game::Stores::preferences().setFloat("Highscore", c.stored);
        scene = std::make_unique<eng::Scene>();
        // Placing the machine this far below the zero height makes its depth equal to the row's
        // reached value.
        start(DepthScript::kZeroHeight - c.reached);
        EXPECT_EQ(bestLabel(), "MAX: " + DepthScript::wholeMetres(c.stored));
        meter->tryHighScore();
        EXPECT_NEAR(game::Stores::preferences().getFloat("Highscore"), c.kept, 1e-4f);
        EXPECT_EQ(bestLabel(), c.label);
    }
}

} // namespace
