#pragma once
// The match runner's referee: the board of one game, the five-in-a-row check under
// each rule with black's fouls under renju (judged in renju_fouls.h), the reading of
// an engine's move line and the text picture of a board. It knows nothing of the
// engines; the game loop feeds it the moves they answer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/position_file.h"

namespace match {

constexpr int32_t MIN_SIZE = 5;
constexpr int32_t MAX_SIZE = 20;
constexpr int32_t CODE_STRIDE = 20;  // a move code is x + 20*y, as in the position file

// Under renju FIRST is black.
enum Stone : int8_t { EMPTY = 0, FIRST = 1, SECOND = 2 };

using tools::Rule;

enum Foul : int32_t;  // renju_fouls.h

struct RefereeBoard {
    int32_t size;
    // FREE: five or more wins. EXACT: only exactly five wins; six or more counts for
    // nothing. RENJU: the first player wins only with exactly five and loses on a
    // forbidden point; the second player wins with five or more.
    Rule rule;
    int32_t stoneCount;
    std::array<int8_t, MAX_SIZE * MAX_SIZE> cells;  // Stone values, index x + 20*y
};

enum PlayResult : int32_t {
    PLAY_ON = 0,     // the game goes on
    PLAY_FIVE = 1,   // the stone just placed completes a winning line
    PLAY_FULL = 2,   // no winning line and no empty cell left: a draw
    PLAY_FOUL = 3,   // under renju, the first player's stone is on a forbidden point: it loses
};

void ResetBoard(RefereeBoard& board, int32_t size, Rule rule);

bool IsOnBoard(const RefereeBoard& board, int32_t x, int32_t y);
bool IsEmptyCell(const RefereeBoard& board, int32_t x, int32_t y);

// The stone of the player to move: FIRST when the stone count is even.
Stone SideToMove(const RefereeBoard& board);

// Places the mover's stone on an empty cell of the board (the caller checks that) and
// tells whether it ends the game. Where only exactly five wins, a line of six or more
// through the stone does not win, but exactly five in another direction still does.
// A foul is judged before the stone is placed (and the stone stays, to be seen on the
// board); with foul set, it receives what forbade the point, or FOUL_NONE.
PlayResult PlayStone(RefereeBoard& board, int32_t x, int32_t y, Foul* foul = nullptr);

// Reads a move line "x,y": two decimal integers (a leading minus allowed) with a comma
// between them; spaces and tabs around the numbers and a trailing CR are tolerated.
// Values beyond the largest board are clamped, so they still read as off the board.
// Returns false for anything else.
bool ParseMoveLine(std::string_view line, int32_t& x, int32_t& y);

// The board as text: 'X' for the first player, 'O' for the second, '.' empty, with x
// numbered along the top and bottom edges and y down the left and right edges.
std::string FormatBoardText(const RefereeBoard& board);

}  // namespace match
