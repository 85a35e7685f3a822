#pragma once
// The static value of a position for the side to move: the sum of its cell values over
// the empty cells minus the opponent's, plus a value for the threat state (who has a
// four to make, a four-three or double-three point, an open three to answer).
#include <cstdint>

#include "plus/board/pattern_board.h"

namespace plus::eval {

// The threat state of the side to move as an index into the threat table.
enum ThreatBit : int32_t {
    OWN_FOUR = 1,         // the side to move can make a four
    OWN_DOUBLE = 2,       // ... has a four-three or double-three point
    THEIR_OPEN_THREE = 4, // the opponent has an open-four point
    THEIR_FOUR = 8,       // the opponent can make a four
    THEIR_DOUBLE = 16,    // the opponent has a four-three or double-three point
};
constexpr int32_t THREAT_STATES = 32;

int32_t ThreatState(const board::PatternBoard& board);
int32_t ThreatValue(int32_t state);

int32_t Evaluate(const board::PatternBoard& board);

}  // namespace plus::eval
