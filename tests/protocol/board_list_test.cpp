/*
 * Feeds text lines through AddStoneLine into a BoardList and checks what comes out of it: the move
 * record and fit from BuildBoardRecord, and the error with its message from BoardListErrorText.
 * Line order matters throughout, because it fixes the order of moves within a colour and decides
 * which error is reported. Each test builds its own lists, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/board_list.h"

namespace {

using protocol::BoardFit;
using protocol::BoardList;
using protocol::BoardListError;
using protocol::MoveCode;

// Goes on adding lines after one has failed, which lets a case place further bad lines behind the
// first and show that its error stays.
BoardList ListOf(const std::vector<std::string>& lines, int32_t boardSize = 15) {
    BoardList list{};
    for (const auto& line : lines) protocol::AddStoneLine(list, line, boardSize);
    return list;
}

// Copies only the first count entries, so whatever lies beyond them in the moves array is not
// compared.
std::vector<int32_t> Moves(const protocol::GameRecord& record) {
    return {record.moves, record.moves + record.count};
}

TEST(BoardList, EndsOnALineStartingWithD) {
    EXPECT_TRUE(protocol::IsBoardListEnd("DONE"));
    EXPECT_TRUE(protocol::IsBoardListEnd("done\r"));
    // The single letter is enough, in either case, but it must be the very first character: a
    // leading space makes the line an ordinary one.
    EXPECT_TRUE(protocol::IsBoardListEnd("D"));
    EXPECT_FALSE(protocol::IsBoardListEnd(" DONE"));
    EXPECT_FALSE(protocol::IsBoardListEnd(""));
    EXPECT_FALSE(protocol::IsBoardListEnd("7,7,1"));
}

// The engine's stones are colour 1; every other colour value is the opponent's.
TEST(BuildBoardRecord, OpponentFirstWhenItHasOneStoneMore) {
    const BoardList list = ListOf({"7,7,2", "8,8,1", "7,8,2"});
    ASSERT_EQ(list.error, BoardListError::NONE);
    protocol::GameRecord record{};
    // A leftover count must be overwritten, not appended to: three moves are expected afterwards,
    // not eight.
    record.count = 5;
    EXPECT_EQ(protocol::BuildBoardRecord(list, record), BoardFit::OPPONENT_FIRST);
    EXPECT_EQ(Moves(record), (std::vector<int32_t>{MoveCode(7, 7), MoveCode(8, 8), MoveCode(7, 8)}));
}

TEST(BuildBoardRecord, EngineFirstOnEqualCounts) {
    // One record serves both calls below, so the empty list also has to bring the count back from
    // 4 to 0.
    protocol::GameRecord record{};
    // Own stones take the even entries, the opponent's the odd ones, each in line order.
    EXPECT_EQ(protocol::BuildBoardRecord(ListOf({"1,2,3", "3,4,1", "5,6,1\r", "7,8,0"}), record),
              BoardFit::ENGINE_FIRST);
    // Colours 3 and 0 both count as the opponent's. Own stones 3,4 and 5,6 fill entries 0 and 2;
    // 1,2 and 7,8 fill entries 1 and 3.
    EXPECT_EQ(Moves(record),
              (std::vector<int32_t>{MoveCode(3, 4), MoveCode(1, 2), MoveCode(5, 6), MoveCode(7, 8)}));

    EXPECT_EQ(protocol::BuildBoardRecord(ListOf({}), record), BoardFit::ENGINE_FIRST);
    EXPECT_EQ(record.count, 0);
}

// Counts that fit no game: the larger colour leads, the colours alternate while both
// last, and the surplus follows; every listed stone is in the record.
TEST(BuildBoardRecord, MisfitKeepsEveryStone) {
    protocol::GameRecord record{};
    // Three own stones against one: 1,1 then 3,3 then 2,2 alternate, and 4,4 is the surplus.
    EXPECT_EQ(protocol::BuildBoardRecord(ListOf({"1,1,1", "2,2,1", "3,3,2", "4,4,1"}), record),
              BoardFit::MISFIT);
    EXPECT_EQ(Moves(record),
              (std::vector<int32_t>{MoveCode(1, 1), MoveCode(3, 3), MoveCode(2, 2), MoveCode(4, 4)}));

    EXPECT_EQ(protocol::BuildBoardRecord(ListOf({"1,1,2", "2,2,2", "3,3,1", "4,4,2", "5,5,2"}), record),
              BoardFit::MISFIT);
    EXPECT_EQ(Moves(record), (std::vector<int32_t>{MoveCode(1, 1), MoveCode(3, 3), MoveCode(2, 2),
                                                   MoveCode(4, 4), MoveCode(5, 5)}));

    // With no opposing stone there is nothing to alternate with, so the record is simply the list
    // in line order.
    EXPECT_EQ(protocol::BuildBoardRecord(ListOf({"1,1,1", "2,2,1"}), record), BoardFit::MISFIT);
    EXPECT_EQ(Moves(record), (std::vector<int32_t>{MoveCode(1, 1), MoveCode(2, 2)}));
}

// Several cases carry a second bad line, which must change neither the error nor the stone or line
// number in the text; line numbers count from 1. The value 4294967303 is 2^32 + 7, so a reader
// that wrapped to 32 bits would accept it as 7 on the board of 20.
TEST(BoardList, FirstProblemRefusesTheList) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int32_t boardSize;
        BoardListError error;
        std::string text;
    } cases[] = {
        {"fine", {"0,0,1", "14,14,2"}, 15, BoardListError::NONE, ""},
        {"off the right edge", {"0,0,1", "15,3,2", "x"}, 15, BoardListError::OUTSIDE,
         "ERROR stone 15,3 is outside the board"},
        {"negative", {"-1,3,1"}, 15, BoardListError::OUTSIDE, "ERROR stone -1,3 is outside the board"},
        {"unreadable", {"0,0,1", "7,7", "99,99,1"}, 15, BoardListError::UNREADABLE_LINE,
         "ERROR unreadable stone line 2"},
        {"space before comma", {"7 ,7,1"}, 15, BoardListError::UNREADABLE_LINE, "ERROR unreadable stone line 1"},
        {"blank line", {""}, 15, BoardListError::UNREADABLE_LINE, "ERROR unreadable stone line 1"},
        {"too large a number", {"4294967303,0,1"}, 20, BoardListError::UNREADABLE_LINE,
         "ERROR unreadable stone line 1"},
        {"no board size", {"7,7,1"}, 0, BoardListError::NO_BOARD_SIZE, "ERROR board size is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardList list = ListOf(c.lines, c.boardSize);
        EXPECT_EQ(list.error, c.error);
        EXPECT_EQ(protocol::BoardListErrorText(list), c.text);
    }
}

TEST(BoardList, AtMostFourHundredStones) {
    std::vector<std::string> lines;
    // Column i % 20 and row i / 20 give 400 different cells, from 0,0 up to 19,19 at i = 399.
    for (int i = 0; i < 400; ++i) lines.push_back(std::to_string(i % 20) + "," + std::to_string(i / 20) + ",2");
    BoardList list = ListOf(lines, 20);
    EXPECT_EQ(list.error, BoardListError::NONE);
    EXPECT_EQ(list.otherCount, 400);
    // The first extra line sets the error; the second shows that lines are still counted after it,
    // giving 402, while neither stone is added to ownCount.
    protocol::AddStoneLine(list, "0,0,1", 20);
    protocol::AddStoneLine(list, "0,0,1", 20);
    EXPECT_EQ(list.error, BoardListError::TOO_MANY);
    EXPECT_EQ(list.stoneLines, 402);
    EXPECT_EQ(list.ownCount, 0);
    EXPECT_EQ(protocol::BoardListErrorText(list), "ERROR more than 400 stones");
}

}  // namespace
