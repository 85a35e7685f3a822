#pragma once
// The line pattern classifier: the best shape the stone at one position of a line
// forms with its own colour on that line, under the free or the exact-five rule.
#include <cstdint>

#include "board/search_board.h"

namespace board {

// Results are compared numerically: the values are load-bearing.
enum PatternClass : int32_t {
    NONE = 0,
    CLOSED_TWO = 3,
    OPEN_TWO = 4,
    CLOSED_THREE = 5,
    OPEN_THREE = 6,
    FOUR = 7,
    OPEN_FOUR = 8,
    FIVE = 10,
    OVERLINE = 12,
};

using LinePattern = int32_t;  // class * 65536 + multiplicity (2 only for a double FOUR)

constexpr LinePattern MakeLinePattern(PatternClass c, int32_t multiplicity = 1) {
    return c == NONE ? 0 : int32_t(c) * 65536 + multiplicity;
}
constexpr PatternClass ClassOf(LinePattern p) { return PatternClass(p >> 16); }
constexpr int32_t MultiplicityOf(LinePattern p) { return p & 0xffff; }

static_assert(MakeLinePattern(FOUR, 2) == 0x70002);
static_assert(MakeLinePattern(FOUR, 2) < MakeLinePattern(OPEN_FOUR, 1));

// The core classifier, every input explicit. c is a position 0..N-1 of the line;
// an empty cell there gives 0.
LinePattern ClassifyLine(const LineBuffer& line, int32_t c, int32_t windowSize, bool exactFive);
// The same with N and the rule from boardRules.
LinePattern ClassifyLine(const LineBuffer& line, int32_t c);

}  // namespace board
