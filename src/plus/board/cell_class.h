#pragma once
// What a move on an empty cell makes for one side, from its four line classes: the cell
// class (weakest first), and beside it the cell's move-ordering score and its evaluation
// value, all read from one table over the combination of the four line classes.
#include <cstdint>

#include "plus/board/line_class.h"

namespace plus::board {

enum CellClass : uint8_t {
    C_NONE = 0,
    C_OPEN_TWO,         // one open two
    C_BLOCKED_THREE,    // one blocked three
    C_DOUBLE_TWO,       // two open twos
    C_BLOCKED_THREES,   // two blocked threes, or a blocked three with an open two
    C_OPEN_THREE,       // one open three
    C_THREE_PLUS,       // an open three with a blocked three or an open two
    C_DOUBLE_THREE,     // two open threes
    C_FOUR,             // one blocked four
    C_FOUR_PLUS,        // a blocked four with a blocked three or an open two
    C_FOUR_THREE,       // a blocked four with an open three
    C_OPEN_FOUR,        // an open four, or two fours
    C_FIVE,
};
constexpr int32_t CELL_CLASSES = 13;

// A cell of one of these classes makes a four (or a five).
constexpr bool MakesFour(CellClass c) { return c >= C_FOUR; }

// The combination of four line classes as one index.
constexpr int32_t COMBINATIONS = LINE_CLASSES * LINE_CLASSES * LINE_CLASSES * LINE_CLASSES;
constexpr int32_t CombinationIndex(LineClass a, LineClass b, LineClass c, LineClass d) {
    return ((int32_t(a) * LINE_CLASSES + b) * LINE_CLASSES + c) * LINE_CLASSES + d;
}

struct CellEntry {
    CellClass cellClass;
    int16_t score;  // move ordering
    int16_t value;  // evaluation
};

// The cell class of four line classes (the rule both tables are built from).
CellClass ClassifyCell(const LineClass (&lines)[4]);

class CellTable {
public:
    // The shared table of one rule, built at its first use.
    static const CellTable& Get(bool exactFive);
    const CellEntry& At(int32_t combination) const { return entries_[combination]; }

    explicit CellTable(bool exactFive);

private:
    CellEntry entries_[COMBINATIONS];
};

const char* CellClassName(CellClass c);

}  // namespace plus::board
