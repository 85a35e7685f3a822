// The incremental candidate table and pattern cache against the straightforward ones,
// run in lockstep over random play: stones put on and taken back in the way a search
// does, a few between updates, on windows of 5 to 20 cells under both rules.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/quick_value.h"
#include "board_fixtures.h"
#include "reference_board.h"

using namespace board;
using board_test::RulesScope;

namespace {

// Stones from the random fill are not on the stack, so the walk never takes them back.
struct Play {
    SearchBoard board{};
    std::vector<int32_t> stack;  // cells put on by the walk, as x * 20 + y
};

// A random starting position of the given fill, out of 8.
void Fill(Play& play, int32_t n, int32_t fill, std::mt19937& rng) {
    play.board = SearchBoard{};
    play.stack.clear();
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y)
            if (int32_t(rng() % 8) < fill) {
                // The colour is a coin toss, so a starting position may hold more stones of one
                // side than play would allow.
                play.board.cells[x][y] = rng() % 2 ? 1 : -1;
                ++play.board.stoneCount;
            }
}

// One step of a depth-first walk: put a stone of the side to move on a random empty
// cell, or take back the last one put on.
void Step(Play& play, int32_t n, std::mt19937& rng) {
    // With nothing on the stack the step must put a stone; with six it must take one back, which
    // bounds the depth of the walk. In between a coin decides.
    if (!play.stack.empty() && (play.stack.size() >= 6 || rng() % 2 == 0)) {
        const int32_t code = play.stack.back();
        play.stack.pop_back();
        // The stride is MAX_WINDOW and not n, so a code still names the same cell after the window
        // size has changed between putting the stone and taking it back.
        play.board.cells[code / MAX_WINDOW][code % MAX_WINDOW] = 0;
        --play.board.stoneCount;
        return;
    }
    // On a crowded board all eight tries may hit stones, and the step then changes nothing.
    for (int tries = 0; tries < 8; ++tries) {
        const int32_t x = rng() % n, y = rng() % n;
        if (play.board.cells[x][y] != 0) continue;
        // The side is asked for before the new stone is counted, while the board still shows the
        // position it is to move in.
        play.board.cells[x][y] = SideToMove(play.board);
        ++play.board.stoneCount;
        play.stack.push_back(x * MAX_WINDOW + y);
        return;
    }
}

