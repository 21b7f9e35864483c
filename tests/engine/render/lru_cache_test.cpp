/*
 * Exercises a fixed-capacity cache whose callback runs for each entry that leaves it. The tests
 * record or count callback calls while entries are pushed out, replaced, cleared or destroyed with
 * the cache.
 */
#include "engine/render/lru_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedAndReportsIt) {
    std::vector<std::string> evicted;
    // The callback refers to the vector and also runs when the cache is destroyed, so the vector
    // must be declared first to outlive it.
    LruCache<std::string, int> cache(2, [&](const std::string& key, int&) { evicted.push_back(key); });
    cache.insert("a", 1);
    cache.insert("b", 2);
    ASSERT_NE(cache.find("a"), nullptr); // "a" is now the most recent
    cache.insert("c", 3);
    EXPECT_EQ(evicted, (std::vector<std::string>{"b"}));
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(LruCache, ReinsertingAKeyReplacesItsValue) {
    int evictions = 0;
    LruCache<int, int> cache(3, [&](const int&, int&) { ++evictions; });
    cache.insert(1, 10);
    cache.insert(1, 11);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find(1), 11);
    // Replacing a value counts as an eviction, though the size stays 1.
    EXPECT_EQ(evictions, 1);
}

TEST(LruCache, ClearAndDestructionEvictEverything) {
    int evictions = 0;
    {
        LruCache<int, int> cache(4, [&](const int&, int&) { ++evictions; });
        cache.insert(1, 1);
        cache.insert(2, 2);
        cache.clear();
        EXPECT_EQ(evictions, 2);
        cache.insert(3, 3);
    }
    // Two from clear() and one from the destructor at the end of the scope.
    EXPECT_EQ(evictions, 3);
}

} // namespace
} // namespace eng
