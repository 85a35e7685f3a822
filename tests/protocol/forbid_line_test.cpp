// The fuzz target's check of FORBID answers accepts exactly Yixin-Board's format.
#include <gtest/gtest.h>

#include "fuzz/forbid_line.h"

namespace {

TEST(ForbidLine, ExactlyFourDigitsPerPointThenADot) {
    for (const char* good : {"FORBID .", "FORBID 0603.", "FORBID 06031209.", "FORBID 00001919."})
        EXPECT_TRUE(fuzz_support::IsForbidLine(good)) << good;
    // Each string breaks one part of the format, such as the single space, the digit groups of
    // four or the closing dot.
    for (const char* bad : {"FORBID", "FORBID ", "FORBID  .", "FORBID.", "forbid .", "FORBID 603.", "FORBID 060312.",
                            "FORBID 0603", "FORBID 06a3.", "FORBID 06-3.", "FORBID 0603 .", "FORBID 0603. ",
                            "FORBID 0603..", "FORBID .0603", " FORBID ."})
        EXPECT_FALSE(fuzz_support::IsForbidLine(bad)) << bad;
    int32_t x = 0, y = 0;
    // The point index counts from 0, so index 1 picks the group 1209: two digits for x, then two
    // for y.
    fuzz_support::ForbidPoint("FORBID 06031209.", 1, x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(fuzz_support::ForbidPointCount("FORBID 06031209."), 2);
    EXPECT_EQ(fuzz_support::ForbidPointCount("FORBID ."), 0);
}

}  // namespace
