#pragma once
// The match runner's referee: the board of one game, the five-in-a-row check under
// both rules, the reading of an engine's move line and the text picture of a board.
// It knows nothing of the engines; the game loop feeds it the moves they answer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace match {

constexpr int32_t MIN_SIZE = 5;
constexpr int32_t MAX_SIZE = 20;
constexpr int32_t CODE_STRIDE = 20;  // a move code is x + 20*y, as in the position file

enum Stone : int8_t { EMPTY = 0, FIRST = 1, SECOND = 2 };

struct RefereeBoard {
    int32_t size;
    bool exactFive;  // only a line of exactly five wins; six or more counts for nothing
    int32_t stoneCount;
    std::array<int8_t, MAX_SIZE * MAX_SIZE> cells;  // Stone values, index x + 20*y
};

enum PlayResult : int32_t {
    PLAY_ON = 0,     // the game goes on
    PLAY_FIVE = 1,   // the stone just placed completes a winning line
    PLAY_FULL = 2,   // no winning line and no empty cell left: a draw
};

void ResetBoard(RefereeBoard& board, int32_t size, bool exactFive);

bool IsOnBoard(const RefereeBoard& board, int32_t x, int32_t y);
bool IsEmptyCell(const RefereeBoard& board, int32_t x, int32_t y);

// The stone of the player to move: FIRST when the stone count is even.
Stone SideToMove(const RefereeBoard& board);

// Places the mover's stone on an empty cell of the board (the caller checks that) and
// tells whether it ends the game. Under the exact-five rule a line of six or more
// through the stone does not win, but exactly five in another direction still does.
PlayResult PlayStone(RefereeBoard& board, int32_t x, int32_t y);

// Reads a move line "x,y": two decimal integers (a leading minus allowed) with a comma
// between them; spaces and tabs around the numbers and a trailing CR are tolerated.
// Values beyond the largest board are clamped, so they still read as off the board.
// Returns false for anything else.
bool ParseMoveLine(std::string_view line, int32_t& x, int32_t& y);

// The board as text: 'X' for the first player, 'O' for the second, '.' empty, with x
// numbered along the top and bottom edges and y down the left and right edges.
std::string FormatBoardText(const RefereeBoard& board);

}  // namespace match
