#include <gtest/gtest.h>

#include <cstdint>

#include "search/clock.h"

namespace {

uint32_t fakeTick = 0;
uint32_t FakeTick() { return fakeTick; }

struct ClockCase {
    uint32_t tick;
    uint32_t deadline;
    bool passed;
};

// The tick wraps at 2^32: the deadline is compared by signed difference, so a deadline
// just across the wrap is still ahead, and one set from a negative budget is behind.
const ClockCase CASES[] = {
    {1000, 2000, false},
    {2000, 2000, true},
    {2001, 2000, true},
    {0xfffffff0u, 0x00000010u, false},  // deadline across the wrap: still ahead
    {0x00000010u, 0xfffffff0u, true},   // tick across the wrap: passed
    {50, 50u - 100u, true},             // time_left 0 early in a process: deadline behind
    {0, 0x7fffffffu, false},            // the furthest deadline ahead
};

TEST(SearchClock, PollComparesAcrossTheWrap) {
    platform::SetTickSource(FakeTick);
    for (const auto& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.tick << " vs " << c.deadline);
        fakeTick = c.tick;
        search::searchClock = {0, c.deadline, false, 0, 0, 0, 0};
        EXPECT_EQ(search::DeadlinePassed(), c.passed);
        EXPECT_EQ(search::searchClock.timedOut, c.passed);
    }
    platform::SetTickSource(nullptr);
}

TEST(SearchClock, TimedOutStaysSetOnceFound) {
    platform::SetTickSource(FakeTick);
    fakeTick = 100;
    search::searchClock = {0, 100, false, 0, 0, 0, 0};
    EXPECT_TRUE(search::DeadlinePassed());
    fakeTick = 50;  // even a tick back before the deadline does not clear it
    EXPECT_TRUE(search::DeadlinePassed());
    platform::SetTickSource(nullptr);
}

// A node limit of N lets exactly N polls through, with the deadline far ahead; no limit
// (0 or less) never stops a search.
TEST(SearchClock, PollLimitActsAsAPassedDeadline) {
    platform::SetTickSource(FakeTick);
    fakeTick = 0;
    for (const int64_t limit : {1, 3, 0, -5}) {
        search::searchClock = {0, 1000000, false, 0, 0, 0, limit};
        for (int64_t poll = 1; poll <= 10; ++poll)
            EXPECT_EQ(search::DeadlinePassed(), limit > 0 && poll > limit) << limit << " " << poll;
        EXPECT_EQ(search::searchClock.pollCount, 10);
    }
    platform::SetTickSource(nullptr);
}

}  // namespace
