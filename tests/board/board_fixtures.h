#pragma once
// Text fixtures for the board tests: 'X' is +1, 'O' is -1, '.' or '_' empty, '#' a
// position off the window (line buffers only).
#include <cstring>
#include <initializer_list>

#include "board/rules.h"
#include "board/search_board.h"

namespace board_test {

inline int32_t CellOf(char ch) {
    switch (ch) {
        case 'X': return 1;
        case 'O': return -1;
        case '#': return board::BORDER;
        default: return 0;
    }
}

// A line of n positions; positions past the text are empty.
inline board::LineBuffer MakeLine(const char* text, int32_t n) {
    board::LineBuffer line{};
    line.cells[0] = line.cells[1] = board::BORDER;
    line.cells[n + 2] = line.cells[n + 3] = board::BORDER;
    const int32_t len = static_cast<int32_t>(std::strlen(text));
    for (int32_t p = 0; p < n; ++p) line.cells[2 + p] = p < len ? CellOf(text[p]) : 0;
    return line;
}

// Rows are y = 0, 1, ...; the character at index x is the cell (x, y). Cells outside
// the rows are empty.
inline board::SearchBoard MakeBoard(std::initializer_list<const char*> rows) {
    board::SearchBoard b{};
    int32_t y = 0;
    for (const char* row : rows) {
        for (int32_t x = 0; row[x] != '\0'; ++x) {
            b.cells[x][y] = CellOf(row[x]);
            if (b.cells[x][y] != 0) ++b.stoneCount;
        }
        ++y;
    }
    return b;
}

// Sets the request settings for one test and puts the previous ones back.
struct RulesScope {
    RulesScope(int32_t windowSize, bool exactFive) : saved(board::boardRules) {
        board::boardRules.windowSize = windowSize;
        board::boardRules.exactFive = exactFive ? 1 : 0;
    }
    ~RulesScope() { board::boardRules = saved; }
    board::BoardRules saved;
};

}  // namespace board_test
