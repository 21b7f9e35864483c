// The shipped magnets and pickups as a run meets them: each magnet pulls over a
// wider area than it collects, pays more the higher its level (a super magnet
// more than its ordinary one), and each pickup is marked for its offer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

const std::string kTemplates = std::string(DRILL_DATA_DIR) + "/templates/";

// A missing file is recorded as a failure and gives an empty object, whose lookups return their
// defaults. A file that exists but is malformed makes the parser throw.
json readTemplate(const std::string& name) {
    std::ifstream in(kTemplates + name + ".json");
    if (!in) {
        ADD_FAILURE() << "no template " << name;
        return json::object();
    }
    return json::parse(in);
}

// Returns the first match, or null when the object has no such component. Null differs from an
// empty object: value() throws on it, so test is_null() where absence is possible.
json componentOf(const json& object, const std::string& type) {
    for (const json& c : object.value("components", json::array()))
        if (c.value("type", "") == type) return c;
    return json();
}

// The child that carries a component of the type, or null.
json childWith(const json& templ, const std::string& type) {
    for (const json& child : templ.value("children", json::array()))
        if (!componentOf(child, type).is_null()) return child;
    return json();
}

// A missing radius reads as 0, which cannot pass as a pull area wider than the collector.
float triggerRadius(const json& object) {
    const json circle = componentOf(object, "CircleCollider2D");
    EXPECT_TRUE(circle.value("isTrigger", false)) << object.value("name", "");
    return circle.value("radius", 0.0f);
}

struct Magnet {
    int multiplier;
    float pull;
};

// Level 3 with super set reads "SuperMagnet3". The trace puts that name on failures raised further
// down.
Magnet readMagnet(int level, bool super) {
    const std::string name = (super ? "SuperMagnet" : "Magnet") + std::to_string(level);
    SCOPED_TRACE(name);
    const json templ = readTemplate(name);
    const json collector = childWith(templ, "AddMoneyMagnet");
    const json pull = childWith(templ, "MagnetScript");
    if (collector.is_null() || pull.is_null()) {
        ADD_FAILURE() << "a magnet needs a collector and a pull area";
        // Zeros for both figures make the level comparisons fail too, instead of letting a broken
        // template slip through.
        return {};
    }
    const json pay = componentOf(collector, "AddMoneyMagnet");
    // The default is the wrong answer on purpose, so a template that omits the field fails as
    // well.
    EXPECT_FALSE(pay.value("itsForGems", true)) << "a magnet takes ores as well as gems";
    // The reference is written as "#" plus the id of the collector child. The fallbacks "" and "?"
    // differ, so two missing entries do not match by accident.
    EXPECT_EQ(componentOf(pull, "MagnetScript").value("magnetOB", ""), "#" + collector.value("id", "?"))
        << "the pull area sends what it pulls to its own collector";
    const float pullRadius = triggerRadius(pull);
    EXPECT_GT(pullRadius, triggerRadius(collector));
    return {pay.value("upgradeNumber", 0), pullRadius};
}

TEST(MagnetTemplates, HigherLevelsPayMoreAndReachFartherAndASuperMagnetBeatsItsOrdinaryOne) {
    // Starting from zero makes level 1 prove a positive multiplier and radius.
    Magnet previous{0, 0.0f};
    for (int level = 1; level <= 5; ++level) {
        const Magnet ordinary = readMagnet(level, false);
        const Magnet super = readMagnet(level, true);
        EXPECT_GT(ordinary.multiplier, previous.multiplier) << level;
        EXPECT_GT(ordinary.pull, previous.pull) << level;
        // With an ordinary multiplier of 3, the super magnet needs at least 6.
        EXPECT_GE(super.multiplier, 2 * ordinary.multiplier) << level << ": a merge must not lose money";
        EXPECT_GT(super.pull, ordinary.pull) << level;
        // Carries only the ordinary magnet forward, so super magnets are measured against their
        // own level and not against each other.
        previous = ordinary;
    }
}

TEST(PickupTemplates, PowerUpsAreMarkedCollectablesThatNoMagnetPulls) {
    const std::pair<const char*, const char*> pickups[] = {{"PickupGas", "GasPowerUp"},
                                                           {"PickupDrillFast", "DrillPowerUp"}};
    for (auto [name, marker] : pickups) {
        SCOPED_TRACE(name);
        const json templ = readTemplate(name);
        EXPECT_EQ(templ.value("tag", ""), "Collectable");
        EXPECT_FALSE(componentOf(templ, marker).is_null());
        // A pull area ignores objects without this component, so leaving it out is what keeps
        // magnets off the pickup.
        EXPECT_TRUE(componentOf(templ, "ValueOreOB").is_null()) << "a pickup is opened, never paid";
    }
    const json gem = readTemplate("PickupGem");
    // The collector treats values from 100 up as big gems; a placed gem of 99 would be paid as an
    // ore and never offered.
    EXPECT_GE(componentOf(gem, "ValueOreOB").value("valueOre", 0), 100) << "the placed gem is a big gem";
    EXPECT_TRUE(componentOf(gem, "ValueOreOB").value("isGem", false));
}

// With itsForGems set, the collector skips values below 100, which leaves small chunks to the
// magnets. itsForGas is needed for it to take gas pickups. The multiplier must be at least 1, or a
// gem would pay nothing.
TEST(MachineCollector, TakesGemsAndPickupsButLeavesTheDrillsOwnDebrisToTheMagnets) {
    const json pay = componentOf(readTemplate("MachineCollector"), "AddMoneyMagnet");
    EXPECT_TRUE(pay.value("itsForGems", false));
    EXPECT_TRUE(pay.value("itsForGas", false));
    EXPECT_GE(pay.value("upgradeNumber", 0), 1);
}

} // namespace
