// The referee's judge of black's forbidden points on the shared table of renju cases,
// under every symmetry of the board, and the renju games the referee plays.
#include "match/renju_fouls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/renju_cases.h"
#include "common/square_symmetry.h"
#include "match/referee.h"

namespace match {
namespace {

using renju_cases::Verdict;

constexpr int32_t N = renju_cases::BOARD_SIZE;

Foul FoulOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::OVERLINE: return FOUL_OVERLINE;
        case Verdict::DOUBLE_FOUR: return FOUL_DOUBLE_FOUR;
        case Verdict::DOUBLE_THREE: return FOUL_DOUBLE_THREE;
        default: return FOUL_NONE;
    }
}

// Whether either colour has a line of five or more anywhere.
bool HasFive(const RefereeBoard& board) {
    const int32_t steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int32_t y = 0; y < N; ++y)
        for (int32_t x = 0; x < N; ++x)
            for (const auto& s : steps) {
                const int8_t stone = board.cells[x + CODE_STRIDE * y];
                int32_t length = 0;
                for (int32_t cx = x, cy = y; stone != EMPTY && IsOnBoard(board, cx, cy) &&
                                             board.cells[cx + CODE_STRIDE * cy] == stone;
                     cx += s[0], cy += s[1])
                    ++length;
                if (length >= 5) return true;
            }
    return false;
}

// The case's board under symmetry s, and black's move on it.
RefereeBoard CaseBoard(const renju_cases::Case& c, int32_t s, int32_t& moveX, int32_t& moveY) {
    RefereeBoard board;
    ResetBoard(board, N, Rule::RENJU);
    int32_t stones[3] = {0, 0, 0};
    int32_t moves = 0;
    for (int32_t y = 0; y < N; ++y) {
        EXPECT_EQ(std::string(c.rows[static_cast<size_t>(y)]).size(), static_cast<size_t>(N)) << "row " << y;
        for (int32_t x = 0; x < N; ++x) {
            const char cell = c.rows[static_cast<size_t>(y)][x];
            int32_t tx = x;
            int32_t ty = y;
            test_common::Transform(s, N, tx, ty);
            if (cell == '*') {
                moveX = tx;
                moveY = ty;
                ++moves;
            }
            const int8_t stone = cell == 'X' ? int8_t{FIRST} : cell == 'O' ? int8_t{SECOND} : int8_t{EMPTY};
            board.cells[tx + CODE_STRIDE * ty] = stone;
            ++stones[stone];
        }
    }
    board.stoneCount = stones[FIRST] + stones[SECOND];
    EXPECT_EQ(moves, 1) << "one move per case";
    EXPECT_EQ(stones[FIRST], stones[SECOND]) << "black is to move";
    EXPECT_FALSE(HasFive(board));
    return board;
}

TEST(RenjuFoul, TableOfCasesUnderEverySymmetry) {
    for (const renju_cases::Case& c : renju_cases::CASES) {
        SCOPED_TRACE(c.name);
        for (int32_t s = 0; s < 8; ++s) {
            SCOPED_TRACE("symmetry " + std::to_string(s));
            int32_t x = -1;
            int32_t y = -1;
            RefereeBoard board = CaseBoard(c, s, x, y);
            const RefereeBoard before = board;
            EXPECT_EQ(RenjuFoul(board, x, y), FoulOf(c.verdict)) << c.why;
            EXPECT_EQ(board.cells, before.cells);
            // The game: a foul loses, an exact five wins, anything else plays on.
            Foul foul = FOUL_NONE;
            const PlayResult result = PlayStone(board, x, y, &foul);
            EXPECT_EQ(foul, FoulOf(c.verdict));
            if (c.verdict != Verdict::ALLOWED)
                EXPECT_EQ(result, PLAY_FOUL);
            else
                EXPECT_EQ(result == PLAY_FIVE, std::string(c.name).find("exact five") != std::string::npos);
            EXPECT_EQ(board.cells[x + CODE_STRIDE * y], FIRST);
        }
    }
}

// Plays stones in turn from the empty board: black's first, then white's, and so on.
std::vector<PlayResult> Play(RefereeBoard& board, const std::vector<std::pair<int32_t, int32_t>>& moves) {
    std::vector<PlayResult> results;
    for (const auto& [x, y] : moves) results.push_back(PlayStone(board, x, y));
    return results;
}

TEST(RenjuFoul, FivesByColour) {
    // Black fills row 0 as 0..2 and 4..5, white row 5 as 0..2 and 4..5 and row 9 at 0.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{0, 0}, {0, 5}, {1, 0}, {1, 5}, {2, 0}, {2, 5},
                                                           {4, 0}, {4, 5}, {5, 0}, {5, 5}};
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> last;  // after the rows, in turn from black
        PlayResult result;
    };
    const Case cases[] = {
        {"black's six is a foul", {{3, 0}}, PLAY_FOUL},
        {"white's six wins", {{10, 10}, {3, 5}}, PLAY_FIVE},
        {"black's exact five wins", {{6, 2}, {9, 9}, {6, 3}, {9, 11}, {6, 4}, {9, 13}, {6, 1}, {14, 14}, {6, 0}},
         PLAY_FIVE},
        {"white's exact five wins", {{10, 10}, {6, 9}, {12, 12}, {7, 9}, {12, 14}, {8, 9}, {14, 12}, {9, 9},
                                     {14, 10}, {10, 9}}, PLAY_FIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefereeBoard board;
        ResetBoard(board, 15, Rule::RENJU);
        std::vector<std::pair<int32_t, int32_t>> moves = rows;
        moves.insert(moves.end(), c.last.begin(), c.last.end());
        const std::vector<PlayResult> results = Play(board, moves);
        for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i], PLAY_ON) << "move " << i;
        EXPECT_EQ(results.back(), c.result);
    }
}

}  // namespace
}  // namespace match
