#pragma once
// Boards for search tests, drawn as text: one string per row y, one character per
// column x; 'X' is the first player (+1), 'O' the second (-1), '.' empty.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/search_board.h"
#include "search/clock.h"
#include "threat/keys.h"

namespace search_test {

// Sets the window rules, clears both caches as a move request does, and draws the board.
inline board::SearchBoard DrawBoard(std::initializer_list<const char*> rows, bool exactFive = false) {
    board::SearchBoard b{};
    const int32_t n = static_cast<int32_t>(rows.size());
    board::boardRules.windowSize = n;
    board::boardRules.exactFive = exactFive ? 1 : 0;
    board::ClearPatternCache();
    board::ClearCandidateTable();
    int32_t y = 0;
    for (const char* row : rows) {
        for (int32_t x = 0; x < n; ++x) {
            const char c = row[x];
            b.cells[x][y] = c == 'X' ? 1 : c == 'O' ? -1 : 0;
            if (c == 'X' || c == 'O') ++b.stoneCount;
        }
        ++y;
    }
    return b;
}

// The oracle comparisons run their full counts in optimised builds and a quarter of
// them in the Debug and sanitizer builds, where the first-written code is many times
// slower.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr int32_t ORACLE_QUARTERS = 4;
#else
constexpr int32_t ORACLE_QUARTERS = 1;
#endif

// A deadline that does not pass during a test.
inline void StartClock() {
    const uint32_t now = platform::GetTickCount();
    search::searchClock = {now, now + 0x7fffffffu, false, 0, 1000, 0, 0};
}

inline bool SameCells(const board::SearchBoard& a, const board::SearchBoard& b) {
    for (int x = 0; x < board::MAX_WINDOW; ++x)
        for (int y = 0; y < board::MAX_WINDOW; ++y)
            if (a.cells[x][y] != b.cells[x][y]) return false;
    return a.stoneCount == b.stoneCount;
}

}  // namespace search_test
