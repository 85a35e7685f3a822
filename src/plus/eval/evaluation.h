#pragma once
// The static value of a position for the side to move: the sum of its cell values over
// the empty cells minus the opponent's, plus a value for the threat state (who has a
// four to make, a four-three or double-three point, an open three to answer).
#include <cstdint>

#include "plus/board/hand_values.h"
#include "plus/board/pattern_board.h"

namespace plus::eval {

// The threat state of the side to move (hand_values.h: ThreatBit) as an index into the
// threat values.
using board::THREAT_STATES;
using board::OWN_FOUR;
using board::OWN_DOUBLE;
using board::THEIR_OPEN_THREE;
using board::THEIR_FOUR;
using board::THEIR_DOUBLE;

int32_t ThreatState(const board::PatternBoard& board);

int32_t Evaluate(const board::PatternBoard& board);

}  // namespace plus::eval
