/*
 * Writes each unoccupied cell with its score to the caller's array, filters it in place and sorts
 * it, so out needs room for all those cells, not just the ones returned.
 */
#pragma once
// RootCandidates for any slot type with code and score fields.
#include <algorithm>

#include "board/candidate_table.h"

namespace plus {

template <typename Slot>
int32_t RootCandidates(int32_t n, int32_t side, Slot* out) {
    int32_t count = 0;
    bool anyValue = false;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (board::candidateTable.remembered[x][y] != 0) continue;
            const int32_t s = board::CandidateScore(side, x, y);
            if (s > 0) anyValue = true;
            out[count].code = x + board::MAX_WINDOW * y;
            out[count].score = s;
            ++count;
        }
    }
    // With no positive score all cells stay, so the root still has a move.
    if (anyValue) {
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i)
            if (out[i].score > 0) out[kept++] = out[i];
        count = kept;
    }
    // Stability keeps equal scores in scan order, lowest code first.
    std::stable_sort(out, out + count, [](const Slot& a, const Slot& b) { return a.score > b.score; });
    return count;
}

}  // namespace plus
