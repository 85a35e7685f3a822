#pragma once
// The working board of a move request and the four lines read through a cell.
//
// Window cell (x, y), 0 <= x, y < N, has the window move code x + N*y; x is the first
// index of `cells`. +1 is the player who moved first in the game, -1 the other, 0 empty.
#include <cstdint>
#include <cstring>

#include "board/rules.h"

namespace board {

constexpr int32_t MAX_WINDOW = 20;
constexpr int32_t BORDER = 1024;  // a position off the window, in line buffers

struct SearchBoard {
    int32_t cells[MAX_WINDOW][MAX_WINDOW];  // [x][y]; only the N x N corner is meaningful
    int32_t stoneCount;                     // parity gives the side to move
};

// +1 when the stone count is even, else -1.
inline int32_t SideToMove(const SearchBoard& board) { return (board.stoneCount & 1) ? -1 : 1; }

// One line of the window: entries 0, 1 and N+2, N+3 are BORDER, entry 2+p holds
// line position p (BORDER where a diagonal position lies off the window).
struct LineBuffer {
    int32_t cells[MAX_WINDOW + 4];
};

// The four lines through one cell, in the fixed order x fixed, y fixed, x+y fixed,
// x-y fixed, with the position of the cell itself on each (y, x, y, N-1-y).
struct CellLines {
    LineBuffer lines[4];
    int32_t positions[4];
    const SearchBoard* board;
};

CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y, int32_t windowSize);
CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y);  // N from boardRules

// Writes value at the cell's own position in all four buffers, to see the lines with
// another stone there without reading the board again.
inline void SetCentre(CellLines& lines, int32_t value) {
    for (int i = 0; i < 4; ++i) lines.lines[i].cells[2 + lines.positions[i]] = value;
}

// Whether two columns of cells differ anywhere, past the window too: the incremental
// tables compare whole columns at once and scan only the window cells of those that differ.
inline bool ColumnDiffers(const int32_t (&a)[MAX_WINDOW], const int32_t (&b)[MAX_WINDOW]) {
    int32_t diff = 0;
    for (int32_t y = 0; y < MAX_WINDOW; ++y) diff |= a[y] ^ b[y];
    return diff != 0;
}

// The positions y < n where two columns of cells differ, one bit each. The columns are
// compared two cells at a time; a column whose cells mostly agree costs ten compares.
inline uint32_t DifferingCells(const int32_t (&a)[MAX_WINDOW], const int32_t (&b)[MAX_WINDOW], int32_t n) {
    uint32_t bits = 0;
    for (int32_t y = 0; y < MAX_WINDOW; y += 2) {
        uint64_t u, v;
        std::memcpy(&u, a + y, sizeof u);
        std::memcpy(&v, b + y, sizeof v);
        if (u == v) continue;
        bits |= uint32_t(a[y] != b[y]) << y | uint32_t(a[y + 1] != b[y + 1]) << (y + 1);
    }
    return bits & ((uint32_t(1) << n) - 1);
}

// Places a stone for a look-ahead and takes it back when the scope ends.
struct ScopedStone {
    ScopedStone(SearchBoard& b, int32_t x, int32_t y, int32_t side) : board(b), cx(x), cy(y) {
        board.cells[cx][cy] = side;
        ++board.stoneCount;
    }
    ~ScopedStone() {
        board.cells[cx][cy] = 0;
        --board.stoneCount;
    }
    ScopedStone(const ScopedStone&) = delete;
    ScopedStone& operator=(const ScopedStone&) = delete;
    SearchBoard& board;
    int32_t cx, cy;
};

}  // namespace board
