// The plus search on fixed positions: the transposition table is sound and pays, and
// fives and wins by fours are played at once.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "common/random_position.h"
#include "plus/search.h"

namespace {

constexpr int32_t N = 15;

void Prepare(board::SearchBoard& b, int32_t n = N) {
    board::boardRules = {n, 0};
    board::ClearPatternCache();
    board::ClearCandidateTable();
    (void)b;
}

// A board from rows of text, row y = line y: 'X' first player, 'O' second, '.' empty.
board::SearchBoard FromRows(const std::vector<std::string>& rows) {
    board::SearchBoard b{};
    for (int32_t y = 0; y < int32_t(rows.size()); ++y)
        for (int32_t x = 0; x < int32_t(rows[y].size()); ++x) {
            const char c = rows[y][x];
            if (c == 'X' || c == 'O') {
                b.cells[x][y] = c == 'X' ? 1 : -1;
                ++b.stoneCount;
            }
        }
    return b;
}

std::unique_ptr<plus::Search> MakeSearch() {
    auto search = std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
    search->Table().Resize(1 << 22);
    return search;
}

// On random positions at a fixed depth, trusting only entries of exactly the depth
// asked, the table changes no value; over the positions it saves nodes, and its entries
// end nodes. The searches with the table deepen 1..DEPTH on one table, as play does.
TEST(PlusSearch, TableIsSoundAndUsed) {
    constexpr int32_t DEPTH = 5;
    std::mt19937 random(2024);
    const test_support::RandomSquare shape{5, 5, 4, 14, 6};
    int64_t nodesWith = 0, nodesWithout = 0, cutoffs = 0;
    for (int32_t i = 0; i < 12; ++i) {
        board::SearchBoard b = test_support::RandomStonesInSquare(random, N, shape);
        const board::SearchBoard original = b;
        SCOPED_TRACE(testing::Message() << "position " << i << ", " << b.stoneCount << " stones");

        plus::SearchLimits plain;
        plain.useTable = false;
        auto without = MakeSearch();
        Prepare(b);
        const plus::SearchResult a = without->SearchToDepth(b, N, false, DEPTH, plain);

        plus::SearchLimits exact;
        exact.exactDepthOnly = true;
        auto with = MakeSearch();
        Prepare(b);
        plus::SearchResult r{};
        for (int32_t d = 1; d <= DEPTH; ++d) r = with->SearchToDepth(b, N, false, d, exact);

        EXPECT_EQ(r.score, a.score);
        nodesWithout += a.nodes;
        nodesWith += r.nodes;
        cutoffs += r.tableCutoffs;
        EXPECT_EQ(std::memcmp(&b, &original, sizeof b), 0) << "the board is as it was";
    }
    EXPECT_LT(nodesWith, nodesWithout);
    EXPECT_GT(cutoffs, 0);
}

struct WinCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t x, y;  // the winning move
};

// A five, and wins by continuous fours, are found before any deepening.
TEST(PlusSearch, WinsArePlayedAtOnce) {
    const std::vector<WinCase> cases = {
        // X to move completes five in a row.
        {"five", {"...............", ".XXXX.........", "..OOO..........", "...........O..."}, 0, 1},
        // A double four at (8,5): row 5 toward (9,5), column 8 toward (8,4).
        {"double four",
         {"", "", "", "", "", "....OXXX.......", "........X......", "........X......", "........X......",
          "........O......", ".O..O.O........", "", "O.............."},
         8, 5},
        // O to move: its own four beats blocking X's.
        {"own five first", {".XXXX..........", "..OOOO.........", "X.............."}, 1, 1},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        board::SearchBoard b = FromRows(c.rows);
        auto search = MakeSearch();
        Prepare(b);
        search->Time().StartUnlimited();
        plus::SearchLimits limits;
        limits.maxNodes = 100000;  // a miss fails instead of searching on
        const plus::SearchResult r = search->Think(b, N, false, limits);
        EXPECT_EQ(r.outcome, plus::SearchOutcome::WIN);
        EXPECT_EQ(r.move, c.x + 20 * c.y);
        EXPECT_EQ(r.depth, 0);
    }
}

// A node limit stops the deepening and, with no deadline, repeats exactly.
TEST(PlusSearch, NodeLimitIsDeterministic) {
    board::SearchBoard b = FromRows({"", "", "", "", "", "", ".......X.......", "......OX.......",
                                     ".......O.......", "........X......"});
    plus::SearchLimits limits;
    limits.maxNodes = 20000;
    plus::SearchResult first{}, second{};
    for (plus::SearchResult* r : {&first, &second}) {
        auto search = MakeSearch();
        Prepare(b);
        search->Time().StartUnlimited();
        *r = search->Think(b, N, false, limits);
    }
    EXPECT_EQ(first.outcome, plus::SearchOutcome::SEARCH);
    EXPECT_GE(first.nodes, limits.maxNodes);
    EXPECT_LT(first.nodes, limits.maxNodes + 1000);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.move, second.move);
    EXPECT_GT(first.depth, 2);
}

}  // namespace
