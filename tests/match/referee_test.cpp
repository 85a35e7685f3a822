/*
 * Checks the referee's play on positions with known results, then against an independent scan of
 * the whole board, and also covers move-line parsing and board printing. Positions arrive by two
 * routes: BoardFrom writes a picture straight into the cells, while PlaySequence plays from an
 * empty board and so exercises turn order and stone counts too. Whose turn it is follows from the
 * parity of the stone count, so tests that need the mover read it before PlayStone raises that
 * count. Boards played from empty must go through ResetBoard first, which sets their size and
 * rule.
 */
#include "match/referee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace match {
namespace {

// Builds a square board from rows of text: 'X' the stones of the player to move, 'O'
// the opponent's, '.' empty. The stone count sets whose move it is, so 'X' becomes
// FIRST or SECOND as that count's parity requires.
RefereeBoard BoardFrom(const std::vector<std::string>& rows, bool exactFive) {
    RefereeBoard board;
    const auto size = static_cast<int32_t>(rows.size());
    ResetBoard(board, size, exactFive ? Rule::EXACT : Rule::FREE);
    for (const auto& row : rows)
        for (const char c : row) board.stoneCount += c != '.';
    // The count must be complete by now, because its parity decides which colour 'X' stands for in
    // the cells filled below. With 8 stones the mover is FIRST; with the 7 of "the opponent's five
    // does not count" it is SECOND.
    const int8_t mover = SideToMove(board);
    const int8_t other = mover == FIRST ? SECOND : FIRST;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // The size is the number of rows, so a row must be at least that long or this reads
            // past its text.
            const char c = rows[y][x];
            board.cells[x + CODE_STRIDE * y] = c == 'X' ? mover : c == 'O' ? other : int8_t{EMPTY};
        }
    return board;
}

// One position and one move, with the results expected under the free and the exact-five rule. The
// letters in rows are relative to the mover, as BoardFrom reads them.
struct FiveCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t x, y;  // the move of the player to move
    PlayResult free, exact;
};

// In "overline of six" the mover holds 0..2 and 4..5 of row 0, so a stone at 3 makes six: a win
// under the free rule, play on under the exact one. In "overline one way, five the other" the same
// stone also completes rows 0..4 of column 3, and that exact five wins although the row is too
// long. "a line does not run on into the next row" ends with three stones closing row 0 and three
// opening row 1, which would pass for six if the rows were joined.
const FiveCase FIVE_CASES[] = {
    {"row", {"XXXX.....", ".........", "OOOO.....", ".........", ".........", ".........", ".........",
             ".........", "........."}, 4, 0, PLAY_FIVE, PLAY_FIVE},
    {"column at the right edge", {"........X", "........X", "........X", "........X", ".........",
                                  "OOOO.....", ".........", ".........", "........."}, 8, 4, PLAY_FIVE, PLAY_FIVE},
    {"diagonal filled in the middle", {"X........", ".X.......", ".........", "...X.....", "....X....",
                                       "OOOO.....", ".........", ".........", "........."}, 2, 2, PLAY_FIVE, PLAY_FIVE},
    {"anti-diagonal into the corner", {"OOOO.....", ".........", ".........", ".........", ".........",
                                       "...X.....", "..X......", ".X.......", "X........"}, 4, 4, PLAY_FIVE, PLAY_FIVE},
    {"four is not five", {"XXX......", ".........", "OOO......", ".........", ".........", ".........",
                          ".........", ".........", "........."}, 3, 0, PLAY_ON, PLAY_ON},
    {"opponent stone breaks the line", {"XXOX.....", ".........", "OO.OO....", ".........", ".........",
                                        ".........", ".........", ".........", "........."}, 4, 0, PLAY_ON, PLAY_ON},
    {"the opponent's five does not count", {"OOOO.....", ".........", "XXX......", ".........",
                                            ".........", ".........", ".........", ".........", "........."},
     4, 0, PLAY_ON, PLAY_ON},
    {"overline of six", {"XXX.XX...", ".........", "OOO.OO...", ".........", ".........", ".........",
                         ".........", ".........", "........."}, 3, 0, PLAY_FIVE, PLAY_ON},
    {"overline of nine across the board", {"XXXX.XXXX", ".........", "OOOO.OOOO", ".........", ".........",
                                            ".........", ".........", ".........", "........."},
     4, 0, PLAY_FIVE, PLAY_ON},
    {"exact five beside an opponent stone", {"OXXXX....", ".........", ".OOO.....", ".........", ".........",
                                             ".........", ".........", ".........", "........."},
     5, 0, PLAY_FIVE, PLAY_FIVE},
    {"overline one way, five the other", {"XXX.XX...", "...X.....", "...X.....", "...X.....", "...X.....",
                                          "OOO.OO...", "OOO.OO...", "O........", "........."},
     3, 0, PLAY_FIVE, PLAY_FIVE},
    {"a line does not run on into the next row", {".......XX", "XXX......", "O.O.O.O..", ".........",
                                                   ".........", ".........", ".........", ".........",
                                                   "........."}, 6, 0, PLAY_ON, PLAY_ON},
    {"five on the smallest board", {"XXXX.", "OOOO.", ".....", ".....", "....."}, 4, 0, PLAY_FIVE, PLAY_FIVE},
};

