// The audit of lost games: where the winner's proven win first shows after a loser's move,
// and whether another move of the loser would have held, on small hand-made games; and the
// record lines it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game_audit.h"

namespace vct_audit {
namespace {

constexpr int64_t NODES = 20000;

tools::Position Game(const std::string& text) {
    const tools::PositionFile parsed = tools::ParsePositions(text);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.positions.size(), 1u);
    return parsed.positions.empty() ? tools::Position{} : parsed.positions[0];
}

constexpr int32_t Code(int32_t x, int32_t y) { return x + 20 * y; }

// Small boards on which every line but row 2 already holds stones of both sides, so that
// the search's answers are the games' true values (checked by a full search of every
// position below), whatever its node limit.
//
// White's open three 1,2 2,2 3,2 when black is to move with 22 stones:
//   .B..W.
//   B.B.WB
//   .WWW..
//   W.WBW.
//   BBW.BW
//   .BW.BB
// Black's 0,0 (the 23rd stone) ignores it, white's 4,2 makes an open four, black's 0,2
// blocks one end and white's 5,2 makes five. Only 0,2, 4,2 and 5,2 would have held.
const char* const IGNORED_THREE =
    "6 free 0,1 0,3 0,4 2,3 1,0 2,4 1,4 2,5 1,5 4,0 2,1 4,1 3,3 4,3 4,4 5,4 4,5 1,2 5,1 2,2 5,5 3,2 "
    "0,0 4,2 0,2 5,2";
// The colours swapped: black's three when white is to move with 23 stones; white's 5,5
// ignores it.
//   BBW.WB
//   BB.W.B
//   .BBB..
//   WWWWB.
//   ..BWWW
//   ..W.B.
const char* const IGNORED_THREE_OF_THE_FIRST =
    "6 free 0,0 0,3 0,1 1,3 1,0 2,0 1,1 2,3 2,4 2,5 4,3 3,1 4,5 3,3 5,0 3,4 5,1 4,0 1,2 4,4 2,2 5,4 3,2 "
    "5,5 4,2 0,2 5,2";
// White's 0,2 1,2 _ 3,2 4,2 5,2 when black is to move with 24 stones; black's 3,1 ignores it.
// Under the free rule 2,2 makes six in a row, a win, and only 2,2 holds; under exact five
// white has no five left anywhere.
//   .BWBB.
//   BWB...
//   WW.WWW
//   .WBB..
//   WB..WB
//   B.WBBW
const char* const SIX_IN_A_ROW =
    "%s 0,1 0,4 0,5 1,1 1,0 1,3 1,4 2,0 2,1 2,5 2,3 4,4 3,0 5,5 3,3 0,2 3,5 1,2 4,0 3,2 4,5 4,2 5,4 5,2 "
    "3,1 2,2";

// White has two open threes (7,7 8,7 9,7 and 11,3 11,4 11,5) when black is to move with 12
// stones; black's only fours (3,0 and 4,0 beside 0,0 1,0 2,0) are blocked at once, and
// then it cannot stop both threes.
const char* const TWO_THREES =
    "15 free 0,0 7,7 1,0 8,7 0,14 11,3 14,14 11,4 7,14 9,7 2,0 11,5 5,14 10,7 6,7 11,7";

std::string WithRule(const char* pattern, const char* rule) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, rule);
    return text;
}

