#pragma once
// The values behind Korvessa Plus's tables, per rule: a move-ordering score and an
// evaluation value for each line class, a bonus for each cell class, the evaluation's
// value of each threat state, and the scale of the win rate the analysis lines show.
// They are the hand-set ones, or those fitted by korvessa-tune when the build holds its
// output, src/plus/board/tuned_tables.inc.
#include <cstdint>

#include "plus/board/cell_class.h"

namespace plus::board {

// The threat state of the side to move, an index into the threat values.
enum ThreatBit : int32_t {
    OWN_FOUR = 1,         // the side to move can make a four
    OWN_DOUBLE = 2,       // ... has a four-three or double-three point
    THEIR_OPEN_THREE = 4, // the opponent has an open-four point
    THEIR_FOUR = 8,       // the opponent can make a four
    THEIR_DOUBLE = 16,    // the opponent has a four-three or double-three point
};
constexpr int32_t THREAT_STATES = 32;

struct HandValues {
    int16_t lineScore[LINE_CLASSES];
    int16_t lineValue[LINE_CLASSES];
    int16_t cellScore[CELL_CLASSES];
    int16_t cellValue[CELL_CLASSES];
    int32_t threatValue[THREAT_STATES];
    double winRateScale;
    bool tuned;  // fitted by korvessa-tune
};

// The values the build plays with under a rule (the tuned ones when it has them), read at
// every evaluation.
extern const HandValues FREE_VALUES;
extern const HandValues EXACT_VALUES;
inline const HandValues& HandValuesFor(bool exactFive) { return exactFive ? EXACT_VALUES : FREE_VALUES; }
// The hand-set values, whatever the build plays with.
const HandValues& HandSetValues();

}  // namespace plus::board
