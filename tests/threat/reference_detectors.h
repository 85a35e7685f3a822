#pragma once
// The threat detectors as first written, kept unchanged as the oracle of the fast ones:
// line copies through a cell classified window by window, and a scan over every stone.
#include <algorithm>
#include <cstdint>

#include "board/rules.h"
#include "board/search_board.h"

namespace threat_reference {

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

inline void BuildDirectionBoard(DirectionBoard& dir, const board::SearchBoard& board);  // N from boardRules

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

inline int32_t LineFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);
inline int32_t LineOpenFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive);

// The detectors read N and the rule from board::boardRules.
inline int32_t FourMadeAt(const DirectionBoard& dir, int32_t x, int32_t y);
inline int32_t ScanFours(const DirectionBoard& dir, int32_t side);
inline int32_t OpenFourAt(const DirectionBoard& dir, int32_t x, int32_t y);

}  // namespace threat_reference

namespace threat_reference {
// Cell at line position p of a buffer: positions -2, -1, N and N+1 are BORDER.
inline int32_t At(const LineBuffer& line, int32_t p) { return line.cells[p + 2]; }

inline void CopyLine(LineBuffer& line, const int32_t* source, int32_t windowSize) {
    line.cells[0] = BORDER;
    line.cells[1] = BORDER;
    std::copy(source, source + windowSize, line.cells + 2);
    line.cells[windowSize + 2] = BORDER;
    line.cells[windowSize + 3] = BORDER;
}

// The four lines through (x, y), in the order rows, cols, diagSum, diagDiff, with the
// cell's position on each.
struct LinesThrough {
    LineBuffer lines[4];
    int32_t positions[4];
};

inline void ReadLinesThrough(LinesThrough& out, const DirectionBoard& dir, int32_t x, int32_t y,
                      int32_t windowSize) {
    CopyLine(out.lines[0], dir.rows[x], windowSize);
    CopyLine(out.lines[1], dir.cols[y], windowSize);
    CopyLine(out.lines[2], dir.diagSum[x + y], windowSize);
    CopyLine(out.lines[3], dir.diagDiff[x - y + windowSize - 1], windowSize);
    out.positions[0] = y;
    out.positions[1] = x;
    out.positions[2] = y;
    out.positions[3] = windowSize - 1 - y;
}

// The window move code of line position c on line `block` through (x, y).
inline int32_t CodeOnLine(int32_t block, int32_t c, int32_t x, int32_t y, int32_t windowSize) {
    switch (block) {
        case 0: return c * windowSize + x;
        case 1: return y * windowSize + c;
        case 2: return c * (windowSize - 1) + x + y;
        default: return (windowSize - 1 - c) * (windowSize + 1) + x - y;
    }
}

inline int32_t OneCell(int32_t c) { return LINE_ONE_CELL | c; }
inline int32_t TwoCells(int32_t c1, int32_t c2) { return LINE_TWO_CELLS | (c2 << 8) | c1; }


inline void BuildDirectionBoard(DirectionBoard& dir, const board::SearchBoard& board) {
    const int32_t n = board::boardRules.windowSize;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            dir.rows[x][y] = board.cells[x][y];
            dir.cols[y][x] = board.cells[x][y];
        }
    }
    for (int32_t k = 0; k <= 2 * n - 2; ++k) {
        for (int32_t m = 0; m < n; ++m) {
            const int32_t x = k - m;
            const bool inside = x >= 0 && x < n;
            dir.diagSum[k][m] = inside ? board.cells[x][m] : BORDER;
            dir.diagDiff[k][m] = inside ? board.cells[x][n - 1 - m] : BORDER;
        }
    }
}