TEST(WinAuditor, FindsTheFirstProvenWinAndWhetherItCouldBeStopped) {
    const struct {
        std::string game;
        bool loserMovedFirst;
        int32_t from;
        int32_t firstWinSeen;
        bool preventable;
        std::vector<int32_t> holdingMoves;  // one of these, when preventable
    } cases[] = {
        // The ignored open three: the position before white's third stone of it proves
        // nothing, the one after black's 0,0 is won, and any of the three cells holds.
        {IGNORED_THREE, true, 21, 23, true, {Code(0, 2), Code(4, 2), Code(5, 2)}},
        // From the 24th stone on, the first position seen is after the block of one end of
        // the open four: nothing holds.
        {IGNORED_THREE, true, 24, 25, false, {}},
        // The position after the game's last move is not audited: here black's 0,0.
        {"6 free 0,1 0,3 0,4 2,3 1,0 2,4 1,4 2,5 1,5 4,0 2,1 4,1 3,3 4,3 4,4 5,4 4,5 1,2 5,1 2,2 5,5 3,2 0,0", true,
         21, -1, false, {}},
        // The loser moved second.
        {IGNORED_THREE_OF_THE_FIRST, false, 22, 24, true, {Code(0, 2), Code(4, 2), Code(5, 2)}},
        {WithRule(SIX_IN_A_ROW, "6 free"), true, 25, 25, true, {Code(2, 2)}},
        {WithRule(SIX_IN_A_ROW, "6 exact"), true, 25, -1, false, {}},
        // Black's 14,14 lets white's open four through where 4,0 made five for black.
        {"15 free 0,0 7,7 1,0 8,7 2,0 9,7 3,0 10,7 14,14 11,7", true, 9, 9, true, {Code(4, 0)}},
        // The fours only delay the loss: after each block the two threes still win.
        {TWO_THREES, true, 13, 13, false, {}},
    };
    WinAuditor auditor(NODES);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game + " from " + std::to_string(c.from));
        const GameAudit audit = auditor.Audit(Game(c.game), c.loserMovedFirst, c.from);
        EXPECT_EQ(audit.firstWinSeen, c.firstWinSeen);
        EXPECT_EQ(audit.preventable, c.preventable);
        if (c.preventable) {
            EXPECT_NE(std::find(c.holdingMoves.begin(), c.holdingMoves.end(), audit.holdingMove), c.holdingMoves.end())
                << "holding move " << audit.holdingMove;
        } else {
            EXPECT_EQ(audit.holdingMove, -1);
        }
    }
}

// The search answers a forced block without searching; the verdict plays it and asks the
// other side, so a four that delays a lost position does not make it look held.
TEST(WinAuditor, FollowsForcedMoves) {
    WinAuditor auditor(NODES);
    const tools::Position game = Game(TWO_THREES);
    // Black to move with 12 stones: lost whatever it plays.
    EXPECT_EQ(auditor.VerdictAfter(game, 12), -1);
    // After black's four 3,0 white must block, and then the threes win.
    tools::Position four = game;
    four.moves.resize(12);
    four.moves.push_back(Code(3, 0));
    EXPECT_EQ(auditor.VerdictAfter(four, 13), 1);
    // Neither side can win before white's third stone of the open three.
    EXPECT_EQ(auditor.VerdictAfter(Game(IGNORED_THREE), 21), 0);
}

TEST(RecordLine, LostGamesOfTheAuditedEngine) {
    const std::string moves = "15 free 7,7 8,8 9,9 ";
    const struct {
        std::string line;
        int32_t engine;
        RecordLine::Kind kind;
        bool loserMovedFirst;
    } cases[] = {
        {moves + "# game 3 run=R1 first=engine1 winner=engine2 reason=five moves=3", 1, RecordLine::LOST, true},
        {moves + "# game 4 run=R1 first=engine2 winner=engine2 reason=five moves=3", 1, RecordLine::LOST, false},
        {moves + "# game 4 run=R1 first=engine2 winner=engine1 reason=time moves=3", 2, RecordLine::LOST, true},
        {moves + "# game 5 run=R1 first=engine1 winner=engine1 reason=five moves=3", 1, RecordLine::SKIPPED, false},
        {moves + "# game 6 run=R1 first=engine2 winner=none reason=full moves=3", 2, RecordLine::SKIPPED, false},
        {"# a comment line", 1, RecordLine::SKIPPED, false},
        {"15 free 7,7 8,8", 1, RecordLine::SKIPPED, false},
        {"15 free 7,7 99,8 # game 7 run=R1 first=engine1 winner=engine2 reason=five moves=2", 1,
         RecordLine::MALFORMED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const RecordLine read = ReadRecordLine(c.line, c.engine);
        ASSERT_EQ(read.kind, c.kind);
        if (c.kind == RecordLine::MALFORMED) {
            EXPECT_NE(read.error, "");
        }
        if (c.kind != RecordLine::LOST) continue;
        EXPECT_EQ(read.loserMovedFirst, c.loserMovedFirst);
        EXPECT_EQ(read.run, "R1");
        EXPECT_EQ(read.game.size, 15);
        EXPECT_EQ(read.game.moves, (std::vector<int32_t>{Code(7, 7), Code(8, 8), Code(9, 9)}));
    }
    EXPECT_EQ(ReadRecordLine(moves + "# game 12 run=R2 first=engine1 winner=engine2", 1).number, 12);
}

}  // namespace
}  // namespace vct_audit
