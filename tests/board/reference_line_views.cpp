#include "reference_board.h"

namespace board_reference {
using namespace board;

CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y, int32_t windowSize) {
    const int32_t n = windowSize;
    CellLines out;
    out.board = &board;
    out.positions[0] = y;
    out.positions[1] = x;
    out.positions[2] = y;
    out.positions[3] = n - 1 - y;

    for (LineBuffer& line : out.lines) {
        line.cells[0] = BORDER;
        line.cells[1] = BORDER;
        line.cells[n + 2] = BORDER;
        line.cells[n + 3] = BORDER;
    }

    int32_t* column = out.lines[0].cells + 2;
    int32_t* row = out.lines[1].cells + 2;
    for (int32_t p = 0; p < n; ++p) {
        column[p] = board.cells[x][p];
        row[p] = board.cells[p][y];
    }

    // Anti-diagonal x + y = s: position p is the cell (s - p, p).
    int32_t* anti = out.lines[2].cells + 2;
    const int32_t s = x + y;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t cx = s - p;
        anti[p] = (cx >= 0 && cx < n) ? board.cells[cx][p] : BORDER;
    }

    // Diagonal x - y fixed, read from the high-y end: position p is (t - p, N - 1 - p).
    int32_t* diag = out.lines[3].cells + 2;
    const int32_t t = x - y + n - 1;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t cx = t - p;
        diag[p] = (cx >= 0 && cx < n) ? board.cells[cx][n - 1 - p] : BORDER;
    }
    return out;
}

CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y) {
    return board_reference::ReadCellLines(board, x, y, boardRules.windowSize);
}

}  // namespace board_reference