::testing::AssertionResult SameCandidateTables(int32_t n) {
    // The work counters must agree too, so a table that reaches the right scores by rescoring more
    // or fewer cells than the reference still fails.
    if (candidateTable.rescoredCells != board_reference::candidateTable.rescoredCells)
        return ::testing::AssertionFailure() << "rescored " << candidateTable.rescoredCells << " want "
                                             << board_reference::candidateTable.rescoredCells;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y) {
                // Occupied cells are compared as well. The reference keeps the score a cell had
                // before a stone covered it, and the engine's table must hold that same old
                // figure.
                if (candidateTable.scores[s][x][y] != board_reference::candidateTable.scores[s][x][y])
                    return ::testing::AssertionFailure() << "score[" << s << "] at " << x << "," << y << ": "
                                                         << candidateTable.scores[s][x][y] << " want "
                                                         << board_reference::candidateTable.scores[s][x][y];
                if (candidateTable.remembered[x][y] != board_reference::candidateTable.remembered[x][y])
                    return ::testing::AssertionFailure() << "remembered at " << x << "," << y;
            }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePatternCaches(const SearchBoard& b, int32_t n) {
    if (patternCache.recomputedStones != board_reference::patternCache.recomputedStones)
        return ::testing::AssertionFailure() << "recomputed " << patternCache.recomputedStones << " want "
                                             << board_reference::patternCache.recomputedStones;
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) {
            if (patternCache.remembered[x][y] != board_reference::patternCache.remembered[x][y])
                return ::testing::AssertionFailure() << "remembered at " << x << "," << y;
            // What the planes hold for an empty cell is left open, since the sums only read
            // entries of stones on the board. For a stone both planes must match, including the
            // one its colour does not use at the moment.
            if (b.cells[x][y] == 0) continue;
            for (int32_t plane = 0; plane < 2; ++plane)
                if (std::memcmp(&patternCache.planes[plane][x][y], &board_reference::patternCache.planes[plane][x][y],
                                sizeof(StoneCounts)) != 0)
                    return ::testing::AssertionFailure() << "plane " << plane << " entry at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CandidateTableOracle, LockstepOverRandomPlay) {
    std::mt19937 rng(31);
    for (int32_t n = 5; n <= MAX_WINDOW; ++n) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N=" << n << (exact ? " exact" : " free"));
            // The rules have to be in place before the clears, because the reference clears just
            // the cells of the current window.
            const RulesScope rules(n, exact);
            for (int game = 0; game < 6; ++game) {
                Play play;
                // The fill runs from 0 to 3 eighths over the games, so some of them start from an
                // empty board.
                Fill(play, n, game % 4, rng);
                ClearCandidateTable();
                board_reference::ClearCandidateTable();
                for (int update = 0; update < 300; ++update) {
                    // One to three steps pass between updates. A stone put on and taken back
                    // within them leaves the cell as remembered, and neither table should then
                    // treat it as changed.
                    for (int32_t k = 1 + rng() % 3; k > 0; --k) Step(play, n, rng);
                    const SearchBoard before = play.board;
                    UpdateCandidateTable(play.board);
                    board_reference::UpdateCandidateTable(play.board);
                    // Scoring in the reference puts trial stones on the board it is given, so both
                    // updates must have cleaned up after themselves, stone count included.
                    ASSERT_EQ(std::memcmp(&play.board, &before, sizeof before), 0);
                    ASSERT_TRUE(SameCandidateTables(n)) << "game " << game << " update " << update;
                }
            }
        }
    }
}

// The settings changed between two updates without a clear: the table follows the new
// window size and rule exactly as the straightforward one does.
TEST(CandidateTableOracle, SettingsChangedWithoutAClear) {
    std::mt19937 rng(32);
    for (int round = 0; round < 40; ++round) {
        const int32_t n = 5 + rng() % 16;
        const RulesScope rules(n, rng() % 2 == 0);
        Play play;
        Fill(play, n, 2, rng);
        ClearCandidateTable();
        board_reference::ClearCandidateTable();
        for (int update = 0; update < 60; ++update) {
            // The settings change at updates 10, 30 and 50, so the table has 10 updates to fill up
            // before the first change.
            if (update % 20 == 10) {
                boardRules.exactFive = !boardRules.exactFive;
                // The size is always taken from n, so it ends up between n - 2 and n and may grow
                // back at a later change. A stone outside the smaller window can still be taken
                // back by the walk; that goes unseen until the window covers its cell again.
                if (rng() % 2) boardRules.windowSize = n - rng() % 3;  // stones past it go unread
            }
            for (int32_t k = 1 + rng() % 3; k > 0; --k) Step(play, boardRules.windowSize, rng);
            UpdateCandidateTable(play.board);
            board_reference::UpdateCandidateTable(play.board);
            ASSERT_TRUE(SameCandidateTables(boardRules.windowSize)) << "round " << round << " update " << update;
        }
    }
}

