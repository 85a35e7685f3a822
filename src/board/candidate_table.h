#pragma once
// The quick value of every empty window cell for both sides, kept up to date
// incrementally against the board it was last computed on.
#include <cstdint>

#include "board/line_masks.h"
#include "board/rules.h"
#include "board/search_board.h"

namespace board {

struct CandidateTable {
    int32_t remembered[MAX_WINDOW][MAX_WINDOW];  // the board as of the last update
    int32_t scores[2][MAX_WINDOW][MAX_WINDOW];   // [0] side +1, [1] side -1; empty cells only
    int64_t rescoredCells;                       // cells rescored since the clear (for tests)

    // What the scores are made from, always matching the remembered board: its line masks,
    // and for every empty cell the pattern code a stone of either side would form there on
    // each of its four lines. An update reclassifies only the lines a change reaches.
    LineMasks masks;
    uint8_t codes[MAX_WINDOW][MAX_WINDOW][2][LINE_DIRECTIONS];  // [x][y][side index][direction]
    BoardRules rules;  // the settings masks and codes were made under
};
extern CandidateTable candidateTable;  // the only instance; reset by each move request

inline int32_t SideIndex(int32_t side) { return side > 0 ? 0 : 1; }

void ClearCandidateTable();                  // zeroes the N x N corner (N from boardRules)
void UpdateCandidateTable(SearchBoard& board);
void ScoreCandidateCell(SearchBoard& board, int32_t x, int32_t y);

inline int32_t CandidateScore(int32_t side, int32_t x, int32_t y) {
    return candidateTable.scores[SideIndex(side)][x][y];
}

}  // namespace board
