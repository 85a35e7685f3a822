#pragma once
// A four-direction copy of the window on which the threat searches play, and the
// detectors of fours and open fours that read it.
#include <cstdint>

#include "board/search_board.h"

namespace threat {

using board::BORDER;
using board::LineBuffer;
using board::MAX_WINDOW;

// Each line through a cell is a contiguous run in one of four blocks.
struct DirectionBoard {
    int32_t rows[MAX_WINDOW][MAX_WINDOW];          // line x, position y: cell (x, y)
    int32_t cols[MAX_WINDOW][MAX_WINDOW];          // line y, position x: cell (x, y)
    int32_t diagSum[2 * MAX_WINDOW - 1][MAX_WINDOW];   // line x+y, position y
    int32_t diagDiff[2 * MAX_WINDOW - 1][MAX_WINDOW];  // line x-y+N-1, position N-1-y
};

void BuildDirectionBoard(DirectionBoard& dir, const board::SearchBoard& board);  // N from boardRules

// Writes value (a side, or 0 to take a stone back) at the cell's four places.
inline void SetDirectionCell(DirectionBoard& dir, int32_t x, int32_t y, int32_t value,
                             int32_t windowSize) {
    dir.rows[x][y] = value;
    dir.cols[y][x] = value;
    dir.diagSum[x + y][y] = value;
    dir.diagDiff[x - y + windowSize - 1][windowSize - 1 - y] = value;
}

// LineFourAt reports.
constexpr int32_t LINE_ONE_CELL = 0x100;     // | cell position in bits 0-7
constexpr int32_t LINE_TWO_CELLS = 0x10000;  // | first cell bits 0-7, second bits 8-15
// FourMadeAt / ScanFours reports.
constexpr int32_t FOUR_FLAG = 0x10000;   // exactly one completing cell, in bits 0-15
constexpr int32_t WIN_FLAG = 0x1000000;  // two or more; bits 0-15 hold one of them

int32_t LineFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);
int32_t LineOpenFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);

// The detectors read N and the rule from board::boardRules.
int32_t FourMadeAt(const DirectionBoard& dir, int32_t x, int32_t y);
int32_t ScanFours(const DirectionBoard& dir, int32_t side);
int32_t OpenFourAt(const DirectionBoard& dir, int32_t x, int32_t y);

}  // namespace threat
