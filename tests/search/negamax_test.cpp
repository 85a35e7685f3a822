/*
 * Makes single calls to search::NegamaxNode on small boards and checks the returned score, the
 * node count, the score table and that board and path come back as they were. The clock, search
 * parameters, score table and search path are globals shared with the engine, so a test sets up
 * what it depends on before the call. SetParams empties the path, so the key unit of the tested
 * move is pushed after it, just as a parent node pushes a child's unit before descending.
 */
#include <gtest/gtest.h>

#include <random>

#include "search/negamax.h"
#include "search/params.h"
#include "common/random_position.h"
#include "search_fixture.h"

namespace {

using search_test::DrawBoard;
using search_test::SameCells;
using search_test::StartClock;

void SetParams(int32_t iteration, int32_t maxDepth) {
    search::searchParams = {maxDepth, 20, 4, 5, iteration, maxDepth};
    // An empty table and path keep entries of an earlier test or pass from ordering replies or
    // passing for a fresh write.
    threat::ReplaceScoreTable();
    threat::searchPath.clear();
}

// O has an open four; X (to move) plays elsewhere, so O completes five next.
board::SearchBoard OpponentCompletesFive() {
    return DrawBoard({
        "........X",
        ".OOOO....",
        ".........",
        ".........",
        ".........",
        ".........",
        "....X....",
        ".........",
        "X.......X",
    });
}

// After X plays (4, 4), O can fill (0, 1) or (5, 1). With 3 plies left the score is -(3 * 1000000)
// = -3000000, so the same loss weighs more the closer it is to the root.
TEST(NegamaxNode, ImmediateFiveOfTheSideToMoveLosesAtOnce) {
    for (const int32_t iteration : {1, 6}) {
        SCOPED_TRACE(iteration);
        // Zeroes the node count on each pass, which the exact count of 1 below relies on.
        StartClock();
        board::SearchBoard b = OpponentCompletesFive();
        const board::SearchBoard before = b;
        SetParams(iteration, 6);
        const int32_t move = 4 + 9 * 4;
        threat::searchPath.push_back(threat::MakeKeyUnit(move, 9));
        EXPECT_EQ(search::NegamaxNode(b, move, 16, 3, search::START_BEST, search::WIN_SCORE), -3000000);
        EXPECT_EQ(search::searchClock.nodeCount, 1);  // no reply was searched
        // Written while the iteration is below the maximum depth, never in the last one.
        const auto stored = threat::LookUpScore(threat::searchPath);
        if (iteration < 6) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, -3000000);
        } else {
            EXPECT_FALSE(stored.has_value());
        }
        EXPECT_TRUE(SameCells(b, before));
    }
}

// Iteration 0 is below the maximum depth of 6, so table writes are enabled here and the empty
// table is due to the leaf alone.
TEST(NegamaxNode, LeafIsTheStaticEvaluationAndWritesNothing) {
    StartClock();
    board::SearchBoard b = OpponentCompletesFive();
    SetParams(0, 6);
    const int32_t move = 4 + 9 * 4;
    threat::searchPath.push_back(threat::MakeKeyUnit(move, 9));
    const int32_t value = search::NegamaxNode(b, move, 16, 0, search::START_BEST, search::WIN_SCORE);

    board::SearchBoard fresh = OpponentCompletesFive();  // clears the caches again
    fresh.cells[4][4] = 1;
    ++fresh.stoneCount;
    EXPECT_EQ(value, board::EvaluatePosition(fresh, 1));
    EXPECT_TRUE(threat::scoreTable->empty());
}

// The root step adds no one: 4 * 20 / 5 = 16. Later plies do: 4 * 16 / 5 + 1 = 13, then 52 / 5 + 1
// = 11. Integer division makes 5 a fixed point, since 4 * 5 / 5 + 1 = 5.
TEST(NegamaxNode, ReplyCountsShrinkByFourFifthsPlusOne) {
    SetParams(0, 6);
    const int32_t want[] = {20, 16, 13, 11, 9, 8, 7, 6, 5, 5};
    int32_t count = 20;
    EXPECT_EQ(count, want[0]);
    count = search::RootReplyCount();
    for (size_t i = 1; i < std::size(want); ++i) {
        EXPECT_EQ(count, want[i]) << "ply " << i;
        count = search::ReplyCount(count);
    }
}

TEST(NegamaxNode, BoardAndPathRestoredOnRandomPositions) {
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 60; ++trial) {
        const int32_t n = 7 + static_cast<int32_t>(rng() % 6);
        board::boardRules = {n, static_cast<int32_t>(rng() % 2)};
        board::ClearPatternCache();
        board::ClearCandidateTable();
        board::SearchBoard b = test_support::RandomStonesInSquare(rng, n, {n, 1, 2, 12, 1});
        int32_t move = -1;
        for (int32_t c = 0; c < n * n && move < 0; ++c)
            if (b.cells[c % n][c / n] == 0) move = c;
        StartClock();
        SetParams(static_cast<int32_t>(rng() % 3), 6);
        const board::SearchBoard before = b;
        threat::searchPath.push_back(threat::MakeKeyUnit(move, n));
        // Copied after the push, because the node must leave its caller's unit in place and remove
        // only those it added for its replies.
        const threat::SequenceKey path = threat::searchPath;
        search::NegamaxNode(b, move, 5, 1 + static_cast<int32_t>(rng() % 3), search::START_BEST, search::WIN_SCORE);
        EXPECT_TRUE(SameCells(b, before)) << "trial " << trial;
        EXPECT_EQ(threat::searchPath, path) << "trial " << trial;
    }
}

TEST(NegamaxNode, PassedDeadlineReturnsZeroAndTouchesNothing) {
    board::SearchBoard b = OpponentCompletesFive();
    const board::SearchBoard before = b;
    SetParams(1, 6);
    const uint32_t now = platform::GetTickCount();
    // The deadline lies 100 ticks before now, so the first poll fails, ahead of the node count and
    // the stone.
    search::searchClock = {now, now - 100, false, 0, 0, 0, 0};
    EXPECT_EQ(search::NegamaxNode(b, 40, 16, 3, search::START_BEST, search::WIN_SCORE), 0);
    EXPECT_TRUE(search::searchClock.timedOut);
    EXPECT_EQ(search::searchClock.nodeCount, 0);
    EXPECT_TRUE(threat::scoreTable->empty());
    EXPECT_TRUE(SameCells(b, before));
}

}  // namespace
