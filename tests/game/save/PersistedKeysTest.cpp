/*
 * Pins the exact text of the keys that values are stored under, since a key built differently
 * would no longer find a value written before. Each helper places a part name or a slot number
 * into fixed text, and the result is compared with a literal.
 */
#include "game/save/PersistedKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(PersistedKeys, PartKeysPutThePartNameWhereTheSaveFormatHasIt) {
    struct Case {
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {partLevelKey(kPartPropeller), "Propelerlevel"},
        {partPriceKey(kPartPropeller), "Propelerprice"},
        {itemAmountKey(kPartPropeller), "ItemAmountPropeler"},
        {itemAmountTotalKey(kPartPropeller), "ItemAmountTotalPropeler"},
        {partLevelKey(kPartDrill), "Drilllevel"},
        {partPriceKey(kPartDrill), "Drillprice"},
        {itemAmountKey(kPartGrinder), "ItemAmountGrinder"},
        {itemAmountTotalKey(kPartMagnet), "ItemAmountTotalMagnet"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(PersistedKeys, SlotKeysEndInThePlainDecimalSlotNumber) {
    EXPECT_EQ(slotHasKey(12), "SlotToolHas12");
    EXPECT_EQ(toolOfSlotKey(12), "ToolOfSlot12");
    EXPECT_EQ(superToolKey(12), "SuperTool12");
    EXPECT_EQ(slotHasKey(3), "SlotToolHas3");
    EXPECT_EQ(toolOfSlotKey(0), "ToolOfSlot0");
    EXPECT_EQ(superToolKey(105), "SuperTool105");
}

TEST(PersistedKeys, PartNamesAreTheShopNames) {
    // The stored name is spelled Propeler, with one l, unlike the constant kPartPropeller;
    // respelling it here would go with changed keys in the part test above.
    EXPECT_EQ(kPartNames, (std::array<std::string_view, 4>{"Drill", "Grinder", "Magnet", "Propeler"}));
}

} // namespace
} // namespace game
