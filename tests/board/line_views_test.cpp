#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/search_board.h"
#include "board_fixtures.h"

using board::BORDER;
using board::CellLines;
using board::ReadCellLines;
using board::SearchBoard;

namespace {

// Every cell holds its own window code plus 100, so a buffer entry names its cell.
SearchBoard NumberedBoard(int32_t n) {
    SearchBoard b{};
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) b.cells[x][y] = 100 + x + n * y;
    return b;
}

// The line positions 0..N-1 as a list of cells "(x,y)" or "#" off the window.
std::string Describe(const board::LineBuffer& line, int32_t n) {
    std::string out;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t v = line.cells[2 + p];
        if (!out.empty()) out += ' ';
        out += v == BORDER ? std::string("#")
                           : "(" + std::to_string((v - 100) % n) + "," + std::to_string((v - 100) / n) + ")";
    }
    return out;
}

struct ViewCase {
    int32_t n, x, y, line;
    const char* cells;
    int32_t position;
};

const ViewCase VIEW_CASES[] = {
    // corner (0, 0): the anti-diagonal is the cell alone, the diagonal the whole main one
    {4, 0, 0, 0, "(0,0) (0,1) (0,2) (0,3)", 0},
    {4, 0, 0, 1, "(0,0) (1,0) (2,0) (3,0)", 0},
    {4, 0, 0, 2, "(0,0) # # #", 0},
    {4, 0, 0, 3, "(3,3) (2,2) (1,1) (0,0)", 3},
    // (N - 1, 0): the whole anti-diagonal, and a diagonal of one cell at position N - 1
    {4, 3, 0, 2, "(3,0) (2,1) (1,2) (0,3)", 0},
    {4, 3, 0, 3, "# # # (3,0)", 3},
    // inner cells: both diagonals partly off the window
    {5, 3, 2, 2, "# (4,1) (3,2) (2,3) (1,4)", 2},
    {5, 3, 2, 3, "# (4,3) (3,2) (2,1) (1,0)", 2},
    {5, 1, 3, 2, "(4,0) (3,1) (2,2) (1,3) (0,4)", 3},
    {5, 1, 3, 3, "(2,4) (1,3) (0,2) # #", 1},
    // a window of one cell
    {1, 0, 0, 0, "(0,0)", 0},
    {1, 0, 0, 1, "(0,0)", 0},
    {1, 0, 0, 2, "(0,0)", 0},
    {1, 0, 0, 3, "(0,0)", 0},
};

}  // namespace

TEST(ReadCellLines, EdgeCells) {
    for (const ViewCase& t : VIEW_CASES) {
        SCOPED_TRACE(testing::Message() << "N=" << t.n << " (" << t.x << "," << t.y << ") line " << t.line);
        const SearchBoard b = NumberedBoard(t.n);
        const CellLines lines = ReadCellLines(b, t.x, t.y, t.n);
        EXPECT_EQ(Describe(lines.lines[t.line], t.n), t.cells);
        EXPECT_EQ(lines.positions[t.line], t.position);
        EXPECT_EQ(lines.board, &b);
    }
}

// Every line of every cell at every window size: the sentinels, the cell at its own
// position, and exactly the window cells on the line's direction, in line order.
TEST(ReadCellLines, AllCellsAllSizes) {
    for (int32_t n = 1; n <= board::MAX_WINDOW; ++n) {
        const SearchBoard b = NumberedBoard(n);
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                SCOPED_TRACE(testing::Message() << "N=" << n << " (" << x << "," << y << ")");
                const CellLines lines = ReadCellLines(b, x, y, n);
                for (int i = 0; i < 4; ++i) {
                    const int32_t* e = lines.lines[i].cells;
                    EXPECT_EQ(e[0], BORDER);
                    EXPECT_EQ(e[1], BORDER);
                    EXPECT_EQ(e[n + 2], BORDER);
                    EXPECT_EQ(e[n + 3], BORDER);
                    EXPECT_EQ(e[2 + lines.positions[i]], b.cells[x][y]) << "line " << i;
                }
                // Each window cell (a, b) on a line stands at the position given by its
                // coordinate along the line; all other positions are off the window.
                for (int i = 0; i < 4; ++i) {
                    std::vector<int32_t> want(n, BORDER);
                    for (int32_t a = 0; a < n; ++a) {
                        for (int32_t c = 0; c < n; ++c) {
                            const bool on = i == 0 ? a == x : i == 1 ? c == y : i == 2 ? a + c == x + y : a - c == x - y;
                            if (!on) continue;
                            const int32_t p = i == 0 ? c : i == 1 ? a : i == 2 ? c : n - 1 - c;
                            want[p] = b.cells[a][c];
                        }
                    }
                    EXPECT_EQ(std::vector<int32_t>(lines.lines[i].cells + 2, lines.lines[i].cells + 2 + n), want)
                        << "line " << i;
                }
            }
        }
    }
}

TEST(ReadCellLines, ReadsTheCurrentBoardAndLeavesItAlone) {
    const board_test::RulesScope rules(6, false);
    SearchBoard b{};
    b.cells[2][3] = 1;
    b.cells[4][1] = -1;
    b.stoneCount = 2;
    const SearchBoard before = b;
    const CellLines lines = ReadCellLines(b, 3, 2);  // N from the settings
    EXPECT_EQ(lines.lines[2].cells[2 + 1], -1);     // (4, 1) on x + y = 5
    EXPECT_EQ(lines.lines[2].cells[2 + 3], 1);      // (2, 3)
    EXPECT_EQ(lines.lines[2].cells[2 + 6], BORDER);
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
}

TEST(SetCentre, WritesTheCellOnAllFourLines) {
    const SearchBoard b = NumberedBoard(7);
    CellLines lines = ReadCellLines(b, 5, 1, 7);
    board::SetCentre(lines, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines.lines[i].cells[2 + lines.positions[i]], -1);
    EXPECT_EQ(lines.lines[1].cells[2 + 4], b.cells[4][1]);  // neighbours untouched
    EXPECT_EQ(b.cells[5][1], 100 + 5 + 7);                  // the board is not written
}