TEST(PlayStone, FiveUnderBothRules) {
    for (const FiveCase& t : FIVE_CASES) {
        SCOPED_TRACE(t.name);
        for (const bool exactFive : {false, true}) {
            SCOPED_TRACE(exactFive ? "exact" : "free");
            // PlayStone changes the board, so the position is built afresh for each rule.
            RefereeBoard board = BoardFrom(t.rows, exactFive);
            const int32_t before = board.stoneCount;
            const int8_t mover = SideToMove(board);
            EXPECT_EQ(PlayStone(board, t.x, t.y), exactFive ? t.exact : t.free);
            EXPECT_EQ(board.stoneCount, before + 1);
            // The stone stays on the board even when it ends the game.
            EXPECT_EQ(board.cells[t.x + CODE_STRIDE * t.y], mover);
        }
    }
}

// Plays moves in turn from an empty board; returns the result of each.
std::vector<PlayResult> PlaySequence(RefereeBoard& board, const std::vector<std::pair<int32_t, int32_t>>& moves) {
    std::vector<PlayResult> results;
    // Play does not stop at a decisive result, so callers check that the results before the last
    // are PLAY_ON.
    for (const auto& [x, y] : moves) results.push_back(PlayStone(board, x, y));
    return results;
}

TEST(PlayStone, ExactFiveGameGoesOnAfterAnOverline) {
    RefereeBoard board;
    ResetBoard(board, 15, Rule::EXACT);
    // The first player fills row 0 as 0..2 and 4..5, then closes the gap: six in a row.
    // The second player plays along row 5, and later completes exactly five there.
    const std::vector<std::pair<int32_t, int32_t>> moves = {
        {0, 0}, {0, 5}, {1, 0}, {1, 5}, {2, 0}, {2, 5}, {4, 0}, {3, 5}, {5, 0}, {14, 14}, {3, 0}, {4, 5}};
    const std::vector<PlayResult> results = PlaySequence(board, moves);
    // The overline is move 10, (3,0), which must give PLAY_ON. The second player's (14,14) at move
    // 9 is a spare stone that delays the five in row 5 until the last move, (4,5).
    for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i], PLAY_ON) << "move " << i;
    EXPECT_EQ(results.back(), PLAY_FIVE);
}

// A 5x5 filling without any five, in either colour, under either rule.
const std::vector<std::string> DRAWN_FILL = {"XXXOX", "OOXXX", "XXOOO", "XOOXX", "OOOOX"};

