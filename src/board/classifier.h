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

// The classifier's result as a small index, the form the pattern tables hold it in.
enum PatternCode : uint8_t {
    CODE_NONE,
    CODE_CLOSED_TWO,
    CODE_OPEN_TWO,
    CODE_CLOSED_THREE,
    CODE_OPEN_THREE,
    CODE_FOUR,
    CODE_DOUBLE_FOUR,
    CODE_OPEN_FOUR,
    CODE_FIVE,
    CODE_OVERLINE,
    PATTERN_CODE_COUNT,
};
constexpr LinePattern CODE_PATTERN[PATTERN_CODE_COUNT] = {
    0,
    MakeLinePattern(CLOSED_TWO),
    MakeLinePattern(OPEN_TWO),
    MakeLinePattern(CLOSED_THREE),
    MakeLinePattern(OPEN_THREE),
    MakeLinePattern(FOUR, 1),
    MakeLinePattern(FOUR, 2),
    MakeLinePattern(OPEN_FOUR),
    MakeLinePattern(FIVE),
    MakeLinePattern(OVERLINE),
};

// Table-driven classification. A result depends only on the cells up to five positions
// on either side of the stone, and on each side only up to the first blocked cell (an
// opponent's stone or a position off the window). One side is therefore one of 63
// states: k cells before the first blocked one (k = 5 when none of the five is
// blocked) and which of them are own, numbered 2^k - 1 + own bits (nearest in bit 0).
// The key of a stone is left state * 64 + right state, left being toward position 0.
//
// The exact-five rule also depends on the stone's absolute position, through the fixed
// window-start limits of its double fours and extended threes. Each of those tests needs
// the stone two to four cells into a window that starts past its limit, so none is cut
// off for a stone at 10 or below, every one is from 14 on (every window through the
// stone starts past every limit), and each place in between has its own table.
constexpr int32_t SIDE_STATES = 63;
constexpr int32_t PATTERN_KEYS = 64 * 64;
constexpr int32_t EXACT_FIRST_PLACE = 10;
constexpr int32_t EXACT_PLACES = 5;  // positions <= 10, 11, 12, 13, >= 14

struct PatternTables {
    // Side keys from a line view (two bits a cell: own in the low bit, blocked in the high
    // one) of the five cells of one side. leftKey reads the cells c-5..c-1 (c-1 in the
    // highest pair) and gives left state * 64; rightKey reads c+1..c+5 (c+1 in the lowest
    // pair) and gives the right state.
    uint16_t leftKey[1024];
    uint16_t rightKey[1024];
    uint8_t freeRule[PATTERN_KEYS];                 // PatternCode by key
    uint8_t exactRule[EXACT_PLACES][PATTERN_KEYS];  // PatternCode by place and key
};
extern const PatternTables patternTables;  // built at start-up from the window rules

constexpr int32_t ExactPlace(int32_t c) {
    return c <= EXACT_FIRST_PLACE                      ? 0
           : c >= EXACT_FIRST_PLACE + EXACT_PLACES - 1 ? EXACT_PLACES - 1
                                                       : c - EXACT_FIRST_PLACE;
}

// The table for a stone at line position c under the rule.
inline const uint8_t* RuleTable(bool exactFive, int32_t c) {
    return exactFive ? patternTables.exactRule[ExactPlace(c)] : patternTables.freeRule;
}

// The core classifier, every input explicit. c is a position 0..N-1 of the line;
// an empty cell there gives 0.
LinePattern ClassifyLine(const LineBuffer& line, int32_t c, int32_t windowSize, bool exactFive);
// The same with N and the rule from boardRules.
LinePattern ClassifyLine(const LineBuffer& line, int32_t c);

}  // namespace board
