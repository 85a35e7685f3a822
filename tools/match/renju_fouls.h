#pragma once
// Black's forbidden points under renju, judged on the referee's board by a plain search
// of the lines through the move, slow and independent of any engine's board.
//
// A move by black (the first player) is forbidden when it does not make an exact five
// and it makes an overline (six or more in a row), two or more fours (a four: a line
// that one more move makes an exact five; two fours on one line count as two), or two
// or more threes (a three: a line that one more move, itself not forbidden, makes an
// open four, that is four in a row whose two ends both make an exact five). An exact
// five is never forbidden, whatever else the move makes.
#include <cstdint>

#include "match/referee.h"

namespace match {

enum Foul : int32_t {
    FOUL_NONE = 0,
    FOUL_OVERLINE = 1,
    FOUL_DOUBLE_FOUR = 2,
    FOUL_DOUBLE_THREE = 3,
};

// "none", "overline", "double four", "double three".
const char* FoulName(Foul foul);

// What forbids black's stone on the empty cell (x, y) of the board, whoever is to move;
// FOUL_NONE when black may play it. With several, the first of overline, double four
// and double three.
Foul RenjuFoul(const RefereeBoard& board, int32_t x, int32_t y);

}  // namespace match
