// The generation-checked slot table behind scene references, physics ids and
// mixer sources.
#include "engine/core/slot_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct TestId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TestId&) const = default;
};

using Table = SlotTable<TestId, std::string>;
constexpr uint32_t kLast = Table::kLastGeneration;

TEST(SlotTable, ARemovedValueStaysGoneWhenItsSlotIsReused) {
    Table table;
    const TestId old = table.add("old");
    const TestId keeper = table.add("keeper");
    ASSERT_TRUE(table.remove(old));

    const TestId fresh = table.add("fresh");
    EXPECT_EQ(fresh.index, old.index); // the slot is reused...
    EXPECT_NE(fresh.generation, old.generation); // ...under a new generation
    EXPECT_EQ(table.get(old), nullptr);
    ASSERT_NE(table.get(fresh), nullptr);
    EXPECT_EQ(*table.get(fresh), "fresh");

    EXPECT_FALSE(table.remove(old)) << "a stale id must not remove the slot's new value";
    EXPECT_EQ(*table.get(fresh), "fresh");
    EXPECT_EQ(*table.get(keeper), "keeper");
    EXPECT_EQ(table.size(), 2u);
}

TEST(SlotTable, EmptyAndForeignIdsResolveToNothing) {
    Table table;
    const TestId first = table.add("first");
    struct Case {
        const char* name;
        TestId id;
    };
    const Case cases[] = {
        {"default id", TestId{}},
        {"slot 0 under the first generation", TestId{0, Table::kFirstGeneration}},
        {"live slot, generation 0", TestId{first.index, 0}},
        {"live slot, a later generation", TestId{first.index, first.generation + 1}},
        {"slot never handed out", TestId{first.index + 1, first.generation}},
        {"index far past the end", TestId{kLast, first.generation}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.get(c.id), nullptr) << c.name;
        EXPECT_FALSE(table.remove(c.id)) << c.name;
    }
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(*table.get(first), "first");
}

TEST(SlotTable, GenerationZeroIsNeverIssued) {
    // Asking for generation 0 as the start falls back to the first generation,
    // since a zero generation is what an empty id carries.
    Table table = Table::startingAtGeneration(0);
    EXPECT_EQ(table.add("a").generation, Table::kFirstGeneration);
}

// Drives one slot through the end of its generations: the id issued under the
// last generation must be the slot's final one, and no id it ever issued may
// resolve again, not even after many more values have come and gone.
TEST(SlotTable, ASlotOutOfGenerationsRetiresInsteadOfWrapping) {
    Table table = Table::startingAtGeneration(kLast - 2);
    std::vector<TestId> issued;
    for (int round = 0; round < 3; ++round) {
        const TestId id = table.add("round " + std::to_string(round));
        issued.push_back(id);
        ASSERT_TRUE(table.remove(id));
    }
    ASSERT_EQ(issued.back().index, issued.front().index);
    ASSERT_EQ(issued.back().generation, kLast);
    EXPECT_EQ(table.retiredCount(), 1u);

    // The retired slot is not handed out again; new values go elsewhere.
    for (int round = 0; round < 8; ++round) {
        const TestId id = table.add("later");
        EXPECT_NE(id.index, issued.front().index);
        EXPECT_NE(id.generation, 0u);
        issued.push_back(id);
        if (round % 2 == 0) table.remove(id);
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table.get(issued[i]), nullptr) << "id " << i << " of the retired slot";
    EXPECT_FALSE(table.remove(issued[2]));
    EXPECT_EQ(table.size(), 4u);
}

TEST(SlotTable, VisitsHeldValuesInSlotOrderWithTheirCurrentIds) {
    Table table;
    const TestId a = table.add("a");
    const TestId b = table.add("b");
    const TestId c = table.add("c");
    table.remove(b);
    const TestId d = table.add("d"); // takes b's slot

    std::vector<std::pair<TestId, std::string>> seen;
    std::as_const(table).forEach([&](TestId id, const std::string& value) { seen.emplace_back(id, value); });
    const std::vector<std::pair<TestId, std::string>> expected{{a, "a"}, {d, "d"}, {c, "c"}};
    EXPECT_EQ(seen, expected);

    table.forEach([](TestId, std::string& value) { value += "!"; });
    EXPECT_EQ(*table.get(a), "a!");
    EXPECT_EQ(*table.get(d), "d!");
}

} // namespace
} // namespace eng
