#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "board/candidate_table.h"
#include "board/quick_value.h"
#include "board_fixtures.h"

using namespace board;
using board_test::MakeBoard;
using board_test::RulesScope;

namespace {

// Every empty cell's two entries against a fresh quick value on the current board.
void ExpectTableExact(SearchBoard& b, int32_t n) {
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (b.cells[x][y] != 0) continue;
            ASSERT_EQ(CandidateScore(1, x, y), QuickCellValue(b, x, y, 1)) << "+1 at " << x << "," << y;
            ASSERT_EQ(CandidateScore(-1, x, y), QuickCellValue(b, x, y, -1)) << "-1 at " << x << "," << y;
        }
    }
}

constexpr int32_t POISON = -7;

using Placed = std::vector<std::pair<int32_t, int32_t>>;

// Puts a random stone on a random empty cell; false when the drawn cell was taken.
bool PutRandomStone(SearchBoard& b, Placed& placed, int32_t n, std::mt19937& rng) {
    const int32_t x = rng() % n, y = rng() % n;
    if (b.cells[x][y] != 0) return false;
    b.cells[x][y] = rng() % 2 ? 1 : -1;
    ++b.stoneCount;
    placed.push_back({x, y});
    return true;
}

// Takes back a random stone or puts a new one; returns 1 when the board changed.
int RandomChange(SearchBoard& b, Placed& placed, int32_t n, std::mt19937& rng) {
    if (!placed.empty() && rng() % 2 == 0) {
        const size_t k = rng() % placed.size();
        b.cells[placed[k].first][placed[k].second] = 0;
        --b.stoneCount;
        placed.erase(placed.begin() + k);
        return 1;
    }
    return PutRandomStone(b, placed, n, rng) ? 1 : 0;
}

}  // namespace

TEST(CandidateTable, ScoreCandidateCellMatchesQuickValue) {
    const RulesScope rules(15, false);
    SearchBoard b = MakeBoard({"", "", "", ".......X", ".......X", ".......O", ".......X", "...XXX.O", "....O"});
    const SearchBoard before = b;
    ClearCandidateTable();
    for (int32_t x = 0; x < 15; ++x) {
        for (int32_t y = 0; y < 15; ++y) {
            if (b.cells[x][y] != 0) continue;
            ScoreCandidateCell(b, x, y);
            EXPECT_EQ(CandidateScore(1, x, y), QuickCellValue(b, x, y, 1));
            EXPECT_EQ(CandidateScore(-1, x, y), QuickCellValue(b, x, y, -1));
        }
    }
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
    EXPECT_EQ(candidateTable.rescoredCells, 15 * 15 - b.stoneCount);
}

