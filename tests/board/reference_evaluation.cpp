#include "reference_board.h"


namespace board_reference {
using namespace board;

PatternCache patternCache;

namespace {

constexpr int32_t WALK_DX[8] = {0, 0, 1, -1, 1, -1, -1, 1};
constexpr int32_t WALK_DY[8] = {1, -1, 0, 0, 1, -1, 1, -1};

// The tally of the stone on (x, y) over its four lines, with the stone in place.
StoneCounts CountStone(const SearchBoard& board, int32_t x, int32_t y) {
    const CellLines lines = board_reference::ReadCellLines(board, x, y);
    StoneCounts counts{};
    for (int i = 0; i < 4; ++i) {
        const LinePattern p = board_reference::ClassifyLine(lines.lines[i], lines.positions[i]);
        switch (ClassOf(p)) {
            case FIVE: ++counts.fives; break;
            case OPEN_FOUR: ++counts.openFours; break;  // not a four here, unlike the quick value
            case FOUR: counts.fours += MultiplicityOf(p); break;
            case OPEN_THREE: ++counts.openThrees; break;
            case CLOSED_THREE: ++counts.closedThrees; break;
            case OPEN_TWO: ++counts.openTwos; break;
            case CLOSED_TWO: ++counts.closedTwos; break;
            default: break;  // NONE and OVERLINE
        }
    }
    return counts;
}

void AddCounts(PatternTotals& totals, const StoneCounts& c) {
    totals.fives += c.fives;
    totals.openFours += c.openFours;
    totals.fours += c.fours;
    totals.openThrees += c.openThrees;
    totals.closedThrees += c.closedThrees;
    totals.openTwos += c.openTwos;
    totals.closedTwos += c.closedTwos;
}

// Every pattern was seen once by each of its stones.
void FinishTotals(PatternTotals& t) {
    t.fives /= 5;
    t.openFours /= 4;
    t.fours /= 4;
    t.openThrees /= 3;
    t.closedThrees /= 3;
    t.openTwos /= 2;
    t.closedTwos /= 2;
    t.doubleFour = t.fours >= 2;
    t.doubleOpenThree = t.openThrees >= 2;
    t.fourThree = t.fours >= 1 && t.openThrees >= 1;
}

}  // namespace

void ClearPatternCache() {
    const int32_t n = boardRules.windowSize;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            patternCache.remembered[x][y] = 0;
            patternCache.planes[0][x][y] = StoneCounts{};
            patternCache.planes[1][x][y] = StoneCounts{};
        }
    }
    patternCache.recomputedStones = 0;
}

void CountPatterns(SearchBoard& board, int32_t side, PatternTotals& own, PatternTotals& other) {
    const int32_t n = boardRules.windowSize;
    bool marks[MAX_WINDOW][MAX_WINDOW] = {};

    // 1. Mark every changed cell and every stone whose lines it can reach: each walk
    //    runs to the window's edge through empty cells and stones of one colour, and
    //    stops in front of the first stone of the other colour.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (patternCache.remembered[x][y] == board.cells[x][y]) continue;
            marks[x][y] = true;
            for (int dir = 0; dir < 8; ++dir) {
                int32_t colour = 0;
                for (int32_t d = 1;; ++d) {
                    const int32_t cx = x + d * WALK_DX[dir], cy = y + d * WALK_DY[dir];
                    if (cx < 0 || cx >= n || cy < 0 || cy >= n) break;
                    const int32_t c = board.cells[cx][cy];
                    if (colour == 0) {
                        colour = c;
                    } else if (c != 0 && c != colour) {
                        break;
                    }
                    marks[cx][cy] = true;
                }
            }
        }
    }

    // 2. Remember the board and recompute the marked stones of either side.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t c = board.cells[x][y];
            patternCache.remembered[x][y] = c;
            if (!marks[x][y] || c == 0) continue;
            patternCache.planes[c == side ? 0 : 1][x][y] = CountStone(board, x, y);
            ++patternCache.recomputedStones;
        }
    }

    // 3. Sum the entries of the stones on the board, plane by side.
    own = PatternTotals{};
    other = PatternTotals{};
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t c = board.cells[x][y];
            if (c == side) {
                AddCounts(own, patternCache.planes[0][x][y]);
            } else if (c == -side) {
                AddCounts(other, patternCache.planes[1][x][y]);
            }
        }
    }
    FinishTotals(own);
    FinishTotals(other);
}

int32_t EvaluateTotals(const PatternTotals& s, const PatternTotals& t) {
    const int32_t p = 100000 * s.fives + 6000 * s.openFours + 12 * s.fours + 10 * s.openThrees +
                      4 * s.closedThrees + 3 * s.openTwos + s.closedTwos + 4000 * s.doubleFour +
                      100 * s.doubleOpenThree + 3000 * s.fourThree - 5 * t.closedThrees;
    const int32_t q = 50000 * (t.fives + t.openFours + t.fours + t.doubleFour + t.fourThree) +
                      500 * t.openThrees + 1500 * t.doubleOpenThree + 6 * t.openTwos + t.closedTwos;
    return 7 * p - 5 * q;
}

int32_t EvaluatePosition(SearchBoard& board, int32_t side) {
    PatternTotals own, other;
    board_reference::CountPatterns(board, side, own, other);
    return board_reference::EvaluateTotals(own, other);
}

}  // namespace board_reference
