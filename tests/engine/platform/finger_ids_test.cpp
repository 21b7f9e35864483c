/*
 * Checks that FingerIds maps arbitrary finger numbers to small ids, each new press taking the
 * lowest free one and each release handing it back, so the order of calls decides the ids.
 */
#include <gtest/gtest.h>

#include "engine/platform/finger_ids.h"

using eng::FingerIds;

namespace {

TEST(FingerIdsTest, TheFirstFingerIsThePointerAndLiftedFingersFreeTheirIds) {
    FingerIds ids;
    EXPECT_EQ(ids.press(9001), 0);
    EXPECT_EQ(ids.press(42), 1);
    EXPECT_EQ(ids.press(7), 2);
    EXPECT_EQ(ids.find(42), 1);

    EXPECT_EQ(ids.release(42), 1);
    EXPECT_FALSE(ids.find(42)) << "a lifted finger is gone";
    EXPECT_EQ(ids.press(5), 1) << "the lowest free id";

    EXPECT_EQ(ids.release(9001), 0);
    EXPECT_EQ(ids.find(7), 2) << "the others keep theirs";
    EXPECT_EQ(ids.press(6), 0) << "the next finger down becomes the pointer";
}

TEST(FingerIdsTest, FingersNeverSeenGoingDownHaveNoId) {
    FingerIds ids;
    EXPECT_FALSE(ids.find(3));
    EXPECT_FALSE(ids.release(3));
    EXPECT_EQ(ids.press(3), 0);
    EXPECT_EQ(ids.press(3), 0) << "a repeated press keeps its id";
    EXPECT_EQ(ids.release(3), 0);
    // The repeated press was not counted, so a single release was enough to forget the finger.
    EXPECT_FALSE(ids.release(3));
}

} // namespace