// Turns a filled picture into a playable game: 'X' cells go to the first player and 'O' cells to
// the second, each in reading order. The picture needs as many 'X' as 'O' or one more; further 'O'
// cells would be left out, which the callers' check for 25 results would catch.
std::vector<std::pair<int32_t, int32_t>> AlternateCells(const std::vector<std::string>& rows) {
    std::vector<std::pair<int32_t, int32_t>> first;
    std::vector<std::pair<int32_t, int32_t>> second;
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x)
            (rows[y][x] == 'X' ? first : second).push_back({x, y});
    std::vector<std::pair<int32_t, int32_t>> order;
    for (size_t i = 0; i < first.size(); ++i) {
        order.push_back(first[i]);
        // With 13 'X' and 12 'O' the last round has no 'O' left, so the first player makes move
        // 25.
        if (i < second.size()) order.push_back(second[i]);
    }
    return order;
}

TEST(PlayStone, FullBoardIsADraw) {
    for (const bool exactFive : {false, true}) {
        RefereeBoard board;
        ResetBoard(board, 5, exactFive ? Rule::EXACT : Rule::FREE);
        const std::vector<PlayResult> results = PlaySequence(board, AlternateCells(DRAWN_FILL));
        ASSERT_EQ(results.size(), 25u);
        for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i], PLAY_ON) << "move " << i;
        EXPECT_EQ(results.back(), PLAY_FULL);
    }
}

// The last stone both fills the board and makes five, so the test fixes which result takes
// precedence.
TEST(PlayStone, FiveOnTheLastCellWinsRatherThanDraws) {
    // A filling whose last stone, the first player's at (4,4), completes column 4.
    const std::vector<std::string> rows = {"XXXOX", "OOXXX", "XXOOX", "XOOOX", "OOOOX"};
    RefereeBoard board;
    ResetBoard(board, 5, Rule::FREE);
    const std::vector<PlayResult> results = PlaySequence(board, AlternateCells(rows));
    ASSERT_EQ(results.size(), 25u);
    for (size_t i = 0; i + 1 < results.size(); ++i) ASSERT_EQ(results[i], PLAY_ON) << "move " << i;
    EXPECT_EQ(results.back(), PLAY_FIVE);
}

// Whether the stone has a winning line anywhere on the board, scanning every maximal run
// of it in the four directions from scratch.
bool HasWinningLine(const RefereeBoard& board, int8_t stone) {
    const int32_t n = board.size;
    // Off-board cells count as not matching, which ends runs at the edge and keeps the index
    // within the board.
    const auto at = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < n && y < n && board.cells[x + CODE_STRIDE * y] == stone;
    };
    const int32_t steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            for (const auto& s : steps) {
                // Without this a run of six would be measured again from its second stone, come
                // out as five and wrongly win under the exact rule.
                if (!at(x, y) || at(x - s[0], y - s[1])) continue;  // only where a run starts
                int32_t length = 0;
                while (at(x + length * s[0], y + length * s[1])) ++length;
                if (board.rule == Rule::EXACT ? length == 5 : length >= 5) return true;
            }
    return false;
}

TEST(PlayStone, RandomGamesAgreeWithAWholeBoardScan) {
    std::mt19937 random(20240611);
    for (int32_t game = 0; game < 400; ++game) {
        // Cycles through the sizes from MIN_SIZE to MAX_SIZE, both included.
        const int32_t size = MIN_SIZE + game % (MAX_SIZE - MIN_SIZE + 1);
        const bool exactFive = game % 2 == 1;
        SCOPED_TRACE("game " + std::to_string(game));
        RefereeBoard board;
        ResetBoard(board, size, exactFive ? Rule::EXACT : Rule::FREE);
        std::vector<int32_t> empty;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) empty.push_back(x + CODE_STRIDE * y);
        // Shuffling the full list of cells gives a random game with no cell played twice, long
        // enough to fill the board. The fixed seed lets a failure be repeated with the same
        // standard library.
        std::shuffle(empty.begin(), empty.end(), random);
        for (const int32_t code : empty) {
            // Must come before PlayStone, since the new stone passes the turn to the other side.
            const int8_t mover = SideToMove(board);
            const PlayResult result = PlayStone(board, code % CODE_STRIDE, code / CODE_STRIDE);
            // Scanning for the mover alone is enough: an opponent's line would have ended the game
            // on an earlier move.
            const bool won = HasWinningLine(board, mover);
            ASSERT_EQ(result == PLAY_FIVE, won) << "move " << board.stoneCount;
            // A full board counts as a draw only when the last stone did not win.
            ASSERT_EQ(result == PLAY_FULL, !won && board.stoneCount == size * size);
            if (result != PLAY_ON) break;
        }
    }
}