// From random positions, random stones are put on and taken back in random orders,
// a few between updates; after every update the table equals a fresh computation.
TEST(CandidateTable, IncrementalEqualsFresh) {
    for (int32_t n : {5, 9, 15, 20}) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N=" << n << (exact ? " exact" : " free"));
            const RulesScope rules(n, exact);
            std::mt19937 rng(1000 * n + exact);
            int changes = 0;
            for (int game = 0; changes < 3000; ++game) {
                SearchBoard b{};
                std::vector<std::pair<int32_t, int32_t>> placed;
                const int32_t initial = rng() % (n * n / 2 + 1);
                for (int32_t i = 0; i < initial; ++i) PutRandomStone(b, placed, n, rng);
                ClearCandidateTable();
                UpdateCandidateTable(b);
                ExpectTableExact(b, n);
                for (int step = 0; step < 40; ++step) {
                    const int32_t batch = 1 + rng() % 3;
                    for (int32_t i = 0; i < batch; ++i) changes += RandomChange(b, placed, n, rng);
                    const SearchBoard before = b;
                    UpdateCandidateTable(b);
                    ASSERT_EQ(std::memcmp(&b, &before, sizeof b), 0);
                    ExpectTableExact(b, n);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST(CandidateTable, OneStoneRescoresItsFiveCellReach) {
    const RulesScope rules(15, false);
    SearchBoard b{};
    ClearCandidateTable();
    UpdateCandidateTable(b);
    EXPECT_EQ(candidateTable.rescoredCells, 0);  // nothing changed on an empty board

    candidateTable.scores[0][7][2] = POISON;  // five cells below the stone: rescored
    candidateTable.scores[0][7][1] = POISON;  // six cells below: untouched
    candidateTable.scores[1][13][13] = POISON;
    b.cells[7][7] = 1;
    b.stoneCount = 1;
    UpdateCandidateTable(b);
    EXPECT_EQ(candidateTable.rescoredCells, 8 * 5);
    EXPECT_EQ(candidateTable.scores[0][7][2], QuickCellValue(b, 7, 2, 1));
    EXPECT_EQ(candidateTable.scores[0][7][1], POISON);
    EXPECT_EQ(candidateTable.scores[1][13][13], POISON);

    // Two updates without a change rescore nothing.
    UpdateCandidateTable(b);
    EXPECT_EQ(candidateTable.rescoredCells, 8 * 5);

    // A take-back rescores the cell itself as well.
    b.cells[7][7] = 0;
    b.stoneCount = 0;
    UpdateCandidateTable(b);
    EXPECT_EQ(candidateTable.rescoredCells, 8 * 5 + 41);
    EXPECT_EQ(CandidateScore(1, 7, 7), 0);
    EXPECT_EQ(CandidateScore(1, 7, 2), 0);

    // A stone and its take-back between two updates cost nothing.
    b.cells[3][3] = -1;
    b.cells[3][3] = 0;
    UpdateCandidateTable(b);
    EXPECT_EQ(candidateTable.rescoredCells, 8 * 5 + 41);
}

TEST(CandidateTable, WalkStopsInFrontOfTheOtherColour) {
    // Along +x from (2, 7): empty, +1, empty, -1, empty, empty.
    const RulesScope rules(15, false);
    SearchBoard b = MakeBoard({"", "", "", "", "", "", "", "....X.O.."});
    ClearCandidateTable();
    UpdateCandidateTable(b);
    const int32_t beyond[2][2] = {{CandidateScore(1, 7, 7), CandidateScore(-1, 7, 7)},
                                  {CandidateScore(1, 8, 7), CandidateScore(-1, 8, 7)}};
    for (int32_t x : {3, 5, 7, 8})
        for (int32_t s : {0, 1}) candidateTable.scores[s][x][7] = POISON;

    b.cells[2][7] = 1;
    b.stoneCount = 3;
    UpdateCandidateTable(b);
    for (int32_t x : {3, 5}) {
        EXPECT_EQ(CandidateScore(1, x, 7), QuickCellValue(b, x, 7, 1)) << x;
        EXPECT_EQ(CandidateScore(-1, x, 7), QuickCellValue(b, x, 7, -1)) << x;
    }
    for (int32_t x : {7, 8})
        for (int32_t s : {0, 1}) EXPECT_EQ(candidateTable.scores[s][x][7], POISON) << x;
    // The cells behind the -1 stone were not rescored, and need not be.
    EXPECT_EQ(beyond[0][0], QuickCellValue(b, 7, 7, 1));
    EXPECT_EQ(beyond[0][1], QuickCellValue(b, 7, 7, -1));
    EXPECT_EQ(beyond[1][0], QuickCellValue(b, 8, 7, 1));
    EXPECT_EQ(beyond[1][1], QuickCellValue(b, 8, 7, -1));
}

TEST(CandidateTable, ClearZeroesOnlyTheWindowCorner) {
    candidateTable.scores[0][3][3] = 99;
    candidateTable.scores[1][2][0] = 99;
    candidateTable.remembered[1][1] = 1;
    candidateTable.scores[0][4][4] = 55;  // outside a window of 4
    candidateTable.rescoredCells = 12;
    {
        const RulesScope rules(4, false);
        ClearCandidateTable();
    }
    EXPECT_EQ(candidateTable.scores[0][3][3], 0);
    EXPECT_EQ(candidateTable.scores[1][2][0], 0);
    EXPECT_EQ(candidateTable.remembered[1][1], 0);
    EXPECT_EQ(candidateTable.scores[0][4][4], 55);
    EXPECT_EQ(candidateTable.rescoredCells, 0);
}

TEST(CandidateTable, BandsForFives) {
    // (7, 7) completes five for +1 in two lines; (2, 2) for -1 in one line.
    const RulesScope rules(15, false);
    SearchBoard b = MakeBoard({"", "", "..OOOO", ".......X", ".......X", ".......X", ".......X", "...XXXX"});
    ClearCandidateTable();
    UpdateCandidateTable(b);
    EXPECT_GE(CandidateScore(1, 7, 7), 16000000);
    EXPECT_LE(CandidateScore(1, 7, 7), 33000000);
    EXPECT_GE(CandidateScore(-1, 7, 7), 500000);
    EXPECT_LE(CandidateScore(-1, 7, 7), 638464);
    EXPECT_GE(CandidateScore(-1, 6, 2), 8000000);
    EXPECT_LE(CandidateScore(-1, 6, 2), 9032288);
    EXPECT_GE(CandidateScore(1, 6, 2), 250000);
    EXPECT_LE(CandidateScore(1, 6, 2), 436504);
}
