#include <gtest/gtest.h>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/quick_value.h"
#include "board/rules.h"
#include "protocol/move_request.h"
#include "protocol/session.h"

namespace {

using protocol::GameRecord;
using protocol::MoveCode;

// Every empty cell's two entries equal a fresh quick value, and the evaluation equals a
// count from a freshly cleared cache.
void ExpectTablesFresh(board::SearchBoard& b, int32_t side) {
    const int32_t n = board::boardRules.windowSize;
    board::UpdateCandidateTable(b);
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) {
            if (b.cells[x][y] != 0) continue;
            ASSERT_EQ(board::CandidateScore(1, x, y), board::QuickCellValue(b, x, y, 1)) << x << "," << y;
            ASSERT_EQ(board::CandidateScore(-1, x, y), board::QuickCellValue(b, x, y, -1)) << x << "," << y;
        }
    const int32_t cached = board::EvaluatePosition(b, side);
    board::ClearPatternCache();
    EXPECT_EQ(cached, board::EvaluatePosition(b, side));
}

TEST(PrepareSearchBoard, EveryRequestStartsFromFreshTables) {
    // First request: an 11-cell window, the second player to move, tables filled by use.
    GameRecord first{};
    for (const auto& [x, y] : {std::pair{5, 5}, {6, 6}, {6, 5}, {7, 7}, {7, 5}})
        first.moves[first.count++] = MoveCode(x, y);
    board::SearchBoard b{};
    const protocol::Window w1 = protocol::PrepareSearchBoard(first, 15, 0, b);
    ASSERT_EQ(w1.size, 11);
    board::UpdateCandidateTable(b);
    board::EvaluatePosition(b, -1);

    // Second request: another window place and size, the other side evaluated, and a
    // board whose cells differ from what the tables remember.
    GameRecord second{};
    for (const auto& [x, y] : {std::pair{9, 9}, {10, 10}, {9, 12}, {12, 11}})
        second.moves[second.count++] = MoveCode(x, y);
    const protocol::Window w2 = protocol::PrepareSearchBoard(second, 20, 1, b);
    ASSERT_NE(w2.size, w1.size);
    EXPECT_EQ(board::boardRules.exactFive, 1);
    ExpectTablesFresh(b, 1);
}

}  // namespace
