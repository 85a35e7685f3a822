// VctSearch on constructed positions and on positions from lost games. Every claimed win
// is played out against every defence (CheckClaim); a position that only looks won
// must be answered "no win".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tick.h"
#include "search/clock.h"
#include "threat/three_detectors.h"
#include "threat/vcf.h"
#include "threat/vct.h"
#include "threat_support.h"
#include "vct_checker.h"

namespace {

using threat_test::CheckClaim;
using threat_test::Code;
using threat_test::TextBoard;
using threat_test::ThreatTest;

// Rows shorter than n are filled with empty cells, missing rows too.
board::SearchBoard Board(std::vector<std::string> rows, int32_t n) {
    rows.resize(n);
    for (std::string& row : rows) row.resize(n, '.');
    return TextBoard(rows);
}

void Play(board::SearchBoard& b, const std::string& move) {
    int32_t x = -1, y = -1;
    ASSERT_EQ(std::sscanf(move.c_str(), "%d,%d", &x, &y), 2) << move;
    ASSERT_EQ(b.cells[x][y], 0) << move;
    b.cells[x][y] = board::SideToMove(b);
    ++b.stoneCount;
}

// "SIZE RULE x,y x,y ...": the first mover's stones are +1. Sets the rules.
board::SearchBoard GameBoard(const std::string& text) {
    std::istringstream in(text);
    int32_t n = 0;
    std::string rule, move;
    in >> n >> rule;
    board::boardRules.windowSize = n;
    board::boardRules.exactFive = rule == "exact" ? 1 : 0;
    board::SearchBoard b{};
    while (in >> move) Play(b, move);
    return b;
}

std::string CellText(int32_t code) {
    const int32_t n = board::boardRules.windowSize;
    return std::to_string(code % n) + "," + std::to_string(code / n);
}

class VctTest : public ThreatTest {
protected:
    threat::VctSearch search{16};
    threat::VctLimits limits;

