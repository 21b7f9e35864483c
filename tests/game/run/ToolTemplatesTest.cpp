// The machine's parts as the game ships them: what each drill, grinder and
// propeller template gives a run, level by level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// DRILL_DATA_DIR is a string literal the build must define. The trailing slash matters, because
// file names are appended straight onto this path.
const std::string kTemplates = std::string(DRILL_DATA_DIR) + "/templates/";

// A template that won't open is recorded as a non-fatal failure, and the caller gets an empty
// object, so its lookups fall back to their defaults. Malformed JSON makes parse throw instead,
// which ends the test.
json readTemplate(const std::string& name) {
    std::ifstream in(kTemplates + name + ".json");
    if (!in) {
        ADD_FAILURE() << "no template " << name;
        return json::object();
    }
    return json::parse(in);
}

// Returns a copy of the first component of the given type, or a null value when there is none.
// Calling value() on that null throws, so test is_null() first wherever a missing component should
// read as a plain failure.
json componentOf(const json& templ, const std::string& type) {
    for (const json& c : templ.value("components", json::array()))
        if (c.value("type", "") == type) return c;
    return json();
}

// Builds the template's file name: "Drill", 3, true gives "SuperDrill3".
std::string toolName(const std::string& part, int level, bool super) {
    return (super ? "Super" : "") + part + std::to_string(level);
}

// The numbers that decide how a tool digs. Rock and sand are waits in seconds before drilling
// again, so a smaller value is a faster tool.
struct Cut {
    float radius, rock, sand;
    int segments;
};

// A template without a DrillRocks component yields all zeros after a recorded failure. The
// absent-field defaults differ in effect: a missing wait becomes 0 and fails the callers' checks
// for a positive wait, while a missing radius or segment count takes a passable 1.2 or 10.
Cut cutOf(const std::string& name) {
    const json drill = componentOf(readTemplate(name), "DrillRocks");
    if (drill.is_null()) {
        ADD_FAILURE() << name << " has no drill";
        return {0, 0, 0, 0};
    }
    return {drill.value("radius", 1.2f), drill.value("secondsToDrillAgainRock", 0.0f),
            drill.value("secondsToDrillAgainSand", 0.0f), drill.value("segmentCount", 10)};
}

class CuttingTools : public ::testing::TestWithParam<const char*> {};

TEST_P(CuttingTools, EveryLevelCutsFasterOrWiderAndASuperPartBeatsTwoOrdinaryOnesOfItsLevel) {
    const std::string part = GetParam();
    // Starts with no radius and enormous waits, so level 1 passes the comparisons with the level
    // before it.
    Cut previous{0.0f, 1e9f, 1e9f, 0};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(toolName(part, level, false));
        const Cut ordinary = cutOf(toolName(part, level, false));
        const Cut super = cutOf(toolName(part, level, true));
        for (const Cut& c : {ordinary, super}) {
            EXPECT_GT(c.rock, 0.0f);
            EXPECT_GT(c.sand, 0.0f);
            EXPECT_LE(c.sand, c.rock) << "sand gives way quicker than rock";
            EXPECT_GE(c.segments, 8) << "few points make a visibly angular hole";
        }
        // Radius may stay level from one ordinary part to the next, but the rock wait must fall
        // strictly. The super part has to win strictly on both.
        EXPECT_GE(ordinary.radius, previous.radius);
        EXPECT_LT(ordinary.rock, previous.rock);
        EXPECT_GT(super.radius, ordinary.radius);
        EXPECT_LT(super.rock, ordinary.rock);
        // Only ordinary parts form the chain from level to level; a super part is measured against
        // the ordinary one of its own level.
        previous = ordinary;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, CuttingTools, ::testing::Values("Drill", "Grinder"));

TEST(CuttingTools, AGrinderCutsWiderButSlowerThanTheDrillOfItsLevel) {
    for (int level = 1; level <= 5; ++level)
        for (bool super : {false, true}) {
            const Cut drill = cutOf(toolName("Drill", level, super));
            const Cut grinder = cutOf(toolName("Grinder", level, super));
            EXPECT_GT(grinder.radius, drill.radius) << level;
            EXPECT_GT(grinder.rock, drill.rock) << level;
        }
}