TEST(PatternCacheOracle, LockstepOverRandomPlay) {
    std::mt19937 rng(41);
    for (int32_t n = 5; n <= MAX_WINDOW; ++n) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N=" << n << (exact ? " exact" : " free"));
            const RulesScope rules(n, exact);
            for (int game = 0; game < 6; ++game) {
                Play play;
                Fill(play, n, game % 5, rng);
                // Plane 0 holds the stones of side and plane 1 the others, so entries written for
                // one side would be misplaced for the other.
                const int32_t side = game % 2 ? 1 : -1;  // fixed between clears
                ClearPatternCache();
                board_reference::ClearPatternCache();
                for (int count = 0; count < 300; ++count) {
                    for (int32_t k = 1 + rng() % 3; k > 0; --k) Step(play, n, rng);
                    const SearchBoard before = play.board;
                    PatternTotals own, other, wantOwn, wantOther;
                    CountPatterns(play.board, side, own, other);
                    board_reference::CountPatterns(play.board, side, wantOwn, wantOther);
                    ASSERT_EQ(std::memcmp(&play.board, &before, sizeof before), 0);
                    ASSERT_EQ(std::memcmp(&own, &wantOwn, sizeof own), 0) << "game " << game << " count " << count;
                    ASSERT_EQ(std::memcmp(&other, &wantOther, sizeof other), 0)
                        << "game " << game << " count " << count;
                    ASSERT_TRUE(SamePatternCaches(play.board, n)) << "game " << game << " count " << count;
                    // The totals are counted again here on an unchanged board. The reference finds
                    // nothing to mark and sums its stored entries, so this checks the engine's
                    // answer on a repeated call as well as the weighting of the totals.
                    ASSERT_EQ(EvaluatePosition(play.board, side), board_reference::EvaluatePosition(play.board, side));
                }
            }
        }
    }
}

// Counts for the other side, or under changed settings, without a clear: outside the
// cache's contract, yet still the same figures as the straightforward cache gives.
TEST(PatternCacheOracle, SideOrSettingsChangedWithoutAClear) {
    std::mt19937 rng(42);
    for (int round = 0; round < 40; ++round) {
        const int32_t n = 5 + rng() % 16;
        const RulesScope rules(n, rng() % 2 == 0);
        Play play;
        Fill(play, n, 2, rng);
        ClearPatternCache();
        board_reference::ClearPatternCache();
        int32_t side = 1;
        for (int count = 0; count < 60; ++count) {
            // The side flips at counts 7, 22, 37 and 52. A stone whose lines no change reaches is
            // not recounted by the reference, so after a flip it is summed from a plane that may
            // hold an old or zero entry. The engine has to give that same figure, not a freshly
            // counted one.
            if (count % 15 == 7) side = -side;
            if (count % 20 == 10) {
                boardRules.exactFive = !boardRules.exactFive;
                if (rng() % 2) boardRules.windowSize = n - rng() % 3;
            }
            for (int32_t k = 1 + rng() % 3; k > 0; --k) Step(play, boardRules.windowSize, rng);
            ASSERT_EQ(EvaluatePosition(play.board, side), board_reference::EvaluatePosition(play.board, side))
                << "round " << round << " count " << count;
            // This comes after the evaluation because the evaluation is what brings both caches up
            // to date.
            ASSERT_TRUE(SamePatternCaches(play.board, boardRules.windowSize));
        }
    }
}

TEST(QuickValueOracle, RandomBoards) {
    std::mt19937 rng(51);
    // Sizes below 5 are included although no five fits in them, which covers the short line
    // buffers.
    for (int32_t n = 1; n <= MAX_WINDOW; ++n) {
        for (bool exact : {false, true}) {
            const RulesScope rules(n, exact);
            for (int trial = 0; trial < 30; ++trial) {
                Play play;
                Fill(play, n, 1 + trial % 5, rng);
                for (int32_t x = 0; x < n; ++x)
                    for (int32_t y = 0; y < n; ++y) {
                        if (play.board.cells[x][y] != 0) continue;
                        // Both sides are asked in turn on the same board, so a stone left behind
                        // by one call would show up in the values that follow.
                        for (int32_t side : {1, -1})
                            ASSERT_EQ(QuickCellValue(play.board, x, y, side),
                                      board_reference::QuickCellValue(play.board, x, y, side))
                                << "N=" << n << " (" << x << "," << y << ")";
                    }
            }
        }
    }
}