    // The search finds a win for side and the win holds against every defence.
    void ExpectRealWin(board::SearchBoard& b, int32_t side, int64_t positions = 200000) {
        const threat::VctResult r = search.Find(b, side, limits);
        ASSERT_TRUE(r.Won()) << threat_test::BoardText(b, board::boardRules.windowSize);
        const threat_test::ClaimCheck check = CheckClaim(b, side, r.move, search, limits, positions);
        EXPECT_TRUE(check.held) << "claim " << CellText(r.move) << ": " << check.failure;
        EXPECT_TRUE(check.complete) << "claim " << CellText(r.move) << " not played out in " << positions;
    }
    // No win within maxDepth threats, the search run to the end.
    void ExpectNoWin(board::SearchBoard& b, int32_t side, int32_t maxDepth) {
        threat::VctLimits shallow = limits;
        shallow.maxDepth = maxDepth;
        const threat::VctResult r = search.Find(b, side, shallow);
        EXPECT_FALSE(r.Won()) << "claimed " << CellText(r.move) << "\n" << threat_test::BoardText(b, board::boardRules.windowSize);
        EXPECT_FALSE(r.stopped);
    }
};

// X at (5, 5) makes two open threes; X has no four anywhere.
const std::vector<std::string> THREE_THREE = {
    "O.........O", "", "", ".....X", ".....X", "...XX", "", "", "", "", "O.........O",
};

TEST_F(VctTest, ThreeThreeUnderBothRules) {
    for (const bool exactFive : {false, true}) {
        SCOPED_TRACE(exactFive ? "exact" : "free");
        board::SearchBoard b = Board(THREE_THREE, 11);
        SetRules(11, exactFive);
        EXPECT_GE(threat::FindVcfFor(b, 1, 8), 121);  // no win by fours alone
        ExpectRealWin(b, 1);
        ExpectNoWin(b, -1, 12);
    }
}

TEST_F(VctTest, WinThatAnswersCounterFours) {
    // O's closed three on row 9 gives it two fours; neither touches X's threes, and the
    // win blocks them and goes on.
    std::vector<std::string> rows = THREE_THREE;
    rows[9] = ".....XOOO";
    board::SearchBoard b = Board(rows, 11);
    threat::DirectionBoard dir;
    threat::BuildDirectionBoard(dir, b);
    EXPECT_NE(threat::FourMadeIfPlaced(dir, 9, 9, -1), 0);
    ExpectRealWin(b, 1);
}

// The next positions look won by one threat: a search that let the defender answer
// only at the threes' defence set, counted a three with no room as a three, or judged
// fives by the free rule would claim a win of depth 1. They are not; X wins only by
// longer lines, which are played out against every defence.

TEST_F(VctTest, CounterFourOnADefenceCellBreaksTheThreeThree) {
    // O's four at (2, 5) takes an end of X's row three and forces X to block at (2, 4).
    std::vector<std::string> rows = THREE_THREE;
    rows[6] = "..O";
    rows[7] = "..O";
    rows[8] = "..O";
    rows[9] = "..X";
    board::SearchBoard b = Board(rows, 11);
    ExpectNoWin(b, 1, 1);
    ExpectRealWin(b, 1);
}

TEST_F(VctTest, FalseThreeIsNoDoubleThreat) {
    // X at (5, 5) makes the column three and, on row 5, O.XXX.O: three stones with no
    // room for an open four.
    const std::vector<std::string> rows = {
        "O.........O", "", "", ".....X", ".....X", ".O.XX..O", "", "", "", "", "O.........O",
    };
    board::SearchBoard b = Board(rows, 11);
    threat::DirectionBoard dir;
    threat::BuildDirectionBoard(dir, b);
    EXPECT_EQ(threat::ThreatsIfPlaced(dir, 5, 5, 1).shape, threat::ThreatShape::THREE);
    ExpectNoWin(b, 1, 1);
    ExpectRealWin(b, 1);
}

TEST_F(VctTest, ExactFiveSpoilsTheFourThree) {
    // X at (4, 5) makes XXX.XX on row 5 and a column three. Under the free rule the row is
    // a four (its gap makes six, which wins): a four-three. Under exact five it is no four,
    // and the O stones on column 3 leave X nothing else close.
    const std::vector<std::string> rows = {
        "O.........O", "", "", "", "...O", "XXX..X", "...OX", "...OX", "", "", "O.........O",
    };
    board::SearchBoard b = Board(rows, 11);
    SetRules(11, false);
    ExpectRealWin(b, 1);
    SetRules(11, true);
    threat::DirectionBoard dir;
    threat::BuildDirectionBoard(dir, b);
    EXPECT_EQ(threat::ThreatsIfPlaced(dir, 4, 5, 1).shape, threat::ThreatShape::THREE);
    ExpectNoWin(b, 1, 4);
}

TEST_F(VctTest, BoardUnchangedAndBudgetsHonoured) {
    board::SearchBoard b = Board(THREE_THREE, 11);
    const board::SearchBoard before = b;
    limits.nodeBudget = 1;  // the win needs two nodes: the three-three and its answers
    const threat::VctResult r = search.Find(b, 1, limits);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.Won());
    EXPECT_LE(r.nodes, 1);
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);

    // The stop check and the clock end a search the same way, and a stopped search
    // leaves nothing behind that a later one would trust.
    limits.nodeBudget = 1000000;
    limits.stop = [] { return true; };
    threat::VctSearch fresh(12);
    EXPECT_TRUE(fresh.Find(b, 1, limits).stopped);
    limits.stop = nullptr;
    EXPECT_TRUE(fresh.Find(b, 1, limits).Won());
    search::searchClock.deadlineTick = platform::GetTickCount() - 1;
    threat::VctSearch late(12);
    const threat::VctResult timed = late.Find(b, 1, limits);
    EXPECT_TRUE(timed.stopped);
    EXPECT_FALSE(timed.Won());
}

TEST_F(VctTest, RefutationsOfAThreeThreeThreat) {
    // O to move; X threatens the three-three at (5, 5). Its proof holds the move itself
    // and the threes' defence cells; O's own four (row 9) is there as well.
    std::vector<std::string> rows = THREE_THREE;
    rows[9] = "..........O";
    rows[8] = ".........OO";  // O's diagonal two and more: some threes of its own
    board::SearchBoard b = Board(rows, 11);
    const threat::Refutations r = search.RefutationsOf(b, 1, limits);
    ASSERT_TRUE(r.threat.Won());
    EXPECT_TRUE(r.complete);
    const auto has = [&r](int32_t x, int32_t y) {
        return std::find(r.cells.begin(), r.cells.end(), Code(x, y)) != r.cells.end();
    };
    EXPECT_TRUE(has(5, 5));
    EXPECT_TRUE(has(2, 5) && has(6, 5) && has(5, 2) && has(5, 6));
    // Here every refutation is in the set: a stone anywhere else leaves the threat standing.
    for (int32_t code = 0; code < 121; ++code) {
        if (b.cells[code % 11][code / 11] != 0 || has(code % 11, code / 11)) continue;
        b.cells[code % 11][code / 11] = -1;
        ++b.stoneCount;
        EXPECT_TRUE(search.Find(b, 1, limits).Won()) << CellText(code);
        b.cells[code % 11][code / 11] = 0;
        --b.stoneCount;
    }
}

// ---- Positions from lost games (15 x 15, free rule).

const char* const GAME_1 =
    "15 free 8,7 8,5 7,6 6,5 9,7 7,4 5,6 9,6 6,3 10,7 11,8 10,4 10,5 8,3 8,4 9,3 9,2 11,5 12,6 8,2 7,1 "
    "13,4 11,3 5,5 7,5 6,4 7,3 4,4 8,6";
