#pragma once
// The one-ply value of an empty cell for the side about to move, and the opening
// chooser that plays the first moves (and the fallback) by it.
#include <cstdint>

#include "board/classifier.h"
#include "board/search_board.h"

namespace board {

// Tally of the line patterns of one stone on one cell.
struct PatternCounts {
    int32_t closedTwos;
    int32_t openTwos;
    int32_t closedThrees;
    int32_t openThrees;
    int32_t fours;      // FOUR adds its multiplicity, OPEN_FOUR adds 1
    int32_t openFours;
    int32_t fives;
};

void TallyPattern(PatternCounts& counts, LinePattern pattern);
// Classifies the four lines at the cell's own positions (N and rule from boardRules).
PatternCounts TallyCellLines(const CellLines& lines);
int32_t AttackValue(const PatternCounts& own);       // the mover's stone on the cell
int32_t DefenceValue(const PatternCounts& other);    // the opponent's stone there; no closed twos

// Precondition: (x, y) empty. Leaves cells and stoneCount as it found them.
int32_t QuickCellValue(SearchBoard& board, int32_t x, int32_t y, int32_t side);

// Window move code for the first moves of a game, and the fallback of root selection.
// Precondition: at least one empty window cell; a full window (more than one stone
// and no empty cell) gives -1.
int32_t ChooseOpeningMove(SearchBoard& board);

}  // namespace board
