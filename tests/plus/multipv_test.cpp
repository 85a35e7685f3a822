// Korvessa Plus's variations (yxnbest N): each is a different root move, the first is
// what a search of one variation finds, and the threat rules' moves come first.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "plus/board/pattern_board.h"
#include "plus/search/search.h"

namespace {

using plus::board::CellAt;
using plus::board::PatternBoard;

struct Seen {
    int32_t pvIndex, pvCount, depth, move, score;
};

std::vector<Seen> SearchWith(PatternBoard& b, int32_t variations, int64_t nodes, plus::SearchResult* result = nullptr) {
    auto search = std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
    search->Table().Resize(1 << 22);
    search->Time().StartUnlimited();
    std::vector<Seen> seen;
    plus::SearchLimits limits;
    limits.maxNodes = nodes;
    limits.variations = variations;
    limits.onIteration = [&](const plus::IterationReport& r) {
        seen.push_back({r.pvIndex, r.pvCount, r.depth, r.move, r.score});
    };
    const plus::SearchResult r = search->Think(b, limits);
    if (result != nullptr) *result = r;
    return seen;
}

PatternBoard Opening() {
    PatternBoard b(15, false);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 7}, {8, 8}, {8, 6}, {6, 8}, {7, 8}, {7, 6}})
        b.Play(CellAt(x, y));
    return b;
}

TEST(PlusVariations, DistinctMovesAndTheFirstIsTheSearchAlone) {
    PatternBoard b = Opening();
    plus::SearchResult multi{}, single{};
    const std::vector<Seen> three = SearchWith(b, 3, 50000, &multi);
    const std::vector<Seen> one = SearchWith(b, 1, 50000, &single);
    ASSERT_FALSE(three.empty());
    // At every finished depth: three variations, numbered in order, three different moves.
    int32_t depthsWithAll = 0;
    for (size_t i = 0; i < three.size(); ++i) {
        EXPECT_EQ(three[i].pvCount, 3);
        if (three[i].pvIndex != 0) continue;
        if (i + 2 >= three.size() || three[i + 2].depth != three[i].depth) continue;
        ++depthsWithAll;
        EXPECT_EQ(three[i + 1].pvIndex, 1);
        EXPECT_EQ(three[i + 2].pvIndex, 2);
        const std::set<int32_t> moves{three[i].move, three[i + 1].move, three[i + 2].move};
        EXPECT_EQ(moves.size(), 3u) << "depth " << three[i].depth;
        // No order of scores is asked: the first variation's other moves were searched
        // with null windows and reductions, the second's with a full window, which may
        // score it a little higher.
    }
    EXPECT_GE(depthsWithAll, 3);
    // The first variation of each depth both reached equals the one-variation search's.
    int32_t compared = 0;
    for (const Seen& m : three) {
        if (m.pvIndex != 0) continue;
        for (const Seen& s : one)
            if (s.depth == m.depth) {
                EXPECT_EQ(m.move, s.move) << "depth " << m.depth;
                EXPECT_EQ(m.score, s.score) << "depth " << m.depth;
                ++compared;
            }
    }
    EXPECT_GE(compared, 3);
}

// Facing a five-point, the block is the only move the rules leave; more variations are
// the other candidates, with the scores of their losses.
TEST(PlusVariations, ForcedMoveFirstThenTheLosingMoves) {
    PatternBoard b(15, false);
    // Black: 7,7 8,7 9,7 10,7 (a four open at 11,7 and blocked at 6,7 by white).
    const int32_t moves[][2] = {{7, 7}, {6, 7}, {8, 7}, {0, 0}, {9, 7}, {0, 2}, {10, 7}};
    for (const auto& m : moves) b.Play(CellAt(m[0], m[1]));
    plus::SearchResult r{};
    const std::vector<Seen> seen = SearchWith(b, 3, 20000, &r);
    EXPECT_EQ(r.move, 11 + 20 * 7);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].move, 11 + 20 * 7);
    EXPECT_EQ(seen[0].pvIndex, 0);
    EXPECT_NE(seen[1].move, seen[0].move);
    EXPECT_NE(seen[2].move, seen[0].move);
    EXPECT_LE(seen[1].score, -plus::WIN_MIN);  // black's five follows
    EXPECT_LE(seen[2].score, -plus::WIN_MIN);
}

}  // namespace

namespace {

// The block of a five-point that is also an open four: with more variations it is
// searched, and the win it starts is three plies long (the block, any reply, the five).
TEST(PlusVariations, BlockThatWinsCountsItsPlies) {
    PatternBoard b(15, false);
    const int32_t moves[][2] = {{2, 7}, {3, 7}, {7, 8}, {4, 7}, {7, 9}, {5, 7}, {7, 10}, {6, 7}};
    for (const auto& m : moves) b.Play(CellAt(m[0], m[1]));
    plus::SearchResult r{};
    SearchWith(b, 2, 20000, &r);
    EXPECT_EQ(r.move, 7 + 20 * 7);
    EXPECT_EQ(r.score, plus::WinIn(0, 3));
}

}  // namespace
