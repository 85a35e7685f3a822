// Korvessa Plus's forbidden points under renju against the match runner's referee, which
// judges them by its own plain search of the lines: on the shared table of cases under
// every symmetry, and on positions from renju games after random play and take-back.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/renju_cases.h"
#include "common/square_symmetry.h"
#include "match/referee.h"
#include "match/renju_fouls.h"
#include "plus/board/pattern_board.h"
#include "plus_renju/game_positions.h"

namespace {

using plus::board::PatternBoard;
using renju_cases::Verdict;

constexpr int32_t N = 15;

// The referee's board with the pattern board's stones.
match::RefereeBoard RefereeOf(const PatternBoard& b) {
    match::RefereeBoard r;
    match::ResetBoard(r, N, match::Rule::RENJU);
    for (int32_t y = 0; y < N; ++y)
        for (int32_t x = 0; x < N; ++x) {
            const plus::board::Stone s = b.At(plus::board::CellAt(x, y));
            if (s == plus::board::EMPTY) continue;
            r.cells[x + match::CODE_STRIDE * y] = s == plus::board::BLACK ? match::FIRST : match::SECOND;
            ++r.stoneCount;
        }
    return r;
}

// Every empty cell on which the board and the referee disagree, as text; counts the
// referee's forbidden points.
std::string Disagreements(PatternBoard& b, int32_t& forbidden) {
    const match::RefereeBoard referee = RefereeOf(b);
    std::string out;
    forbidden = 0;
    for (int32_t y = 0; y < N; ++y)
        for (int32_t x = 0; x < N; ++x) {
            const int32_t cell = plus::board::CellAt(x, y);
            if (!b.IsEmpty(cell)) continue;
            const match::Foul foul = match::RenjuFoul(referee, x, y);
            if (foul != match::FOUL_NONE) ++forbidden;
            const bool mayBe = b.MayBeForbidden(cell);
            const bool is = b.IsForbidden(cell);
            if (is != (foul != match::FOUL_NONE) || (is && !mayBe))
                out += " " + std::to_string(x) + "," + std::to_string(y) + " (board " + (is ? "forbids" : "allows") +
                       ", referee " + match::FoulName(foul) + ")";
        }
    return out;
}

TEST(RenjuForbidden, TableOfCasesUnderEverySymmetry) {
    for (const renju_cases::Case& c : renju_cases::CASES) {
        SCOPED_TRACE(c.name);
        for (int32_t s = 0; s < 8; ++s) {
            PatternBoard b(N, plus::board::Rule::RENJU);
            int32_t moveX = -1, moveY = -1;
            for (int32_t y = 0; y < N; ++y)
                for (int32_t x = 0; x < N; ++x) {
                    int32_t tx = x, ty = y;
                    test_common::Transform(s, N, tx, ty);
                    const char cell = c.rows[size_t(y)][x];
                    if (cell == '*') moveX = tx, moveY = ty;
                    if (cell == 'X') b.PlayAs(plus::board::CellAt(tx, ty), plus::board::BLACK);
                    if (cell == 'O') b.PlayAs(plus::board::CellAt(tx, ty), plus::board::WHITE);
                }
            b.SetSideToMove(plus::board::BLACK);
            const uint64_t key = b.Key();
            const int32_t move = plus::board::CellAt(moveX, moveY);
            EXPECT_EQ(b.IsForbidden(move), c.verdict != Verdict::ALLOWED) << "symmetry " << s << ": " << c.why;
            // Overlines and double fours are read from the lines; double threes need the test.
            const bool fromLines = c.verdict == Verdict::OVERLINE || c.verdict == Verdict::DOUBLE_FOUR;
            EXPECT_EQ(b.ClassOf(move, plus::board::BLACK) == plus::board::C_FORBIDDEN, fromLines) << "symmetry " << s;
            EXPECT_EQ(b.IsLegal(move, plus::board::WHITE), true);
            EXPECT_EQ(b.Key(), key);
            EXPECT_TRUE(b.MatchesScratch());
        }
    }
}

// The positions hold forbidden points of every kind; random stones and take-backs around
// them (either colour, the referee told the same stones) move points in and out of the set.
TEST(RenjuForbidden, GamePositionsAgreeWithTheRefereeAfterRandomPlayAndUndo) {
    std::mt19937 rng(2026);
    int32_t positions = 0, points = 0, checks = 0;
    for (const char* text : renju_positions::GAME_POSITIONS) {
        SCOPED_TRACE(text);
        PatternBoard b(N, plus::board::Rule::RENJU);
        const int32_t read =
            renju_positions::ForEachMove(text, [&](int32_t x, int32_t y) { b.Play(plus::board::CellAt(x, y)); });
        ASSERT_GT(read, 0);
        ASSERT_EQ(b.SideToMove(), plus::board::BLACK);
        int32_t forbidden = 0;
        EXPECT_EQ(Disagreements(b, forbidden), "");
        EXPECT_GT(forbidden, 0) << "a position of the set has a forbidden point";
        points += forbidden;
        ++positions;
        const uint64_t key = b.Key();
        const int32_t stones = b.StoneCount();
        for (int32_t step = 0; step < 24; ++step) {
            if (b.StoneCount() > stones && rng() % 3 == 0) {
                b.Undo();
            } else {
                // A cell near the last stones, where the lines change.
                const int32_t last = b.LastMove();
                int32_t cell;
                do {
                    const int32_t cx = std::clamp(plus::board::CellX(last) + int32_t(rng() % 7) - 3, 0, N - 1);
                    const int32_t cy = std::clamp(plus::board::CellY(last) + int32_t(rng() % 7) - 3, 0, N - 1);
                    cell = plus::board::CellAt(cx, cy);
                } while (!b.IsEmpty(cell));
                b.PlayAs(cell, rng() % 2 == 0 ? plus::board::BLACK : plus::board::WHITE);
            }
            int32_t seen = 0;
            EXPECT_EQ(Disagreements(b, seen), "") << "step " << step;
            ++checks;
        }
        while (b.StoneCount() > stones) b.Undo();
        EXPECT_EQ(b.Key(), key);
        EXPECT_TRUE(b.MatchesScratch());
    }
    std::printf("%d positions, %d forbidden points, %d boards checked after play and take-back\n", positions, points,
                checks);
}

}  // namespace
