#pragma once
// Static evaluation of a window position for the side that has just played, from
// pattern counts cached per stone and recomputed only around changed cells.
#include <cstdint>

#include "board/line_masks.h"
#include "board/rules.h"
#include "board/search_board.h"

namespace board {

// Tally of the four line patterns of one stone, in the cache's counter order.
struct StoneCounts {
    int32_t fives;
    int32_t openFours;
    int32_t fours;
    int32_t openThrees;
    int32_t closedThrees;
    int32_t openTwos;
    int32_t closedTwos;
};

struct PatternCache {
    int32_t remembered[MAX_WINDOW][MAX_WINDOW];  // the board as of the last count
    // Plane 0: stones of the evaluated side, plane 1: the other side's. The planes are
    // relative to that side, so every count between two clears must be for the same side.
    StoneCounts planes[2][MAX_WINDOW][MAX_WINDOW];
    int64_t recomputedStones;  // stone entries recomputed since the clear (for tests)

    // What the entries are made from, always matching the remembered board: its line
    // masks and, for every stone, its pattern code on each of its four lines. A count
    // reclassifies only the lines a change reaches.
    LineMasks masks;
    uint8_t codes[MAX_WINDOW][MAX_WINDOW][LINE_DIRECTIONS];  // [x][y][direction]
    BoardRules rules;  // the settings masks and codes were made under
    // The plane entries summed over the remembered board's stones, kept as entries change;
    // sumsSide is the evaluated side they were summed for (0: to be summed afresh).
    StoneCounts sums[2];
    int32_t sumsSide;
};
extern PatternCache patternCache;  // the only instance; reset by each move request

struct PatternTotals {
    int32_t fives, openFours, fours, openThrees, closedThrees, openTwos, closedTwos;
    int32_t doubleFour, doubleOpenThree, fourThree;  // flags, 0 or 1
};

void ClearPatternCache();  // zeroes the N x N corner (N from boardRules)
void CountPatterns(SearchBoard& board, int32_t side, PatternTotals& own, PatternTotals& other);
int32_t EvaluateTotals(const PatternTotals& own, const PatternTotals& other);
int32_t EvaluatePosition(SearchBoard& board, int32_t side);

}  // namespace board
