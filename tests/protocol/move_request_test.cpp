/*
 * Checks the steps that turn a game record into an engine move: cutting a square window around the
 * stones, starting the deadline clock, writing the search board, and mapping the reply back to
 * board coordinates. Some tests call one step directly on a record built by hand; the
 * RequestFixture tests run the whole of RequestMove. The steps share globals such as the game
 * record, session settings, search clock, tick source and console, so the fixtures undo their
 * replacements afterwards. A record carries no colours: they follow from the move order alone.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "protocol/move_request.h"
#include "protocol/session.h"
#include "search/clock.h"

namespace {

using protocol::GameRecord;
using protocol::MoveCode;
using protocol::Window;

// Cells are {column, row} in playing order, so the place in the list decides the colour: {{7, 7},
// {8, 8}, {7, 9}} gives the first player (7,7) and (7,9).
GameRecord Record(std::initializer_list<std::pair<int, int>> cells) {
    GameRecord record{};
    for (const auto& [x, y] : cells) record.moves[record.count++] = MoveCode(x, y);
    return record;
}

// Rows of a board, 'X' the side to move, 'O' the other, '.' empty. The side with more
// stones moved first (X on a tie); the colours alternate in reading order.
GameRecord RecordFromRows(const std::vector<std::string>& rows) {
    std::vector<int> xs, os;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            if (rows[y][x] == 'X') xs.push_back(MoveCode(x, y));
            if (rows[y][x] == 'O') os.push_back(MoveCode(x, y));
        }
    // X and O must be equal in number, or O one ahead; otherwise the parity no longer makes X the
    // side to move. With 5 of each, X holds the even entries and entry 10 is X's next; with 5 X
    // and 6 O, O holds them and entry 11 is X's.
    const bool xFirst = xs.size() >= os.size();
    const std::vector<int>& first = xFirst ? xs : os;
    const std::vector<int>& second = xFirst ? os : xs;
    GameRecord record{};
    for (size_t i = 0; i < first.size(); ++i) {
        record.moves[record.count++] = first[i];
        if (i < second.size()) record.moves[record.count++] = second[i];
    }
    return record;
}

// The wanted window is its left column, its top row and a single side length, as it is square.
struct WindowCase {
    const char* name;
    GameRecord record;
    int32_t boardSize;
    Window want;
};

TEST(CutWindow, MarginClampAndSquaring) {
    const WindowCase cases[] = {
        {"single centre stone", Record({{7, 7}}), 15, {3, 3, 9}},
        {"corner stone", Record({{0, 0}}), 15, {0, 0, 5}},
        {"far corner stone", Record({{14, 14}}), 15, {10, 10, 5}},
        {"columns grow left then right", Record({{7, 7}, {7, 9}}), 15, {2, 3, 11}},
        {"rows alternate up and down", Record({{2, 7}, {12, 7}}), 15, {0, 0, 15}},
        {"bottom edge pushes growth upward", Record({{2, 12}, {12, 12}}), 15, {0, 0, 15}},
        {"left edge pushes growth rightward", Record({{0, 5}, {0, 9}}), 20, {0, 1, 13}},
        {"margin ends exactly at the edge", Record({{4, 4}, {15, 15}}), 20, {0, 0, 20}},
        {"smallest board", Record({{2, 2}}), 5, {0, 0, 5}},
        {"empty record is the whole board", Record({}), 12, {0, 0, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Window got = protocol::CutWindow(c.record, c.boardSize);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.size, c.want.size);
    }
}

// Every window holds all stones with the board's bounds, and is a square.
TEST(CutWindow, AlwaysInsideTheBoardAndAroundTheStones) {
    for (int size = 5; size <= 20; ++size)
        for (int ax = 0; ax < size; ax += 3)
            for (int by = 0; by < size; by += 2) {
                // The second stone is the first turned a quarter round the board, so it is on the
                // board for every pair. At size 13 the stone (6,6) lands on itself, which adds a
                // cell recorded twice.
                const GameRecord record = Record({{ax, by}, {size - 1 - by, ax}});
                const Window w = protocol::CutWindow(record, size);
                SCOPED_TRACE(testing::Message() << size << ": " << ax << "," << by);
                ASSERT_GE(w.left, 0);
                ASSERT_GE(w.top, 0);
                ASSERT_LE(w.left + w.size, size);
                ASSERT_LE(w.top + w.size, size);
                for (int i = 0; i < record.count; ++i) {
                    const int x = protocol::CodeX(record.moves[i]), y = protocol::CodeY(record.moves[i]);
                    ASSERT_TRUE(x >= w.left && x < w.left + w.size && y >= w.top && y < w.top + w.size);
                }
            }
}

// Time stands still unless a test sets it, so deadlines can be compared exactly.
uint32_t fakeTick = 0;
uint32_t FakeTick() { return fakeTick; }

// TearDown runs even after a fatal assertion, so the fake source does not leak into later tests.
struct FakeClock : testing::Test {
    void SetUp() override { platform::SetTickSource(FakeTick); }
    void TearDown() override { platform::SetTickSource(nullptr); }
};

struct ClockCase {
    int32_t turnMs, matchMs;
    int64_t expectedMs;
    bool passedAtStart;
};

// The expected time is the smaller of the turn budget and a twentieth of the match budget, less
// 100 ms: min(300000, 1500000) - 100 = 299900. With a match budget of -39, -39 / 20 is -1 and the
// result -101. Zero or less means the deadline has passed at the start. For INT32_MIN, a plain
// addition to the tick would wrap to 2147483548 ticks ahead, so that row demands a deadline that
// is still behind.
TEST_F(FakeClock, DeadlineAndExpectedTime) {
    const ClockCase cases[] = {
        {300000, 30000000, 299900, false},             // the initial budgets
        {200, 30000000, 100, false},                   // timeout_turn 0 is stored as 200
        {300000, 0, -100, true},                       // time_left 0
        {300000, 99999999, 299900, false},             // timeout_match 0 is stored as 99999999
        {300000, 2000, 0, true},                       // match budget / 20 is the smaller
        {300000, -39, -101, true},                     // division truncates toward zero
        {INT32_MIN, 30000000, -2147483748LL, true},    // no 32-bit overflow
        {300000, INT32_MIN, -107374282LL, true},
        {INT32_MAX, INT32_MAX, 107374082LL, false},
    };
    // A start tick near the wrap point: the signed comparison must still hold.
    for (const uint32_t start : {1000u, 0xffffff00u}) {
        // From 0xffffff00 the wrap is 256 ticks away: a 100 ms deadline falls before it, a 299900
        // ms one beyond it.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << start << " " << c.turnMs << " " << c.matchMs);
            fakeTick = start;
            protocol::StartRequestClock({15, c.turnMs, c.matchMs, 0});
            const auto& clock = search::searchClock;
            EXPECT_EQ(clock.requestStartTick, start);
            EXPECT_EQ(clock.expectedMs, c.expectedMs);
            EXPECT_EQ(search::TickReached(start, clock.deadlineTick), c.passedAtStart);
            // Only a positive wait has an exact tick to check: one tick earlier the deadline is
            // open, on the tick itself it has passed.
            if (c.expectedMs > 0 && c.expectedMs < INT32_MAX) {
                EXPECT_EQ(clock.deadlineTick, start + uint32_t(c.expectedMs));
                EXPECT_FALSE(search::TickReached(start + uint32_t(c.expectedMs) - 1, clock.deadlineTick));
                EXPECT_TRUE(search::TickReached(start + uint32_t(c.expectedMs), clock.deadlineTick));
            }
        }
    }
}

// Sizes 5 to 10 answer size / 2 both ways, so 6 gives (3,3) and 9 gives (4,4). From 11 up the cell
// (10,10) exists, on 11 as the last corner, and is the answer; size 0 gives it too.
TEST(EmptyRecordMove, CentreOnlyWhereTenTenIsOffTheBoard) {
    const struct {
        int32_t boardSize;
        int32_t x, y;
    } cases[] = {{0, 10, 10}, {5, 2, 2}, {6, 3, 3}, {9, 4, 4}, {10, 5, 5}, {11, 10, 10}, {15, 10, 10}, {20, 10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boardSize);
        EXPECT_EQ(protocol::EmptyRecordMove(c.boardSize), MoveCode(c.x, c.y));
    }
}

TEST(BoardHasEmptyCell, CountsEachCellOnce) {
    GameRecord record{};
    // Fills the 5x5 board except for (4,4): the last i, 23, is cell (3,4).
    for (int i = 0; i < 24; ++i) record.moves[record.count++] = MoveCode(i % 5, i / 5);
    EXPECT_TRUE(protocol::BoardHasEmptyCell(record, 5));
    record.moves[record.count++] = MoveCode(0, 0);  // recorded twice: still one cell free
    EXPECT_TRUE(protocol::BoardHasEmptyCell(record, 5));
    // Now 26 entries cover 25 distinct cells. Comparing the record's length with 25 would have
    // reported a full board one step too early.
    record.moves[record.count++] = MoveCode(4, 4);
    EXPECT_FALSE(protocol::BoardHasEmptyCell(record, 5));
    EXPECT_TRUE(protocol::BoardHasEmptyCell(record, 6));
}

TEST(PrepareSearchBoard, WritesTheWindowAndClearsOnlyItsCorner) {
    board::SearchBoard board;
    // Non-zero marks everywhere show both what the call clears and what it leaves alone.
    for (auto& column : board.cells)
        for (int32_t& cell : column) cell = 7;
    for (int x = 0; x < board::MAX_WINDOW; ++x)
        for (int y = 0; y < board::MAX_WINDOW; ++y) {
            board::candidateTable.scores[0][x][y] = 5;
            board::candidateTable.scores[1][x][y] = 5;
            board::candidateTable.remembered[x][y] = 5;
            board::patternCache.remembered[x][y] = 5;
        }
    // Stones (7,7) first player, (8,8) second, (7,9) first: window columns 3..11 and
    // rows 3..13, squared to left 2, top 3, N 11.
    const GameRecord record = Record({{7, 7}, {8, 8}, {7, 9}});
    const Window w = protocol::PrepareSearchBoard(record, 15, 1, board);
    EXPECT_EQ(w.left, 2);
    EXPECT_EQ(w.top, 3);
    EXPECT_EQ(w.size, 11);
    EXPECT_EQ(board::boardRules.windowSize, 11);
    EXPECT_EQ(board::boardRules.exactFive, 1);
    EXPECT_EQ(board.stoneCount, 3);

    int stones = 0;
    for (int x = 0; x < 11; ++x)
        for (int y = 0; y < 11; ++y) {
            // A leftover 7 would count as a stone here, so the total of 3 also proves that the old
            // contents are gone.
            stones += board.cells[x][y] != 0;
            EXPECT_EQ(board::candidateTable.scores[0][x][y], 0);
            EXPECT_EQ(board::candidateTable.scores[1][x][y], 0);
            EXPECT_EQ(board::candidateTable.remembered[x][y], 0);
            EXPECT_EQ(board::patternCache.remembered[x][y], 0);
        }
    EXPECT_EQ(stones, 3);
    // Cells are indexed column first, relative to the window: (7,7) less left 2 and top 3 is
    // [5][4]. The first player's stones are 1 and the second's -1, although the second is to move
    // here.
    EXPECT_EQ(board.cells[5][4], 1);
    EXPECT_EQ(board.cells[6][5], -1);
    EXPECT_EQ(board.cells[5][6], 1);
    EXPECT_EQ(board.cells[11][0], 7);  // outside the corner: untouched
    EXPECT_EQ(board::candidateTable.scores[0][11][11], 5);
}

// Entry 0 gives (7,7) to the first player, entry 1 overwrites it with the second, and entry 2 is
// the first player's again. The repeat still uses up a turn: if it were skipped, (8,8) would
// become -1.
TEST(PrepareSearchBoard, CellRecordedTwiceKeepsItsLastColour) {
    board::SearchBoard board{};
    const GameRecord record = Record({{7, 7}, {7, 7}, {8, 8}});
    const Window w = protocol::PrepareSearchBoard(record, 15, 0, board);
    EXPECT_EQ(board.cells[7 - w.left][7 - w.top], -1);
    EXPECT_EQ(board.cells[8 - w.left][8 - w.top], 1);
    EXPECT_EQ(board.stoneCount, 3);  // the record's length: the second player is to move
    EXPECT_EQ(board::boardRules.exactFive, 0);
}

// Runs RequestMove on a record with the console captured.
struct RequestFixture : testing::Test {
    // Collects the output of all requests made within one test.
    std::ostringstream out;
    void SetUp() override {
        protocol::ResetSession();
        platform::console.out = &out;
    }
    // The console must let go of the stream before the fixture is destroyed, or later output would
    // go through a dangling pointer.
    void TearDown() override {
        platform::console.out = &std::cout;
        protocol::ResetSession();
    }
    // RequestMove takes no arguments, so its input goes in through the session globals. A turn
    // budget of 300 makes the expected time 300 - 100 = 200 ms, as long as the match budget left
    // by ResetSession is at least 6000.
    int32_t Request(const GameRecord& record, int32_t boardSize) {
        protocol::gameRecord = record;
        protocol::sessionSettings.boardSize = boardSize;
        protocol::sessionSettings.turnBudgetMs = 300;
        return protocol::RequestMove();
    }
};

TEST_F(RequestFixture, EmptyRecordAnswersAtOnceWithTheClockSet) {
    // Zeroed first, so that the 200 below can only come from a request having started the clock.
    search::searchClock.expectedMs = 0;
    EXPECT_EQ(Request(Record({}), 15), MoveCode(10, 10));
    EXPECT_EQ(Request(Record({}), 7), MoveCode(3, 3));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(search::searchClock.expectedMs, 200);
}

// The stone (2,10) sits in the window 0..8 x 6..14; the opening reply steps toward
// the window's centre, and must come back in board coordinates.
TEST_F(RequestFixture, SingleStoneReplyMapsBackToTheBoard) {
    // Repeated because more than one reply is accepted. The window's top is row 6, so a reply left
    // in window coordinates would be (2,3), (3,3) or (3,4) and fail.
    for (int i = 0; i < 20; ++i) {
        const int32_t move = Request(Record({{2, 10}}), 15);
        EXPECT_TRUE(move == MoveCode(2, 9) || move == MoveCode(3, 9) || move == MoveCode(3, 10)) << move;
    }
    // Searching backwards from position 0 tests for a prefix, so only the first line of the
    // collected output is pinned.
    EXPECT_EQ(out.str().rfind("MESSAGE Expected time=200ms\n", 0), 0u);
}

// Both sides have four in a row with one open end; the side to move completes its
// own. Seen with the colours swapped, the engine would complete the other one.
TEST_F(RequestFixture, ColoursFollowTheRecordParity) {
    const std::vector<std::string> rows = {
        "...............", "...............", "...............", "...............",
        "...............", "...............", "...............", "..OXXXX........",
        "...............", "...............", "..XOOOO........", "...............",
    };
    // X's four fills columns 3..6 of row 7, is blocked at column 2 and is completed at (7,7). O's
    // four in row 10 would be completed at (7,10), the answer to expect from swapped colours.
    GameRecord record = RecordFromRows(rows);
    ASSERT_EQ(record.count, 10);
    EXPECT_EQ(Request(record, 15), MoveCode(7, 7));

    // The same stones with one more opponent stone far away: the opponent moved first,
    // the side to move is still X.
    std::vector<std::string> more = rows;
    // This stone at (14,12) gives O six stones to five, so X moves from the even entries to the
    // odd ones. It also widens the window from 12 cells to the whole 15, and the answer must not
    // change.
    more.push_back("..............O");
    record = RecordFromRows(more);
    ASSERT_EQ(record.count, 11);
    EXPECT_EQ(Request(record, 15), MoveCode(7, 7));
}

}  // namespace
