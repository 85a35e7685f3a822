/*
 * Values an empty cell by trying a stone of each colour on it. The four lines are read once, each
 * is classified at the cell's position, and the classes are tallied and weighed as attack for side
 * and as defence for the opponent.
 */
#include "reference_board.h"

namespace board_reference {
using namespace board;

void TallyPattern(PatternCounts& counts, LinePattern pattern) {
    switch (ClassOf(pattern)) {
        case CLOSED_TWO: ++counts.closedTwos; break;
        case OPEN_TWO: ++counts.openTwos; break;
        case CLOSED_THREE: ++counts.closedThrees; break;
        case OPEN_THREE: ++counts.openThrees; break;
        case FOUR: counts.fours += MultiplicityOf(pattern); break;
        // Beside a plain four on another line this brings fours to 2, so the pair bonus applies as
        // well: 2 * 12 + 6000 + 4000 = 10024 for attack.
        case OPEN_FOUR:
            ++counts.fours;  // an open four is also a four
            ++counts.openFours;
            break;
        case FIVE: ++counts.fives; break;
        default: break;  // NONE and OVERLINE
    }
}

PatternCounts TallyCellLines(const CellLines& lines) {
    PatternCounts counts{};
    for (int i = 0; i < 4; ++i) board_reference::TallyPattern(counts, board_reference::ClassifyLine(lines.lines[i], lines.positions[i]));
    return counts;
}

int32_t AttackValue(const PatternCounts& a) {
    // The comparisons count as 0 or 1, so a bonus is added once however many patterns meet it.
    return a.closedTwos + 5 * a.openTwos + 6 * a.closedThrees + 10 * a.openThrees + 12 * a.fours +
           100 * (a.openThrees >= 2) + 3000 * (a.fours >= 1 && a.openThrees >= 1) +
           6000 * a.openFours + 4000 * (a.fours >= 2) + 1000000 * a.fives;
}

int32_t DefenceValue(const PatternCounts& d) {
    return 2 * d.openTwos + 3 * d.closedThrees + 7 * d.openThrees + 8 * d.fours +
           15 * (d.openThrees >= 2) + 1500 * (d.fours >= 1 && d.openThrees >= 1) +
           3000 * d.openFours + 2000 * (d.fours >= 2) + 50000 * d.fives;
}

int32_t QuickCellValue(SearchBoard& board, int32_t x, int32_t y, int32_t side) {
    board.cells[x][y] = side;
    ++board.stoneCount;
    CellLines lines = board_reference::ReadCellLines(board, x, y);
    const int32_t attack = board_reference::AttackValue(board_reference::TallyCellLines(lines));

    // The opponent's stone on the same cell: overwrite the centre in the lines already read.
    board.cells[x][y] = -side;
    // The lines are copies, so the board write alone would leave the second tally looking at
    // side's stone.
    SetCentre(lines, -side);
    const int32_t defence = board_reference::DefenceValue(board_reference::TallyCellLines(lines));  // closed twos carry no weight here

    // The cell is set to 0 and not to a saved value, so it must be empty on entry.
    board.cells[x][y] = 0;
    --board.stoneCount;
    return 8 * attack + 5 * defence;
}

}  // namespace board_reference
