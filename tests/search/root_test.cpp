/*
 * Runs whole root selections through search::SelectRootMove and checks the move, the printed
 * lines, the root report, the node count and the score table. The tests cover the ways a selection
 * can end early (opening, single candidate, fallback, passed deadline) as well as full deepening
 * runs. Select wraps the call and catches its output, while the report, clock and table are read
 * from globals afterwards. The clock must be set before Select, since the selection takes its
 * deadline and expected time from it.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "board/quick_value.h"
#include "platform/console.h"
#include "search/params.h"
#include "search/root.h"
#include "common/random_position.h"
#include "search_fixture.h"

namespace {

using search_test::DrawBoard;
using search_test::SameCells;
using search_test::StartClock;

// Runs root selection with the engine's parameters and returns what it printed.
struct RootRun {
    int32_t move;
    std::string output;
};
// A lastIteration of -1 lets deepening run up to maxDepth; a smaller cap stops it sooner while
// table writes still depend on maxDepth.
RootRun Select(board::SearchBoard& b, int32_t maxDepth = 6, int32_t lastIteration = -1) {
    std::ostringstream out;
    // The whole console is saved and put back, so the pointer to the local stream does not outlive
    // this call.
    const platform::Console saved = platform::console;
    platform::console.out = &out;
    const int32_t move = search::SelectRootMove(b, maxDepth, 20, 4, 5, lastIteration);
    platform::console = saved;
    return {move, out.str()};
}

TEST(SelectRootMove, OneStoneOpensWithoutSearchOrFurtherLines) {
    board::SearchBoard b = DrawBoard({".........", ".........", "..X......", ".........", ".........",
                                      ".........", ".........", ".........", "........."});
    StartClock();
    const RootRun run = Select(b);
    EXPECT_EQ(run.output, "MESSAGE Expected time=1000ms\n");
    EXPECT_EQ(search::rootReport.outcome, search::RootOutcome::OPENING);
    // One of the three cells toward the centre of the single stone at (2, 2).
    EXPECT_TRUE(run.move == 2 + 9 * 3 || run.move == 3 + 9 * 3 || run.move == 3 + 9 * 2) << run.move;
}

// The gap at (4, 4) has code 4 + 5 * 4 = 24. With one viable candidate the root returns it before
// any negamax call, hence 0 nodes.
TEST(SelectRootMove, OneEmptyCellIsPlayedWithoutSearch) {
    board::SearchBoard b = DrawBoard({"XXOOX", "OOXXO", "XXOOX", "OOXXO", "XXOO."});
    StartClock();
    const RootRun run = Select(b);
    EXPECT_EQ(run.output, "MESSAGE Expected time=1000ms\nMESSAGE Let me see...\n");
    EXPECT_EQ(run.move, 24);
    EXPECT_EQ(search::searchClock.nodeCount, 0);
}

// Leaves write no table entries, so in iteration 1 a cell's order score is the empty-slot value
// plus 0. That equals an empty slot, and no candidate counts as viable.
TEST(SelectRootMove, DeadPositionFallsBackAfterIterationZero) {
    // Every cell is worth 0: iteration 0 searches them all, iteration 1 finds none viable.
    board::SearchBoard b{};
    board::boardRules = {5, 0};
    // Each row, column and long diagonal of the 5x5 window holds stones of both sides, so neither
    // can ever complete five.
    const int32_t own[][2] = {{0, 4}, {4, 1}, {2, 2}, {1, 3}, {3, 0}};
    const int32_t opp[][2] = {{0, 3}, {4, 0}, {1, 1}, {3, 2}, {2, 4}};
    for (const auto& c : own) b.cells[c[0]][c[1]] = 1;
    for (const auto& c : opp) b.cells[c[0]][c[1]] = -1;
    // Set by hand because the cells are filled directly; the side to move is derived from it.
    b.stoneCount = 10;
    board::ClearPatternCache();
    board::ClearCandidateTable();
    StartClock();
    const RootRun run = Select(b);
    EXPECT_EQ(run.output, "MESSAGE Expected time=1000ms\nMESSAGE Er...\n");
    EXPECT_EQ(search::rootReport.outcome, search::RootOutcome::FALLBACK);
    // 25 cells less 10 stones leaves 15, which fits in the list of 20 root candidates, so none is
    // cut off.
    EXPECT_EQ(search::searchClock.nodeCount, 15);  // iteration 0: one leaf per empty cell
    EXPECT_EQ(b.cells[run.move % 5][run.move / 5], 0);
}

// The best move is preset to the first candidate before any search, so a deadline that has already
// passed still yields a sensible move.
TEST(SelectRootMove, PassedDeadlinePlaysTheFirstCandidateOfIterationZero) {
    board::SearchBoard b = DrawBoard({".........", ".........", "...X.....", "....O....", "....X....",
                                      ".........", ".........", ".........", "........."});
    // The first root candidate: the best quick value for the side to move, the higher code on ties.
    int32_t want = -1;
    int32_t best = -1;
    for (int32_t code = 0; code < 81; ++code) {
        if (b.cells[code % 9][code / 9] != 0) continue;
        // Two X stones against one O make it O's turn, hence side -1.
        const int32_t v = board::QuickCellValue(b, code % 9, code / 9, -1);
        // Codes rise through the loop, so >= keeps the higher code on a tie, as insertion into the
        // candidate list does.
        if (v >= best) best = v, want = code;
    }
    const uint32_t now = platform::GetTickCount();
    search::searchClock = {now, now - 100, false, 0, -100, 0, 0};
    const RootRun run = Select(b);
    EXPECT_EQ(run.move, want);
    EXPECT_EQ(search::rootReport.outcome, search::RootOutcome::SEARCH);
    const std::string head = "MESSAGE Expected time=-100ms\nMESSAGE Nodes=0, Time=";
    EXPECT_EQ(run.output.substr(0, head.size()), head);
    // No root move was scored, so the evaluation stays at its starting value, which is outside the
    // band where 30 is subtracted before printing.
    EXPECT_NE(run.output.find("ms, Evaluation=-100000000\n"), std::string::npos) << run.output;
    EXPECT_FALSE(search::searchClock.timedOut);  // cleared again at the finish
}

// Writes happen only while the iteration is below maxDepth. Each selection starts with a new
// table, so the sizes of separate runs can be compared.
TEST(SelectRootMove, LastIterationWritesNothingToTheScoreTable) {
    const auto position = [] {
        return DrawBoard({".........", ".........", "...X.....", "....O....", "....X....", "...O.....",
                          ".........", ".........", "........."});
    };
    // Drawn anew before each run, which also clears the pattern cache and candidate table.
    board::SearchBoard b = position();
    StartClock();
    Select(b, 1);
    EXPECT_TRUE(threat::scoreTable->empty());  // iteration 0 has only leaves, iteration 1 is the last

    b = position();
    StartClock();
    // Iteration 1 is below maxDepth 2, so its interior nodes do write, unlike in the run above.
    Select(b, 2, 1);  // iterations 0 and 1 of a depth-2 search
    const size_t afterOne = threat::scoreTable->size();
    EXPECT_GT(afterOne, 0u);
    b = position();
    StartClock();
    Select(b, 2);  // the same plus iteration 2, the last
    EXPECT_EQ(threat::scoreTable->size(), afterOne);
}

TEST(SelectRootMove, BoardAndPathUnchangedOnRandomPositions) {
    std::mt19937 rng(777);
    for (int trial = 0; trial < 30; ++trial) {
        const int32_t n = 7 + static_cast<int32_t>(rng() % 7);
        board::boardRules = {n, static_cast<int32_t>(rng() % 2)};
        // These boards do not come from DrawBoard, so the caches are cleared here after the rules
        // change.
        board::ClearPatternCache();
        board::ClearCandidateTable();
        board::SearchBoard b = test_support::RandomStonesInSquare(rng, n, {n, 1, 2, 14, 1});
        const board::SearchBoard before = b;
        StartClock();
        const RootRun run = Select(b, 2);
        EXPECT_TRUE(SameCells(b, before)) << "trial " << trial;
        EXPECT_TRUE(threat::searchPath.empty()) << "trial " << trial;
        // Asserted rather than expected, because the move indexes the board below.
        ASSERT_GE(run.move, 0);
        ASSERT_LT(run.move, n * n);
        EXPECT_EQ(b.cells[run.move % n][run.move / n], 0) << "trial " << trial;
    }
}

}  // namespace
