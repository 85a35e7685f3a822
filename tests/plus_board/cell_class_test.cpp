// The cell class of four line classes: every class, its boundaries, and that the order
// of the four directions does not matter.
#include <gtest/gtest.h>

#include <algorithm>

#include "plus/board/cell_class.h"

using namespace plus::board;

namespace {

// Each row names four line classes and the cell class they must give. The row is tried in each
// distinct order of its lines, and a final loop checks that the table itself has a row for the
// cell classes it should cover.
TEST(ClassifyCell, EveryCellClassFromItsLines) {
    struct Case {
        LineClass lines[4];
        CellClass want;
    };
    const Case cases[] = {
        {{DEAD, DEAD, DEAD, DEAD}, C_NONE},
        {{BLOCKED_TWO, OPEN_ONE, BLOCKED_ONE, BLOCKED_TWO}, C_NONE},
        {{OVERLINE, DEAD, DEAD, DEAD}, C_NONE},  // an overline makes nothing
        {{OPEN_TWO, BLOCKED_TWO, OPEN_ONE, DEAD}, C_OPEN_TWO},
        {{BLOCKED_THREE, BLOCKED_TWO, DEAD, DEAD}, C_BLOCKED_THREE},
        {{OPEN_TWO, OPEN_TWO, DEAD, DEAD}, C_DOUBLE_TWO},
        {{OPEN_TWO, OPEN_TWO, OPEN_TWO, OPEN_TWO}, C_DOUBLE_TWO},
        {{BLOCKED_THREE, BLOCKED_THREE, DEAD, DEAD}, C_BLOCKED_THREES},
        {{BLOCKED_THREE, OPEN_TWO, OPEN_TWO, DEAD}, C_BLOCKED_THREES},
        {{OPEN_THREE, BLOCKED_TWO, OPEN_ONE, DEAD}, C_OPEN_THREE},
        {{THREE_DOUBLE, DEAD, DEAD, DEAD}, C_OPEN_THREE},
        {{OPEN_THREE, OPEN_TWO, DEAD, DEAD}, C_THREE_PLUS},
        {{THREE_DOUBLE, BLOCKED_THREE, DEAD, DEAD}, C_THREE_PLUS},
        {{OPEN_THREE, THREE_DOUBLE, DEAD, DEAD}, C_DOUBLE_THREE},
        {{OPEN_THREE, OPEN_THREE, BLOCKED_THREE, OPEN_TWO}, C_DOUBLE_THREE},
        {{BLOCKED_FOUR, BLOCKED_TWO, DEAD, DEAD}, C_FOUR},
        {{BLOCKED_FOUR, OVERLINE, DEAD, DEAD}, C_FOUR},
        {{BLOCKED_FOUR, OPEN_TWO, DEAD, DEAD}, C_FOUR_PLUS},
        {{BLOCKED_FOUR, BLOCKED_THREE, BLOCKED_THREE, DEAD}, C_FOUR_PLUS},
        {{BLOCKED_FOUR, OPEN_THREE, DEAD, DEAD}, C_FOUR_THREE},
        {{BLOCKED_FOUR, THREE_DOUBLE, OPEN_THREE, OPEN_TWO}, C_FOUR_THREE},
        {{OPEN_FOUR, DEAD, DEAD, DEAD}, C_OPEN_FOUR},
        {{BLOCKED_FOUR, BLOCKED_FOUR, DEAD, DEAD}, C_OPEN_FOUR},
        {{OPEN_FOUR, OPEN_FOUR, OPEN_THREE, BLOCKED_FOUR}, C_OPEN_FOUR},
        {{FIVE, DEAD, DEAD, DEAD}, C_FIVE},
        {{FIVE, OPEN_FOUR, BLOCKED_FOUR, OVERLINE}, C_FIVE},
    };
    // Marked from the expected class, not from what ClassifyCell returns, so a wrong
    // classification fails its own row and does not also show up as a gap in the table.
    bool covered[CELL_CLASSES] = {};
    for (const Case& c : cases) {
        covered[c.want] = true;
        // The permutation loop reorders its array in place, so it works on a copy of the const
        // row.
        LineClass lines[4] = {c.lines[0], c.lines[1], c.lines[2], c.lines[3]};
        // next_permutation returns false once it wraps round to ascending order, so starting
        // anywhere else would skip the orders before the start. Equal classes are not repeated:
        // four different lines give 24 orders, two equal pairs give 6, and four OPEN_TWO give one.
        std::sort(lines, lines + 4);
        do {
            EXPECT_EQ(ClassifyCell(lines), c.want)
                << LineClassName(lines[0]) << ", " << LineClassName(lines[1]) << ", " << LineClassName(lines[2]) << ", "
                << LineClassName(lines[3]) << ": got " << CellClassName(ClassifyCell(lines)) << ", want "
                << CellClassName(c.want);
        } while (std::next_permutation(lines, lines + 4));
    }
    // A cell class added below CELL_CLASSES without a row above fails here by name.
    for (int32_t c = 0; c < CELL_CLASSES; ++c) {
        // No row above expects C_FORBIDDEN; the renju test below does.
        if (c == C_FORBIDDEN) continue;
        EXPECT_TRUE(covered[c]) << CellClassName(CellClass(c));
    }
}

// Black under renju: an overline or two fours without a five is forbidden from the lines
// alone; two lines that may be threes leave it to the board's exact test.
TEST(ClassifyCell, RenjuBlackForbiddenFromItsLines) {
    struct Case {
        LineClass lines[4];
        CellClass want;
        // Checked apart from the class, since neither settles the other: an open four beside two
        // threes stays C_OPEN_FOUR with the flag set, while a five beside two threes leaves it
        // clear. One OPEN_THREE or THREE_DOUBLE alone is not enough.
        bool mayBeDoubleThree;
    };
    const Case cases[] = {
        {{OVERLINE, DEAD, DEAD, DEAD}, C_FORBIDDEN, false},
        {{OVERLINE, BLOCKED_FOUR, DEAD, DEAD}, C_FORBIDDEN, false},
        {{BLOCKED_FOUR, BLOCKED_FOUR, DEAD, DEAD}, C_FORBIDDEN, false},
        {{OPEN_FOUR, BLOCKED_FOUR, DEAD, DEAD}, C_FORBIDDEN, false},
        {{DOUBLE_FOUR, DEAD, DEAD, DEAD}, C_FORBIDDEN, false},
        {{FIVE, DOUBLE_FOUR, OVERLINE, DEAD}, C_FIVE, false},  // an exact five is never forbidden
        {{FIVE, OPEN_THREE, OPEN_THREE, DEAD}, C_FIVE, false},
        {{OPEN_FOUR, DEAD, DEAD, DEAD}, C_OPEN_FOUR, false},
        {{OPEN_FOUR, OPEN_THREE, THREE_DOUBLE, DEAD}, C_OPEN_FOUR, true},
        {{BLOCKED_FOUR, OPEN_THREE, DEAD, DEAD}, C_FOUR_THREE, false},
        {{BLOCKED_FOUR, OPEN_THREE, OPEN_THREE, DEAD}, C_FOUR_THREE, true},
        {{OPEN_THREE, THREE_DOUBLE, DEAD, DEAD}, C_DOUBLE_THREE, true},
        {{OPEN_THREE, BLOCKED_THREE, OPEN_TWO, DEAD}, C_THREE_PLUS, false},
    };
    for (const Case& c : cases) {
        LineClass lines[4] = {c.lines[0], c.lines[1], c.lines[2], c.lines[3]};
        // Ascending order first, as in the test above, so that the loop reaches every order: a
        // four, two equal threes and a dead line give 12.
        std::sort(lines, lines + 4);
        do {
            EXPECT_EQ(ClassifyRenjuBlackCell(lines), c.want) << CellClassName(ClassifyRenjuBlackCell(lines));
            // Asked in each order too, because the flag must depend on which lines meet and not on
            // their directions.
            EXPECT_EQ(MayBeDoubleThree(lines), c.mayBeDoubleThree) << CellClassName(c.want);
        } while (std::next_permutation(lines, lines + 4));
    }
}

}  // namespace
