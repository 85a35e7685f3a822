// Korvessa Plus's threes at the root: a win by threes is played at once, the
// opponent's is refuted, both only with the threes search on, and the node limit counts
// the threes search's nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "platform/tick.h"
#include "plus/search.h"
#include "plus/threat_guard.h"
#include "search/clock.h"
#include "threat/vct.h"

namespace {

constexpr int32_t N = 15;

board::SearchBoard FromRows(const std::vector<std::string>& rows) {
    board::SearchBoard b{};
    for (int32_t y = 0; y < int32_t(rows.size()); ++y)
        for (int32_t x = 0; x < int32_t(rows[y].size()); ++x)
            if (rows[y][x] == 'X' || rows[y][x] == 'O') {
                b.cells[x][y] = rows[y][x] == 'X' ? 1 : -1;
                ++b.stoneCount;
            }
    return b;
}

// "x,y x,y ...", the first mover's stones +1.
board::SearchBoard FromMoves(const std::string& moves) {
    board::SearchBoard b{};
    std::istringstream in(moves);
    std::string move;
    while (in >> move) {
        int32_t x = 0, y = 0;
        std::sscanf(move.c_str(), "%d,%d", &x, &y);
        b.cells[x][y] = board::SideToMove(b);
        ++b.stoneCount;
    }
    return b;
}

void Prepare() {
    board::boardRules = {N, 0};
    board::ClearPatternCache();
    board::ClearCandidateTable();
}

plus::SearchResult Think(board::SearchBoard& b, bool threes, int64_t maxNodes) {
    auto search = std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
    search->Table().Resize(1 << 22);
    Prepare();
    search->Time().StartUnlimited();
    plus::SearchLimits limits;
    limits.maxNodes = maxNodes;
    limits.threes = threes;
    return search->Think(b, N, false, limits);
}

// X to move: (5,5) makes two open threes, and X has no four anywhere.
const std::vector<std::string> THREE_THREE = {
    "O.........O", "", "", ".....X", ".....X", "...XX", "", "", "", "", "O.........O",
};

// A lost game's position, white to move: black threatens a win by fours of 17 plies
// from 6,6, too long for FindVcf; the game's 3,3 lost to it.
const char* const BLACK_THREATENS =
    "8,7 8,5 7,6 6,5 9,7 7,4 5,6 9,6 6,3 10,7 11,8 10,4 10,5 8,3 8,4 9,3 9,2 11,5 12,6 8,2 7,1 13,4 11,3 5,5 7,5 "
    "6,4 7,3 4,4 8,6";

TEST(ThreatGuard, ThreeThreeIsPlayedOnlyWithTheThreesSearch) {
    for (const bool threes : {true, false}) {
        SCOPED_TRACE(threes ? "threes on" : "threes off");
        board::SearchBoard b = FromRows(THREE_THREE);
        const plus::SearchResult r = Think(b, threes, 100000);
        if (threes) {
            EXPECT_EQ(r.outcome, plus::SearchOutcome::WIN);
            EXPECT_EQ(r.move, 5 + 20 * 5);
            EXPECT_EQ(r.depth, 1);  // the threes run after the first iteration
        } else {
            EXPECT_EQ(r.outcome, plus::SearchOutcome::SEARCH);
        }
    }
}

plus::GuardLimits NoClock() {
    plus::GuardLimits g;
    g.deadlineTick = g.phaseTick = platform::GetTickCount() + 0x3fffffff;
    g.attackNodes = 20000;
    g.checkNodes = 4000;
    return g;
}

bool Has(const std::vector<int32_t>& moves, int32_t x, int32_t y) {
    return std::find(moves.begin(), moves.end(), x + 20 * y) != moves.end();
}

// Against the opponent's win the guard leaves only moves after which VctSearch finds
// none: the losing move of the game is not among them, the threat's first cell is.
// When no cell holds (X's two twos win with the move, wherever O plays) every cell of
// the refutation set stays, for the main search to choose from.
TEST(ThreatGuard, OpponentsWinLeavesOnlyItsRefutations) {
    struct Case {
        const char* name;
        board::SearchBoard board;
        bool refuted;
        int32_t keepX, keepY;  // a move left in
        int32_t dropX, dropY;  // a move left out
    };
    std::vector<std::string> threeThree = THREE_THREE;
    threeThree.resize(13);
    threeThree[12] = "..............O";  // O to move
    const Case cases[] = {
        {"long fours", FromMoves(BLACK_THREATENS), true, 6, 6, 3, 3},
        {"lost anyway", FromRows(threeThree), false, 5, 5, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board::SearchBoard b = c.board;
        Prepare();
        board::UpdateCandidateTable(b);
        const int32_t side = board::SideToMove(b);
        ASSERT_EQ(side, -1);
        plus::ThreatGuard guard(16);
        // The move left out is among the further moves tested, as the first
        // iteration's best are in play.
        const plus::RootThreats t = guard.AtRoot(b, N, side, NoClock(), {c.dropX + 20 * c.dropY});
        EXPECT_EQ(t.win, -1);
        EXPECT_TRUE(t.threatened);
        EXPECT_EQ(t.refuted, c.refuted);
        EXPECT_FALSE(t.stopped);
        EXPECT_TRUE(Has(t.moves, c.keepX, c.keepY));
        EXPECT_FALSE(Has(t.moves, c.dropX, c.dropY));
        // Each move left in leaves the opponent no win at the guard's budget.
        threat::VctSearch judge(16);
        threat::VctLimits check;
        check.nodeBudget = 4000;
        for (const int32_t code : t.moves) {
            const int32_t x = code % 20, y = code / 20;
            ASSERT_TRUE(x < N && y < N && b.cells[x][y] == 0) << code;
            if (!c.refuted) continue;
            b.cells[x][y] = side;
            ++b.stoneCount;
            search::searchClock.deadlineTick = platform::GetTickCount() + 0x3fffffff;
            search::searchClock.pollLimit = 0;
            search::searchClock.timedOut = false;
            EXPECT_FALSE(judge.Find(b, -side, check).Won()) << x << "," << y;
            b.cells[x][y] = 0;
            --b.stoneCount;
        }
    }
}

// Under a node limit with no deadline the threes search's nodes are counted and the
// search repeats exactly, in a position where its root checks run long.
TEST(ThreatGuard, NodeLimitCountsTheThreesSearch) {
    for (const int64_t limit : {2000, 30000}) {
        SCOPED_TRACE(limit);
        plus::SearchResult first{}, second{};
        for (plus::SearchResult* r : {&first, &second}) {
            board::SearchBoard b = FromMoves(BLACK_THREATENS);
            *r = Think(b, true, limit);
        }
        EXPECT_EQ(first.move, second.move);
        EXPECT_EQ(first.nodes, second.nodes);
        EXPECT_GE(first.nodes, limit);
        EXPECT_LT(first.nodes, limit + 1000);
    }
}

}  // namespace
