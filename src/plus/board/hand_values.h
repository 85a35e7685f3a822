#pragma once
// The hand-set values behind the cell table: a move-ordering score and an evaluation
// value for each line class, and a bonus for each cell class, per rule.
#include <cstdint>

#include "plus/board/cell_class.h"

namespace plus::board {

struct HandValues {
    int16_t lineScore[LINE_CLASSES];
    int16_t lineValue[LINE_CLASSES];
    int16_t cellScore[CELL_CLASSES];
    int16_t cellValue[CELL_CLASSES];
};

const HandValues& HandValuesFor(bool exactFive);

}  // namespace plus::board
