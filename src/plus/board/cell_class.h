#pragma once
// What a move on an empty cell makes for one side, from its four line classes: the cell
// class (weakest first), read from a table over the combination of the four line classes,
// and beside it the cell's move-ordering score and its evaluation value: the sum of its
// line classes' values and its cell class's.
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
    C_FORBIDDEN,        // black under renju: an overline or two fours, and no five
};
constexpr int32_t CELL_CLASSES = 14;

// A cell of one of these classes makes a four (or a five).
constexpr bool MakesFour(CellClass c) { return c >= C_FOUR && c <= C_FIVE; }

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

// The cell class of four line classes (the rule the tables are built from).
CellClass ClassifyCell(const LineClass (&lines)[4]);
// The same for black under renju: C_FORBIDDEN for an overline or two fours (a double four
// of one line counts two) without a five.
CellClass ClassifyRenjuBlackCell(const LineClass (&lines)[4]);
// Black under renju, a cell that is not C_FORBIDDEN: whether two of its lines may be threes,
// so that only the exact test on the board tells whether it is forbidden.
bool MayBeDoubleThree(const LineClass (&lines)[4]);

class CellTable {
public:
    // The shared table of one rule and side, built at its first use. Only renju tells the
    // sides apart: white's table there is the free rule's.
    static const CellTable& Get(Rule rule, Stone side);
    static const CellTable& Get(bool exactFive) { return Get(RuleOf(exactFive), BLACK); }

    CellClass ClassAt(int32_t combination) const { return CellClass(classes_[combination]); }
    bool MayBeDoubleThreeAt(int32_t combination) const { return doubleThree_[combination] != 0; }
    int32_t LineScore(LineClass c) const { return lineScore_[c]; }
    int32_t LineValue(LineClass c) const { return lineValue_[c]; }
    int32_t CellScore(CellClass c) const { return cellScore_[c]; }
    int32_t CellValue(CellClass c) const { return cellValue_[c]; }
    CellEntry Entry(const LineClass (&lines)[4]) const;

    CellTable(Rule rule, Stone side);

private:
    // One byte a combination, so that the table stays in the nearest cache.
    uint8_t classes_[COMBINATIONS];
    uint8_t doubleThree_[COMBINATIONS];  // black under renju only
    int16_t lineScore_[LINE_CLASSES];
    int16_t lineValue_[LINE_CLASSES];
    int16_t cellScore_[CELL_CLASSES];
    int16_t cellValue_[CELL_CLASSES];
};

const char* CellClassName(CellClass c);

}  // namespace plus::board
