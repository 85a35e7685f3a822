// The time manager on simulated clocks: a stand-in search deepens as the plus search
// does (iteration 1 always starts, later ones only when StartNextIteration says so, and
// a running iteration is cut the moment StopReached turns true), with iteration lengths
// that grow by a random factor per ply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "plus/search/time_manager.h"

namespace {

using plus::NO_MATCH_LIMIT;
using plus::TimeBudget;
using plus::TimeManager;

struct SimulatedSearch {
    int64_t now = 0;
    std::mt19937 random{12345};

    // Plays one move and returns how long it took.
    int64_t Move(TimeManager& time, const TimeBudget& budget) {
        time.Start(budget);
        const int64_t start = now;
        double length = 0.5 + random() % 40 / 10.0;             // iteration 1: 0.5 .. 4.4 ms
        const double growth = 1.4 + random() % 160 / 100.0;     // 1.4 .. 3.0 per ply
        int64_t lastMs = 0, previousMs = 0;
        for (int32_t depth = 1; depth <= 60; ++depth) {
            const int64_t iterationStart = now;
            const int64_t ends = now + std::max<int64_t>(1, int64_t(length));
            // The search looks at the clock all the time; model it by the first tick at
            // which StopReached holds.
            bool cut = false;
            while (now < ends) {
                if (time.StopReached()) {
                    cut = true;
                    break;
                }
                ++now;
            }
            if (cut || time.StopReached()) break;
            previousMs = lastMs;
            lastMs = now - iterationStart;
            if (!time.StartNextIteration(lastMs, previousMs)) break;
            length *= growth;
        }
        return now - start;
    }
};

struct BudgetCase {
    int64_t turnMs;
    int64_t timeLeftMs;
};

// Never later than min(turn, time left) minus the margin, whatever the budgets; at once
// when that is nothing.
TEST(TimeManager, NeverLateOverATableOfBudgets) {
    const std::vector<BudgetCase> cases = {
        {200, NO_MATCH_LIMIT}, {1000, NO_MATCH_LIMIT}, {5000, NO_MATCH_LIMIT}, {30000, NO_MATCH_LIMIT},
        {200, 100000000},      {5000, 120000},         {30000, 600000},       {1000, 3000},
        {5000, 900},           {5000, 180},            {200, 60},             {1000, 0},
        {30000, 0},            {1000, -50},            {200, -100000},        {30000, 1},
    };
    SimulatedSearch search;
    TimeManager time([&] { return search.now; });
    for (const BudgetCase& c : cases) {
        for (int32_t movesPlayed : {0, 1, 10, 60, 200}) {
            for (int32_t trial = 0; trial < 20; ++trial) {
                const TimeBudget budget{c.turnMs, c.timeLeftMs, movesPlayed, 225};
                const int64_t used = search.Move(time, budget);
                const int64_t limit = std::min(c.turnMs, c.timeLeftMs) - time.Plan().marginMs;
                SCOPED_TRACE(testing::Message() << "turn " << c.turnMs << " left " << c.timeLeftMs << " moves "
                                                << movesPlayed);
                EXPECT_LE(used, std::max<int64_t>(limit, 0));
                EXPECT_GT(time.Plan().marginMs, 0);
            }
        }
    }
}

// Gomocup's fast games: 5000 ms a move, 120000 ms a game, time_left before every move.
TEST(TimeManager, SpendsMostOfAGameBudgetAndKeepsAnswering) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SimulatedSearch search;
        search.random.seed(seed);
        TimeManager time([&] { return search.now; });
        int64_t timeLeft = 120000;
        int64_t spent = 0;
        for (int32_t move = 0; move < 60; ++move) {
            const TimeBudget budget{5000, timeLeft, 2 * move + 1, 225};
            const int64_t used = search.Move(time, budget);
            EXPECT_LE(used, std::max<int64_t>(std::min<int64_t>(5000, timeLeft) - time.Plan().marginMs, 0))
                << "move " << move << " with " << timeLeft << " ms left";
            timeLeft -= used;
            spent += used;
        }
        EXPECT_GE(spent, 120000 / 2) << "seed " << seed;
        EXPECT_LE(spent, 120000 * 95 / 100) << "seed " << seed;
        EXPECT_GT(timeLeft, 0);

        // Past the end of its clock it still answers, at once.
        for (int64_t left : {int64_t(0), int64_t(-1), int64_t(-5000)}) {
            const int64_t used = search.Move(time, {5000, left, 121, 225});
            EXPECT_EQ(used, 0) << "time left " << left;
        }
    }
}

// Without a match clock, time not spent is lost: a 1000 ms turn is used to at least 70%.
TEST(TimeManager, UsesATurnWithoutMatchClock) {
    SimulatedSearch search;
    TimeManager time([&] { return search.now; });
    for (int32_t move = 0; move < 60; ++move) {
        const int64_t used = search.Move(time, {1000, NO_MATCH_LIMIT, 2 * move, 400});
        EXPECT_GE(used, 700) << "move " << move;
        EXPECT_LE(used, 1000 - time.Plan().marginMs);
    }
}

// The plan itself: the margin is inside the turn, the planned time inside the hard limit,
// the opening spends less than the middle game, and the prediction follows the growth.
TEST(TimeManager, PlanAndPrediction) {
    const plus::MovePlan opening = plus::PlanMove({5000, 120000, 2, 225});
    const plus::MovePlan middle = plus::PlanMove({5000, 120000, 20, 225});
    EXPECT_LT(opening.plannedMs, middle.plannedMs);
    EXPECT_LE(middle.plannedMs, middle.stretchMs);
    EXPECT_LE(middle.stretchMs, middle.stopMs);
    EXPECT_LE(middle.stopMs, middle.hardMs);
    EXPECT_EQ(middle.hardMs, 5000 - middle.marginMs);
    EXPECT_TRUE(middle.matchClock);

    const plus::MovePlan free = plus::PlanMove({200, NO_MATCH_LIMIT, 30, 225});
    EXPECT_FALSE(free.matchClock);
    EXPECT_EQ(free.plannedMs, free.hardMs);
    EXPECT_GT(free.hardMs, 100);

    EXPECT_EQ(TimeManager::PredictNextMs(100, 50), 201);
    EXPECT_EQ(TimeManager::PredictNextMs(100, 99), 131);   // growth is at least 1.3
    EXPECT_EQ(TimeManager::PredictNextMs(100, 1), 601);    // and taken as at most 6
}

}  // namespace
