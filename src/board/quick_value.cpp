#include "board/quick_value.h"

#include <array>

#include "platform/random.h"

namespace board {

void TallyPattern(PatternCounts& counts, LinePattern pattern) {
    switch (ClassOf(pattern)) {
        case CLOSED_TWO: ++counts.closedTwos; break;
        case OPEN_TWO: ++counts.openTwos; break;
        case CLOSED_THREE: ++counts.closedThrees; break;
        case OPEN_THREE: ++counts.openThrees; break;
        case FOUR: counts.fours += MultiplicityOf(pattern); break;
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
    for (int i = 0; i < 4; ++i) TallyPattern(counts, ClassifyLine(lines.lines[i], lines.positions[i]));
    return counts;
}

int32_t QuickCellValue(SearchBoard& board, int32_t x, int32_t y, int32_t side) {
    board.cells[x][y] = side;
    ++board.stoneCount;
    CellLines lines = ReadCellLines(board, x, y);
    const int32_t attack = AttackValue(TallyCellLines(lines));

    // The opponent's stone on the same cell: overwrite the centre in the lines already read.
    board.cells[x][y] = -side;
    SetCentre(lines, -side);
    const int32_t defence = DefenceValue(TallyCellLines(lines));  // closed twos carry no weight here

    board.cells[x][y] = 0;
    --board.stoneCount;
    return 8 * attack + 5 * defence;
}

int32_t ChooseOpeningMove(SearchBoard& board) {
    const int32_t n = boardRules.windowSize;
    const int32_t h = n / 2;

    // 1. Empty window: the centre.
    if (board.stoneCount == 0) return h * (n + 1);

    // 2. One stone: a random step toward the centre, continuing the generator's sequence.
    if (board.stoneCount == 1) {
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                if (board.cells[x][y] == 0) continue;
                const int32_t dx = x < h ? 1 : -1;
                const int32_t dy = y < h ? 1 : -1;
                switch (platform::Rand() % 3) {
                    case 0: return x + n * (y + dy);
                    case 1: return (x + dx) + n * (y + dy);
                    default: return (x + dx) + n * y;
                }
            }
        }
    }

    // 3. The best cells by quick value for the side to move, one of them at random.
    const int32_t side = SideToMove(board);
    int32_t best = 0;
    std::array<int32_t, MAX_WINDOW * MAX_WINDOW> list;
    int32_t count = 0;
    for (int32_t m = 0; m < n * n; ++m) {
        const int32_t x = m % n, y = m / n;
        if (board.cells[x][y] != 0) continue;
        const int32_t s = QuickCellValue(board, x, y, side);
        if (s > best) {
            best = s;
            count = 0;
        }
        if (s == best) list[count++] = m;
    }
    platform::Srand(static_cast<uint32_t>(platform::SecondsNow()));
    const int32_t draw = platform::Rand();
    if (count == 0) return -1;  // a full window has no answer
    return list[draw % count];
}

}  // namespace board
