#pragma once
// The stone list of a BOARD command: the lines between "BOARD" and the line that
// ends the list, checked as they arrive, and the game record rebuilt from them.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/session.h"

namespace protocol {

enum class BoardListError {
    NONE,
    UNREADABLE_LINE,  // a stone line that is not x,y,colour
    NO_BOARD_SIZE,    // stones before any board size was accepted
    OUTSIDE,          // a stone off the board
    TOO_MANY,         // more stone lines than the record holds
};

// The stones in the order of their lines, split by colour. The first problem met
// (in line order) is kept; once there is one, stones are no longer stored.
struct BoardList {
    int32_t own[MAX_MOVES];    // colour field 1: the engine's stones
    int32_t ownCount;
    int32_t other[MAX_MOVES];  // any other colour field: the opponent's stones
    int32_t otherCount;
    int32_t stoneLines;        // stone lines read, stored or not
    BoardListError error;
    int32_t errorLine;         // 1-based stone line of the problem
    int32_t badX, badY;        // the stone of an OUTSIDE problem
};

// A line whose first character is 'D' or 'd' ends the list.
inline bool IsBoardListEnd(std::string_view line) {
    return !line.empty() && (line[0] == 'D' || line[0] == 'd');
}

// Reads one stone line ("%d,%d,%d": x, y, colour) into the list.
void AddStoneLine(BoardList& list, std::string_view line, int32_t boardSize);

// The error line that refuses the list; empty when the list has no problem.
std::string BoardListErrorText(const BoardList& list);

// How the colour counts fit a game: equal counts mean the engine moved first, one
// more opponent stone means the opponent did; anything else fits no game.
enum class BoardFit { ENGINE_FIRST, OPPONENT_FIRST, MISFIT };

// Replaces the record by the listed stones (precondition: the list has no problem).
// The colour with more stones (the engine's on a tie) takes the even entries and
// the colours alternate in list order; when the counts do not fit, the surplus
// stones of the larger colour follow at the end, so every listed cell is occupied
// and the engine's move is still an empty cell.
BoardFit BuildBoardRecord(const BoardList& list, GameRecord& record);

}  // namespace protocol