const char* const GAME_2 =
    "15 free 6,9 5,6 5,7 6,8 5,9 4,9 4,8 3,7 5,10 5,11 7,8 8,7 3,9 2,10 4,11 3,12 8,10 7,10 6,6 7,5 8,9 "
    "9,9 9,11 8,12 11,12 10,11 11,10 11,13 10,10 13,10 11,9 11,8 10,9 12,10 12,8 13,7 13,12 12,11 13,9 "
    "6,5 12,12 10,12 12,9 14,9";
const char* const GAME_3 =
    "15 free 6,9 5,8 7,6 8,7 7,7 7,5 6,8 6,10 7,9 8,9 8,6 9,5 5,7 4,6 3,9 5,9 7,8 7,10 6,6 9,6 8,10 "
    "9,11 3,10 6,5 5,5 8,8 3,7 3,8 4,7 6,7 4,8 2,10 1,7 2,7 2,6 4,4 4,10 2,8 1,6 1,5 4,11 4,9 6,11 3,12 "
    "5,11 7,11 5,12 6,13 8,12 6,12 1,8 2,9 2,11 3,11";

class LostGames : public VctTest {
protected:
    void SetUp() override {
        VctTest::SetUp();
        limits.maxDepth = 12;
        limits.nodeBudget = 150000;  // the wins below need 75000 at most
    }
    // The position after `moves` more moves.
    board::SearchBoard After(const char* game, std::initializer_list<const char*> moves) {
        board::SearchBoard b = GameBoard(game);
        for (const char* move : moves) Play(b, move);
        return b;
    }
};

TEST_F(LostGames, FirstGameBlacksThreatAndItsAnswers) {
    // White to move; black threatens a win (by fours, starting 6,6, past FindVcf's reach).
    board::SearchBoard b = After(GAME_1, {});
    EXPECT_EQ(board::SideToMove(b), -1);
    EXPECT_TRUE(search.Find(b, 1, limits).Won());
    const threat::Refutations r = search.RefutationsOf(b, 1, limits);
    EXPECT_NE(std::find(r.cells.begin(), r.cells.end(), Code(6, 6)), r.cells.end());
    // The game's 3,3 loses: black wins, and the win holds against every defence.
    b = After(GAME_1, {"3,3"});
    ExpectRealWin(b, 1);
    // 6,6 takes the threat's first cell: no win is found for black.
    b = After(GAME_1, {"6,6"});
    EXPECT_FALSE(search.Find(b, 1, limits).Won());
    // 7,7 and 8,8 stop the fours but not black's threes: black wins after them too.
    for (const char* answer : {"7,7", "8,8"}) {
        SCOPED_TRACE(answer);
        b = After(GAME_1, {answer});
        ExpectRealWin(b, 1);
    }
}

TEST_F(LostGames, SecondGameWhiteWinsAfter76AndAfterEachAnswer) {
    board::SearchBoard b = After(GAME_2, {"7,6"});
    ExpectRealWin(b, -1);
    // The four answers thought to hold (10,6, 10,7, 10,8 and 11,7) lose to white's threes
    // as well: each win is played out against every defence.
    for (const char* answer : {"10,6", "10,7", "10,8", "11,7"}) {
        SCOPED_TRACE(answer);
        b = After(GAME_2, {answer});
        ExpectRealWin(b, -1);
    }
}

TEST_F(LostGames, ThirdGameNineFourHolds) {
    board::SearchBoard b = After(GAME_3, {"9,4"});
    EXPECT_FALSE(search.Find(b, -1, limits).Won());
}

#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
TEST_F(LostGames, ThirdGameLongWinAfter105) {
    // A long line of threes and fours (about a million nodes, and some 85000 positions to
    // play it out), so optimised builds only.
    limits.maxDepth = 12;
    limits.nodeBudget = 3000000;
    threat::VctSearch big(20);
    board::SearchBoard b = After(GAME_3, {"10,5"});
    const auto start = std::chrono::steady_clock::now();
    const threat::VctResult r = big.Find(b, -1, limits);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("VctSearch after 10,5: move %s, iteration %d, %lld nodes, %.0f nodes/s\n", CellText(r.move).c_str(),
                r.depth, static_cast<long long>(r.nodes), r.nodes / seconds);
    ASSERT_TRUE(r.Won());
    EXPECT_GE(r.depth, 8);
    const threat_test::ClaimCheck check = CheckClaim(b, -1, r.move, big, limits, 300000);
    EXPECT_TRUE(check.held) << check.failure;
    EXPECT_TRUE(check.complete);
    std::printf("played out against every defence: %lld positions\n", static_cast<long long>(check.positions));
}
#endif

}  // namespace
