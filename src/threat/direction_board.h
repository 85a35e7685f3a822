#pragma once
// A four-direction copy of the window on which the threat searches play, and the
// detectors of fours and open fours that read it.
//
// Every line of the window (x fixed, y fixed, x+y fixed, x-y fixed) is held as bit
// masks over its positions: the stones of each side and the positions that lie on the
// window. The detectors work on whole lines with a few shifts and masks, and a stone
// is placed or taken back by changing its four lines. Per line stone counts let the
// scans visit only the lines that can hold a four at all.
#include <cstdint>

#include "board/search_board.h"

namespace threat {

using board::BORDER;
using board::LineBuffer;
using board::MAX_WINDOW;

// Line indices: the lines with x fixed, then y fixed, then x+y fixed, then x-y fixed.
constexpr int32_t ROW_LINES = 0;                                   // line x, position y
constexpr int32_t COL_LINES = MAX_WINDOW;                          // line y, position x
constexpr int32_t SUM_LINES = 2 * MAX_WINDOW;                      // line x+y, position y
constexpr int32_t DIFF_LINES = SUM_LINES + 2 * MAX_WINDOW - 1;     // line x-y+N-1, position N-1-y
constexpr int32_t LINE_COUNT = DIFF_LINES + 2 * MAX_WINDOW - 1;
static_assert(LINE_COUNT <= 128, "the line sets are two 64-bit words");

struct LineSet {
    uint64_t words[2];
};

struct DirectionBoard {
    int32_t windowSize;                 // N of the board it was built from
    uint32_t stones[2][LINE_COUNT];     // [0] side +1, [1] side -1: bit p = a stone at position p
    uint32_t inside[LINE_COUNT];        // positions on the window (all N for rows and columns)
    uint8_t counts[2][LINE_COUNT];      // stones of each side on each line
    LineSet threeOrMore[2];             // lines with at least three stones of a side
    LineSet fourOrMore[2];              // ... with at least four
};

inline int32_t LineSide(int32_t side) { return side > 0 ? 0 : 1; }

void BuildDirectionBoard(DirectionBoard& dir, const board::SearchBoard& board);  // N from boardRules

// The value at (x, y): +1, -1 or 0.
inline int32_t DirectionCell(const DirectionBoard& dir, int32_t x, int32_t y) {
    const uint32_t bit = 1u << y;
    if (dir.stones[0][ROW_LINES + x] & bit) return 1;
    if (dir.stones[1][ROW_LINES + x] & bit) return -1;
    return 0;
}

namespace detail {

inline void AddToLine(DirectionBoard& dir, int32_t s, int32_t line, int32_t p) {
    dir.stones[s][line] |= 1u << p;
    const int32_t count = ++dir.counts[s][line];
    const uint64_t bit = uint64_t{1} << (line & 63);
    if (count == 3) dir.threeOrMore[s].words[line >> 6] |= bit;
    if (count == 4) dir.fourOrMore[s].words[line >> 6] |= bit;
}

inline void RemoveFromLine(DirectionBoard& dir, int32_t s, int32_t line, int32_t p) {
    dir.stones[s][line] &= ~(1u << p);
    const int32_t count = dir.counts[s][line]--;
    const uint64_t bit = uint64_t{1} << (line & 63);
    if (count == 3) dir.threeOrMore[s].words[line >> 6] &= ~bit;
    if (count == 4) dir.fourOrMore[s].words[line >> 6] &= ~bit;
}

}  // namespace detail

// Puts a stone of side (+1 or -1) on the empty cell (x, y), on all four of its lines.
inline void PlaceDirectionStone(DirectionBoard& dir, int32_t x, int32_t y, int32_t side) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    detail::AddToLine(dir, s, ROW_LINES + x, y);
    detail::AddToLine(dir, s, COL_LINES + y, x);
    detail::AddToLine(dir, s, SUM_LINES + x + y, y);
    detail::AddToLine(dir, s, DIFF_LINES + x - y + n - 1, n - 1 - y);
}

// Takes the stone of side off (x, y).
inline void RemoveDirectionStone(DirectionBoard& dir, int32_t x, int32_t y, int32_t side) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    detail::RemoveFromLine(dir, s, ROW_LINES + x, y);
    detail::RemoveFromLine(dir, s, COL_LINES + y, x);
    detail::RemoveFromLine(dir, s, SUM_LINES + x + y, y);
    detail::RemoveFromLine(dir, s, DIFF_LINES + x - y + n - 1, n - 1 - y);
}

// LineFourAt reports.
constexpr int32_t LINE_ONE_CELL = 0x100;     // | cell position in bits 0-7
constexpr int32_t LINE_TWO_CELLS = 0x10000;  // | first cell bits 0-7, second bits 8-15
// FourMadeAt / ScanFours reports.
constexpr int32_t FOUR_FLAG = 0x10000;   // exactly one completing cell, in bits 0-15
constexpr int32_t WIN_FLAG = 0x1000000;  // two or more; bits 0-15 hold one of them

// The classifiers on one line given as masks: own = positions of the examined side's
// stones (the stone at p among them), empty = empty positions on the window.
int32_t LineFourAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive);
bool LineOpenFourAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive);

// The same on a line buffer (positions 0..N-1 at entries 2..N+1).
int32_t LineFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);
int32_t LineOpenFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);

// The detectors read the rule from board::boardRules.
int32_t FourMadeAt(const DirectionBoard& dir, int32_t x, int32_t y);
int32_t ScanFours(const DirectionBoard& dir, int32_t side);
int32_t OpenFourAt(const DirectionBoard& dir, int32_t x, int32_t y);

// FourMadeAt and OpenFourAt as if a stone of side stood on the empty cell (x, y).
int32_t FourMadeIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side);
int32_t OpenFourIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side);

// Empty cells where a stone of side can make a four or an open four (a superset: every
// cell for which FourMadeIfPlaced or OpenFourIfPlaced is non-zero is among them), as
// one mask of y per x.
struct CellColumns {
    uint32_t columns[MAX_WINDOW];  // bit y of columns[x]: the cell (x, y)
    uint32_t used;                 // bit x: columns[x] is not 0
};
void FourMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out);

}  // namespace threat
