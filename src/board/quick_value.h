#pragma once
// The one-ply value of an empty cell for the side about to move, and the opening
// chooser that plays the first moves (and the fallback) by it.
#include <cstdint>

#include "board/classifier.h"
#include "board/search_board.h"

namespace board {

// Tally of the line patterns of one stone on one cell.
struct PatternCounts {
    int32_t closedTwos;
    int32_t openTwos;
    int32_t closedThrees;
    int32_t openThrees;
    int32_t fours;      // FOUR adds its multiplicity, OPEN_FOUR adds 1
    int32_t openFours;
    int32_t fives;
};

void TallyPattern(PatternCounts& counts, LinePattern pattern);
// Classifies the four lines at the cell's own positions (N and rule from boardRules).
PatternCounts TallyCellLines(const CellLines& lines);

// The mover's stone on the cell.
inline int32_t AttackValue(const PatternCounts& a) {
    return a.closedTwos + 5 * a.openTwos + 6 * a.closedThrees + 10 * a.openThrees + 12 * a.fours +
           100 * (a.openThrees >= 2) + 3000 * (a.fours >= 1 && a.openThrees >= 1) + 6000 * a.openFours +
           4000 * (a.fours >= 2) + 1000000 * a.fives;
}

// The opponent's stone there; closed twos carry no weight.
inline int32_t DefenceValue(const PatternCounts& d) {
    return 2 * d.openTwos + 3 * d.closedThrees + 7 * d.openThrees + 8 * d.fours + 15 * (d.openThrees >= 2) +
           1500 * (d.fours >= 1 && d.openThrees >= 1) + 3000 * d.openFours + 2000 * (d.fours >= 2) +
           50000 * d.fives;
}

// The tally of one line's pattern, by pattern code, as TallyPattern counts it.
constexpr PatternCounts CODE_TALLY[PATTERN_CODE_COUNT] = {
    {0, 0, 0, 0, 0, 0, 0},  // NONE
    {1, 0, 0, 0, 0, 0, 0},  // CLOSED_TWO
    {0, 1, 0, 0, 0, 0, 0},  // OPEN_TWO
    {0, 0, 1, 0, 0, 0, 0},  // CLOSED_THREE
    {0, 0, 0, 1, 0, 0, 0},  // OPEN_THREE
    {0, 0, 0, 0, 1, 0, 0},  // FOUR
    {0, 0, 0, 0, 2, 0, 0},  // FOUR twice
    {0, 0, 0, 0, 1, 1, 0},  // OPEN_FOUR: a four and an open four
    {0, 0, 0, 0, 0, 0, 1},  // FIVE
    {0, 0, 0, 0, 0, 0, 0},  // OVERLINE
};

// The quick value taken apart for the incremental candidate table. Per pattern code: the
// linear part of 8 * AttackValue and of 5 * DefenceValue, and the fours and open threes
// (fours << 4 | openThrees, neither above 8 over four lines) that the threshold terms
// read. Per sum of those over four lines: the threshold terms.
struct CodeWeight {
    int32_t attack8;
    int32_t defence5;
    uint32_t foursThrees;
};
constexpr CodeWeight MakeCodeWeight(const PatternCounts& c) {
    return {8 * (c.closedTwos + 5 * c.openTwos + 6 * c.closedThrees + 10 * c.openThrees + 12 * c.fours +
                 6000 * c.openFours + 1000000 * c.fives),
            5 * (2 * c.openTwos + 3 * c.closedThrees + 7 * c.openThrees + 8 * c.fours + 3000 * c.openFours +
                 50000 * c.fives),
            uint32_t(c.fours) << 4 | uint32_t(c.openThrees)};
}

// The weights of two lines at once, by code pair (first code * 16 + second).
struct PairWeightTable {
    CodeWeight weights[256];
};
constexpr PairWeightTable MakePairWeightTable() {
    PairWeightTable t{};
    for (int32_t a = 0; a < PATTERN_CODE_COUNT; ++a) {
        for (int32_t b = 0; b < PATTERN_CODE_COUNT; ++b) {
            const CodeWeight p = MakeCodeWeight(CODE_TALLY[a]), q = MakeCodeWeight(CODE_TALLY[b]);
            t.weights[a * 16 + b] = {p.attack8 + q.attack8, p.defence5 + q.defence5, p.foursThrees + q.foursThrees};
        }
    }
    return t;
}
constexpr PairWeightTable PAIR_WEIGHT = MakePairWeightTable();

struct ThresholdWeight {
    int32_t attack8;
    int32_t defence5;
};
struct ThresholdTable {
    ThresholdWeight weights[256];  // by fours << 4 | openThrees
};
constexpr ThresholdTable MakeThresholdTable() {
    ThresholdTable t{};
    for (uint32_t i = 0; i < 256; ++i) {
        const int32_t fours = int32_t(i >> 4), openThrees = int32_t(i & 15);
        t.weights[i] = {8 * (100 * (openThrees >= 2) + 3000 * (fours >= 1 && openThrees >= 1) + 4000 * (fours >= 2)),
                        5 * (15 * (openThrees >= 2) + 1500 * (fours >= 1 && openThrees >= 1) + 2000 * (fours >= 2))};
    }
    return t;
}
constexpr ThresholdTable THRESHOLD_WEIGHT = MakeThresholdTable();

// The two values of an empty cell from the pattern codes a stone of +1 (first) and of -1
// (second) would form on its four lines: for each side 8 * AttackValue of its own tally
// plus 5 * DefenceValue of the other side's, as QuickCellValue weighs them.
struct CellValues {
    int32_t first;
    int32_t second;
};
inline CellValues QuickValuesOfCodes(const uint8_t (&first)[4], const uint8_t (&second)[4]) {
    const CodeWeight& a = PAIR_WEIGHT.weights[first[0] * 16 + first[1]];
    const CodeWeight& b = PAIR_WEIGHT.weights[first[2] * 16 + first[3]];
    const CodeWeight& c = PAIR_WEIGHT.weights[second[0] * 16 + second[1]];
    const CodeWeight& d = PAIR_WEIGHT.weights[second[2] * 16 + second[3]];
    const ThresholdWeight& own = THRESHOLD_WEIGHT.weights[a.foursThrees + b.foursThrees];
    const ThresholdWeight& other = THRESHOLD_WEIGHT.weights[c.foursThrees + d.foursThrees];
    return {a.attack8 + b.attack8 + own.attack8 + c.defence5 + d.defence5 + other.defence5,
            c.attack8 + d.attack8 + other.attack8 + a.defence5 + b.defence5 + own.defence5};
}

// Precondition: (x, y) empty. Leaves cells and stoneCount as it found them.
int32_t QuickCellValue(SearchBoard& board, int32_t x, int32_t y, int32_t side);

// Window move code for the first moves of a game, and the fallback of root selection.
// Precondition: at least one empty window cell; a full window (more than one stone
// and no empty cell) gives -1.
int32_t ChooseOpeningMove(SearchBoard& board);

}  // namespace board