// Stands for any coordinate beyond the largest board, where a huge number must land.
constexpr int32_t BEYOND = 1 << 30;

// An input line and what ParseMoveLine should make of it; x and y have meaning only where parses
// is true.
struct MoveLineCase {
    const char* line;
    bool parses;
    int32_t x, y;
};

// Parsing is separate from the board's limits: "-1,4" is a well-formed move although it lies off
// the board. Spaces around the numbers and a trailing carriage return are accepted, but anything
// after the second number is not.
const MoveLineCase MOVE_LINES[] = {
    {"7,8", true, 7, 8},
    {"7,8\r", true, 7, 8},
    {"  10 , 3\t", true, 10, 3},
    {"0,0", true, 0, 0},
    {"-1,4", true, -1, 4},
    {"4294967303,2", true, BEYOND, 2},  // would wrap to 7 in 32 bits
    {"3,-99999999999", true, 3, -BEYOND},
    {"", false, 0, 0},
    {"7 8", false, 0, 0},
    {"7,", false, 0, 0},
    {",8", false, 0, 0},
    {"7,8,1", false, 0, 0},
    {"7,8 x", false, 0, 0},
    {"ERROR bad size", false, 0, 0},
    {"OK", false, 0, 0},
    {"7.5,8", false, 0, 0},
    {"--7,8", false, 0, 0},
};

TEST(ParseMoveLine, Lines) {
    for (const MoveLineCase& t : MOVE_LINES) {
        SCOPED_TRACE(t.line);
        // No row expects -99, so a coordinate that is compared exactly fails if the parser returns
        // true without setting it.
        int32_t x = -99;
        int32_t y = -99;
        ASSERT_EQ(ParseMoveLine(t.line, x, y), t.parses);
        if (!t.parses) continue;
        // For huge numbers the test asks only that the result stays off the board on the correct
        // side, not for a particular clamped value.
        const auto expectCoordinate = [](int32_t got, int32_t want) {
            if (want == BEYOND)
                EXPECT_GE(got, MAX_SIZE);
            else if (want == -BEYOND)
                EXPECT_LT(got, 0);
            else
                EXPECT_EQ(got, want);
        };
        expectCoordinate(x, t.x);
        expectCoordinate(y, t.y);
    }
}

TEST(FormatBoardText, XAlongRowsYDownColumns) {
    RefereeBoard board;
    ResetBoard(board, 5, Rule::FREE);
    // The two cells are off the main diagonal, so swapping x and y would show: this stone would
    // appear in column 1 of row 3.
    PlayStone(board, 3, 1);  // first player: 'X' in column 3 of row 1
    PlayStone(board, 0, 4);  // second player: 'O' in column 0 of row 4
    EXPECT_EQ(FormatBoardText(board),
              "     0  1  2  3  4\n"
              "  0  .  .  .  .  .  0\n"
              "  1  .  .  .  X  .  1\n"
              "  2  .  .  .  .  .  2\n"
              "  3  .  .  .  .  .  3\n"
              "  4  O  .  .  .  .  4\n"
              "     0  1  2  3  4\n");
}

}  // namespace
}  // namespace match
