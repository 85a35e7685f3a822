/*
 * Checks the board evaluation in two stages, pattern counting and weighting, and the cache that
 * lets counting skip stones whose lines did not change. Small boards with known scores fix the
 * figures, and hand-filled totals test the weights alone. Random sequences of placed and removed
 * stones compare the cached result with a count from scratch. All tests share the global
 * patternCache, so each sets its rules first and clears the cache before counting on an unrelated
 * board.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "board/evaluation.h"
#include "board_fixtures.h"

using namespace board;
using board_test::MakeBoard;
using board_test::RulesScope;

namespace {

struct EvalCase {
    const char* name;
    std::initializer_list<const char*> rows;
    bool exact;
    int32_t want;
};

// Scores are seen from side 1, with own patterns weighted by 7 and the opponent's by -5: an own
// open three gives 7 * 10 = 70, the opponent's -5 * 500 = -2500. The two rows of six differ only
// in the rule, and under exact five the six is worth nothing.
const EvalCase EVAL_CASES[] = {
    {"empty window", {}, false, 0},
    {"own open three", {"", "", "", "", "", "", "", "....XXX"}, false, 70},
    {"opponent's open three", {"", "", "", "", "", "", "", "....OOO"}, false, -2500},
    {"opponent's closed four", {"", "", "", "", "", "", "", "...XOOOO"}, false, -250000},
    {"own open four", {"", "", "", "", "", "", "", "...XXXX"}, false, 42000},
    {"own five", {"", "", "", "", "", "", "", "...XXXXX"}, false, 700000},
    {"own six, free", {"", "", "", "", "", "", "", "...XXXXXX"}, false, 700000},
    {"own six, exact", {"", "", "", "", "", "", "", "...XXXXXX"}, true, 0},
    {"own open two", {"", "", "", "", "", "", "", ".....XX"}, false, 21},
};

}  // namespace

TEST(EvaluatePosition, Figures) {
    for (const EvalCase& t : EVAL_CASES) {
        SCOPED_TRACE(t.name);
        const RulesScope rules(15, t.exact);
        SearchBoard b = MakeBoard(t.rows);
        const SearchBoard before = b;
        ClearPatternCache();
        EXPECT_EQ(EvaluatePosition(b, 1), t.want);
        // Evaluation must leave the board as it found it, stone count included.
        EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
        // The same board with the colours exchanged, seen from the other side.
        SearchBoard swapped = b;
        // Negating the cells keeps empty ones at 0 and the number of stones the same, so
        // stoneCount needs no change.
        for (auto& column : swapped.cells)
            for (int32_t& c : column) c = -c;
        PatternTotals own, other, ownSwapped, otherSwapped;
        ClearPatternCache();
        CountPatterns(b, 1, own, other);
        ClearPatternCache();
        CountPatterns(swapped, -1, ownSwapped, otherSwapped);
        EXPECT_EQ(std::memcmp(&own, &ownSwapped, sizeof own), 0);
        EXPECT_EQ(std::memcmp(&other, &otherSwapped, sizeof other), 0);
    }
}

TEST(CountPatterns, Flags) {
    const RulesScope rules(15, false);
    // A closed four and two open threes, far apart.
    SearchBoard fourThree = MakeBoard({"", "OXXXX", "", "", "", "", "", "...XXX", "", "", "", "", "", ".........XXX"});
    ClearPatternCache();
    PatternTotals s, t;
    CountPatterns(fourThree, 1, s, t);
    // The row of four counts as one four, not once for each of its stones.
    EXPECT_EQ(s.fours, 1);
    EXPECT_EQ(s.openThrees, 2);
    EXPECT_EQ(s.fourThree, 1);
    EXPECT_EQ(s.doubleOpenThree, 1);
    EXPECT_EQ(s.doubleFour, 0);

    // Two closed fours, no three.
    SearchBoard twoFours = MakeBoard({"", "OXXXX", "", "", "", "", "", "", "", "", "", "", "", ".........XXXXO"});
    ClearPatternCache();
    // s and t still hold the first board's counts here. Getting 2 fours and 0 open threes, not 3
    // and 2, shows that CountPatterns starts its totals afresh.
    CountPatterns(twoFours, 1, s, t);
    EXPECT_EQ(s.fours, 2);
    EXPECT_EQ(s.openThrees, 0);
    EXPECT_EQ(s.doubleFour, 1);
    EXPECT_EQ(s.fourThree, 0);
    EXPECT_EQ(s.doubleOpenThree, 0);
}

// No board or cache takes part, so flags can be set without matching counts: fourThree is 1 here
// with no open three. The first sum is 7 * 3012 = 21084, and the opponent's closed three lowers it
// to 21049.
TEST(EvaluateTotals, Weights) {
    PatternTotals s{}, t{};
    EXPECT_EQ(EvaluateTotals(s, t), 0);
    s.fours = 1;
    s.fourThree = 1;
    EXPECT_EQ(EvaluateTotals(s, t), 7 * (12 + 3000));
    t.closedThrees = 1;  // the opponent's closed three counts against the side: -35
    EXPECT_EQ(EvaluateTotals(s, t), 7 * (12 + 3000) - 35);
    s = PatternTotals{};
    t = PatternTotals{};
    t.fours = 1;
    t.doubleFour = 1;
    t.doubleOpenThree = 1;
    t.openTwos = 2;
    EXPECT_EQ(EvaluateTotals(s, t), -5 * (100000 + 1500 + 12));
}

namespace {

// The totals the cache gives for the current board, against a fresh count on a cleared
// cache; the incremental cache is put back afterwards.
void ExpectCacheExact(SearchBoard& b, int32_t side) {
    PatternTotals s, t;
    CountPatterns(b, side, s, t);
    const int32_t value = EvaluateTotals(s, t);
    // Copied after the incremental count, so the restored cache already includes the latest
    // changes and the next step builds on them.
    const PatternCache saved = patternCache;
    ClearPatternCache();
    PatternTotals freshS, freshT;
    CountPatterns(b, side, freshS, freshT);
    EXPECT_EQ(std::memcmp(&s, &freshS, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&t, &freshT, sizeof t), 0);
    // A failure here returns before the cache is restored, which is why the caller stops as soon
    // as a failure is recorded.
    ASSERT_EQ(value, EvaluatePosition(b, side));
    patternCache = saved;
}

}  // namespace

TEST(EvaluatePosition, IncrementalEqualsFresh) {
    for (int32_t n : {5, 9, 15, 20}) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N=" << n << (exact ? " exact" : " free"));
            const RulesScope rules(n, exact);
            // Each size and rule gets its own repeatable sequence: size 5 uses seed 385 for free
            // and 386 for exact.
            std::mt19937 rng(77 * n + exact);
            int changes = 0;
            while (changes < 2000) {
                const int32_t side = rng() % 2 ? 1 : -1;  // fixed between clears
                SearchBoard b{};
                std::vector<std::pair<int32_t, int32_t>> placed;
                // Up to half the window's cells are tried, 0 to 12 for size 5. Occupied cells are
                // skipped, so fewer stones may land.
                for (int32_t i = rng() % (n * n / 2 + 1); i > 0; --i) {
                    const int32_t x = rng() % n, y = rng() % n;
                    if (b.cells[x][y] != 0) continue;
                    b.cells[x][y] = rng() % 2 ? 1 : -1;
                    ++b.stoneCount;
                    placed.push_back({x, y});
                }
                ClearPatternCache();
                for (int step = 0; step < 30; ++step) {
                    // Several changes may fall between two counts, including a stone removed and
                    // its cell refilled in the other colour. A draw that hits an occupied cell
                    // changes nothing, so some steps may count an unchanged board.
                    for (int32_t i = 1 + rng() % 3; i > 0; --i) {
                        if (!placed.empty() && rng() % 2 == 0) {
                            const size_t k = rng() % placed.size();
                            b.cells[placed[k].first][placed[k].second] = 0;
                            --b.stoneCount;
                            // placed must list exactly the occupied cells, or a later removal
                            // would clear an empty cell and spoil stoneCount.
                            placed.erase(placed.begin() + k);
                            ++changes;
                        } else {
                            const int32_t x = rng() % n, y = rng() % n;
                            if (b.cells[x][y] != 0) continue;
                            b.cells[x][y] = rng() % 2 ? 1 : -1;
                            ++b.stoneCount;
                            placed.push_back({x, y});
                            ++changes;
                        }
                    }
                    ExpectCacheExact(b, side);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

TEST(CountPatterns, RecomputesOnlyChangedReach) {
    const RulesScope rules(15, false);
    SearchBoard b = MakeBoard({"X", "", "", "", "", "", "", "....XXO", "", "", "", "", "", "", "..............O"});
    ClearPatternCache();
    const int32_t first = EvaluatePosition(b, 1);
    EXPECT_EQ(patternCache.recomputedStones, 5);  // every stone after a clear
    EXPECT_EQ(EvaluatePosition(b, 1), first);
    EXPECT_EQ(patternCache.recomputedStones, 5);  // no change, nothing recomputed

    // A stone at (7, 7): the -1 stone beside it is on its walk and shields the +1
    // stones behind it; the walks have no five-cell limit, so the stones in both
    // corners, seven cells away on its diagonal, are recomputed too.
    b.cells[7][7] = 1;
    ++b.stoneCount;
    EvaluatePosition(b, 1);
    // The counter adds up since the last clear. The four new ones are the placed stone, the -1
    // stone beside it and the two corner stones.
    EXPECT_EQ(patternCache.recomputedStones, 5 + 4);
}

TEST(ClearPatternCache, ZeroesOnlyTheWindowCorner) {
    patternCache.planes[0][3][3].fives = 5;
    patternCache.planes[1][0][2].closedTwos = 5;
    patternCache.remembered[2][2] = -1;
    patternCache.planes[0][4][0].fours = 9;  // outside a window of 4
    patternCache.recomputedStones = 3;
    {
        // The clear takes its extent from the current rules, so the size must be set first. With
        // size 4 the indices 0 to 3 are zeroed: [3][3] is the last cell inside, and [4][0] lies
        // just outside and keeps its 9.
        const RulesScope rules(4, false);
        ClearPatternCache();
    }
    EXPECT_EQ(patternCache.planes[0][3][3].fives, 0);
    EXPECT_EQ(patternCache.planes[1][0][2].closedTwos, 0);
    EXPECT_EQ(patternCache.remembered[2][2], 0);
    EXPECT_EQ(patternCache.planes[0][4][0].fours, 9);
    EXPECT_EQ(patternCache.recomputedStones, 0);
}