// The sprite number counts from zero while the level counts from one, so the level 1 drill expects
// "part_Drill_0" and the level 5 super grinder "part_Grinder_4_super".
TEST(CuttingTools, EachToolKeepsItsLookAndIsWiredToItsOwnPartsAndTheFourDebrisKinds) {
    const char* debris[] = {"DebrisSand", "DebrisRock", "DebrisSilver", "DebrisGold"};
    for (const char* part : {"Drill", "Grinder"})
        for (int level = 1; level <= 5; ++level)
            for (bool super : {false, true}) {
                const std::string name = toolName(part, level, super);
                SCOPED_TRACE(name);
                const json templ = readTemplate(name);
                const std::string sprite =
                    std::string("part_") + part + "_" + std::to_string(level - 1) + (super ? "_super" : "");
                EXPECT_EQ(componentOf(templ, "SpriteRenderer").value("sprite", ""), sprite);
                const json drill = componentOf(templ, "DrillRocks");
                EXPECT_TRUE(drill.value("canDrill", false));
                // The size has to be settled before the indexing below, since reading past the end
                // of a const JSON array is undefined. A failure here leaves the whole test, so
                // later tools go unchecked.
                ASSERT_EQ(drill.value("prefabBlock", json::array()).size(), 4u);
                for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(drill["prefabBlock"][kind], debris[kind]);
                EXPECT_EQ(drill.value("particleDestruction", json::array()).size(), 2u);
                EXPECT_FALSE(componentOf(templ, "Animator").is_null()) << "spins while driven";
            }
}

// Lookup defaults are picked to fail: a missing isGem counts as true, and a missing value or
// lifetime as 0. The names run from cheapest to dearest, and each value must be strictly above the
// last and below 100.
TEST(DebrisTemplates, EachKindIsACollectableThatVanishesAndIsWorthMoreTheRarerItsGround) {
    int previous = 0;
    for (const char* name : {"DebrisSand", "DebrisRock", "DebrisSilver", "DebrisGold"}) {
        SCOPED_TRACE(name);
        const json templ = readTemplate(name);
        EXPECT_EQ(templ.value("tag", ""), "Collectable");
        const json ore = componentOf(templ, "ValueOreOB");
        ASSERT_FALSE(ore.is_null());
        EXPECT_FALSE(ore.value("isGem", true));
        EXPECT_GT(ore.value("secondsToDisappear", 0.0f), 0.0f);
        const int value = ore.value("valueOre", 0);
        EXPECT_GT(value, previous);
        EXPECT_LT(value, 100) << "100 and more is a gem's value";
        previous = value;
    }
}

// The spelling "Propeler" is part of both the file names and the component type, so it must match
// the data. An ordinary 10 would need a super of at least 20, and a missing valueFuel reads as 0
// and fails against the previous level.
TEST(PropellerTemplates, EachLevelCarriesMoreFuelAndASuperPropellerAtLeastTwoOrdinaryOnes) {
    float previous = 0.0f;
    for (int level = 1; level <= 5; ++level) {
        const float ordinary =
            componentOf(readTemplate(toolName("Propeler", level, false)), "PropelerScript").value("valueFuel", 0.0f);
        const float super =
            componentOf(readTemplate(toolName("Propeler", level, true)), "PropelerScript").value("valueFuel", 0.0f);
        EXPECT_GT(ordinary, previous) << level;
        EXPECT_GE(super, 2.0f * ordinary) << level << ": a merge must not cost fuel";
        previous = ordinary;
    }
}

// Compares block size with the full width of a cut, twice its radius: a radius of 1.2 makes a cut
// 2.4 wide. A tool with no drill reports radius 0, which drags the narrowest width to 0 and fails
// grounds with positive block sizes as well.
TEST(CuttingTools, EveryShippedGroundHasBlocksSmallerThanTheNarrowestCut) {
    float narrowest = 1e9f;
    for (const char* part : {"Drill", "Grinder"})
        for (int level = 1; level <= 5; ++level)
            for (bool super : {false, true})
                narrowest = std::min(narrowest, 2.0f * cutOf(toolName(part, level, super)).radius);
    int grounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTemplates)) {
        if (entry.path().extension() != ".json") continue;
        // The stem drops the extension because readTemplate adds it again. Templates without
        // terrain are skipped.
        const json terrain = componentOf(readTemplate(entry.path().stem().string()), "DestructibleTerrain");
        if (terrain.is_null()) continue;
        ++grounds;
        EXPECT_LT(terrain.value("blockSize", 1.0f), narrowest) << entry.path().filename();
    }
    // Without this count the test would pass when no ground was found.
    EXPECT_GT(grounds, 0);
}

} // namespace