inline int32_t LineFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive) {
    const int32_t v = At(line, p);
    if (v == 0) return 0;
    const int32_t lastStart = std::min(p, windowSize - 5);
    for (int32_t t = std::max(p - 4, 0); t <= lastStart; ++t) {
        int32_t stones = 0;
        int32_t empties = 0;
        int32_t e = 0;
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t cell = At(line, t + i);
            if (cell == v) {
                ++stones;
            } else if (cell == 0) {
                ++empties;
                e = i;
            }
        }
        if (stones != 4 || empties != 1) continue;
        // Under exact five a stone in the gap would make six or more.
        if (exactFive && (At(line, t - 1) == v || At(line, t + 5) == v)) continue;

        // The tests read outward one cell at a time, so no read passes position N+1.
        const bool nextEmpty = At(line, t + 5) == 0;
        if (!exactFive) {
            switch (e) {
                case 0:
                    return nextEmpty ? TwoCells(t, t + 5) : OneCell(t);
                case 1:
                    if (nextEmpty && At(line, t + 6) == v && p >= t + 2) return TwoCells(t + 5, t + 1);
                    return OneCell(t + 1);
                case 2:
                    if (nextEmpty && At(line, t + 6) == v && At(line, t + 7) == v && p >= t + 3)
                        return TwoCells(t + 5, t + 2);
                    return OneCell(t + 2);
                case 3:
                    if (nextEmpty && At(line, t + 6) == v && At(line, t + 7) == v &&
                        At(line, t + 8) == v && p == t + 4)
                        return TwoCells(t + 5, t + 3);
                    return OneCell(t + 3);
                default:
                    return OneCell(t + 4);
            }
        }
        // The limits on t are fixed numbers of the rule, not derived from N.
        switch (e) {
            case 0:
                return nextEmpty && At(line, t + 6) != v ? TwoCells(t, t + 5) : OneCell(t);
            case 1:
                if (nextEmpty && t <= 8 && At(line, t + 6) == v && At(line, t + 7) != v && p >= t + 2)
                    return TwoCells(t + 5, t + 1);
                return OneCell(t + 1);
            case 2:
                if (nextEmpty && t <= 7 && At(line, t + 6) == v && At(line, t + 7) == v &&
                    At(line, t + 8) != v && p >= t + 3)
                    return TwoCells(t + 5, t + 2);
                return OneCell(t + 2);
            case 3:
                if (nextEmpty && t <= 6 && At(line, t + 6) == v && At(line, t + 7) == v &&
                    At(line, t + 8) == v && At(line, t + 9) != v && p == t + 4)
                    return TwoCells(t + 5, t + 3);
                return OneCell(t + 3);
            default:
                return OneCell(t + 4);
        }
    }
    return 0;
}

inline int32_t LineOpenFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive) {
    const int32_t v = At(line, p);
    if (v == 0) return 0;
    const int32_t lastStart = std::min(p, windowSize - 4);
    for (int32_t q = std::max(p - 3, 0); q <= lastStart; ++q) {
        if (At(line, q) != v || At(line, q + 1) != v || At(line, q + 2) != v || At(line, q + 3) != v)
            continue;
        if (At(line, q - 1) != 0 || At(line, q + 4) != 0) continue;
        if (exactFive && (At(line, q - 2) == v || At(line, q + 5) == v)) continue;
        return 1;
    }
    return 0;
}

inline int32_t FourMadeAt(const DirectionBoard& dir, int32_t x, int32_t y) {
    const int32_t n = board::boardRules.windowSize;
    const bool exactFive = board::boardRules.exactFive != 0;
    LinesThrough through;
    ReadLinesThrough(through, dir, x, y, n);

    int32_t reports[4];
    for (int32_t i = 0; i < 4; ++i) reports[i] = LineFourAt(through.lines[i], through.positions[i], n, exactFive);

    for (int32_t i = 0; i < 4; ++i) {
        if (reports[i] >= LINE_TWO_CELLS) return WIN_FLAG | CodeOnLine(i, reports[i] & 0xff, x, y, n);
    }
    int32_t count = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (reports[i] == 0) continue;
        if (first < 0) first = i;
        ++count;
    }
    if (count == 0) return 0;
    const int32_t code = CodeOnLine(first, reports[first] & 0xff, x, y, n);
    return (count == 1 ? FOUR_FLAG : WIN_FLAG) | code;
}

inline int32_t ScanFours(const DirectionBoard& dir, int32_t side) {
    const int32_t n = board::boardRules.windowSize;
    int32_t remembered = 0;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (dir.rows[x][y] != side) continue;
            const int32_t r = FourMadeAt(dir, x, y);
            if (r >= WIN_FLAG) return r;
            if (r != 0 && remembered != 0 && r != remembered) return r | WIN_FLAG;
            if (r != 0) remembered = r;
        }
    }
    return remembered;
}

inline int32_t OpenFourAt(const DirectionBoard& dir, int32_t x, int32_t y) {
    const int32_t n = board::boardRules.windowSize;
    const bool exactFive = board::boardRules.exactFive != 0;
    LinesThrough through;
    ReadLinesThrough(through, dir, x, y, n);
    for (int32_t i = 0; i < 4; ++i) {
        if (LineOpenFourAt(through.lines[i], through.positions[i], n, exactFive)) return 1;
    }
    return 0;
}

}  // namespace threat_reference
