#include "threat/direction_board.h"

#include <algorithm>

#include "board/rules.h"

namespace threat {
namespace {

inline uint32_t Bit(uint32_t mask, int32_t p) { return (mask >> p) & 1u; }

// Bit t: the five-window t..t+4 holds four own stones and one empty cell.
inline uint32_t FourWindows(uint32_t own, uint32_t empty) {
    const uint32_t open = own | empty;
    const uint32_t full = open & (open >> 1) & (open >> 2) & (open >> 3) & (open >> 4);
    uint32_t any = empty;
    uint32_t two = 0;
    for (int32_t k = 1; k < 5; ++k) {
        const uint32_t e = empty >> k;
        two |= any & e;
        any |= e;
    }
    return full & any & ~two;
}

// Bit t: the five-window t..t+4 holds three own stones and two empty cells.
inline uint32_t ThreeWindows(uint32_t own, uint32_t empty) {
    const uint32_t open = own | empty;
    const uint32_t full = open & (open >> 1) & (open >> 2) & (open >> 3) & (open >> 4);
    uint32_t any = empty;
    uint32_t two = 0;
    uint32_t three = 0;
    for (int32_t k = 1; k < 5; ++k) {
        const uint32_t e = empty >> k;
        three |= two & e;
        two |= any & e;
        any |= e;
    }
    return full & two & ~three;
}

// Under exact five a window with an own stone just before or just after it is no four:
// a stone in its gap would make six or more.
inline uint32_t ExactFiveSkips(uint32_t own) { return (own << 1) | (own >> 5); }

// Every position of the windows starting at the bits of starts.
inline uint32_t SpreadWindows(uint32_t starts) {
    return starts | (starts << 1) | (starts << 2) | (starts << 3) | (starts << 4);
}

int32_t OneCell(int32_t c) { return LINE_ONE_CELL | c; }
int32_t TwoCells(int32_t c1, int32_t c2) { return LINE_TWO_CELLS | (c2 << 8) | c1; }

// The four lines through (x, y), in the order rows, cols, diagSum, diagDiff, with the
// cell's position on each.
struct LinesThrough {
    int32_t lines[4];
    int32_t positions[4];
};

inline LinesThrough LinesOf(int32_t x, int32_t y, int32_t n) {
    return {{ROW_LINES + x, COL_LINES + y, SUM_LINES + x + y, DIFF_LINES + x - y + n - 1},
            {y, x, y, n - 1 - y}};
}

inline uint32_t EmptyOf(const DirectionBoard& dir, int32_t line) {
    return dir.inside[line] & ~(dir.stones[0][line] | dir.stones[1][line]);
}

// The window move code of line position c on line `block` through (x, y).
int32_t CodeOnLine(int32_t block, int32_t c, int32_t x, int32_t y, int32_t windowSize) {
    switch (block) {
        case 0: return c * windowSize + x;
        case 1: return y * windowSize + c;
        case 2: return c * (windowSize - 1) + x + y;
        default: return (windowSize - 1 - c) * (windowSize + 1) + x - y;
    }
}

// FourMadeAt for a stone of side s at (x, y); `extra` is that stone's bit on each line
// when it is only supposed, 0 when it stands on the board.
int32_t FourReport(const DirectionBoard& dir, int32_t x, int32_t y, int32_t s, bool supposed) {
    const int32_t n = dir.windowSize;
    const bool exactFive = board::boardRules.exactFive != 0;
    const LinesThrough through = LinesOf(x, y, n);
    int32_t reports[4];
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t line = through.lines[i];
        reports[i] = 0;
        // A four needs four stones of the side on the line.
        if (dir.counts[s][line] + (supposed ? 1 : 0) < 4) continue;
        const uint32_t bit = 1u << through.positions[i];
        const uint32_t own = dir.stones[s][line] | bit;
        const uint32_t empty = EmptyOf(dir, line) & ~bit;
        reports[i] = LineFourAtMasks(own, empty, through.positions[i], exactFive);
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (reports[i] >= LINE_TWO_CELLS) return WIN_FLAG | CodeOnLine(i, reports[i] & 0xff, x, y, n);
    }
    int32_t count = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (reports[i] == 0) continue;
        if (first < 0) first = i;
        ++count;
    }
    if (count == 0) return 0;
    const int32_t code = CodeOnLine(first, reports[first] & 0xff, x, y, n);
    return (count == 1 ? FOUR_FLAG : WIN_FLAG) | code;
}

int32_t OpenFourReport(const DirectionBoard& dir, int32_t x, int32_t y, int32_t s, bool supposed) {
    const int32_t n = dir.windowSize;
    const bool exactFive = board::boardRules.exactFive != 0;
    const LinesThrough through = LinesOf(x, y, n);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t line = through.lines[i];
        if (dir.counts[s][line] + (supposed ? 1 : 0) < 4) continue;
        const uint32_t bit = 1u << through.positions[i];
        const uint32_t own = dir.stones[s][line] | bit;
        const uint32_t empty = EmptyOf(dir, line) & ~bit;
        if (LineOpenFourAtMasks(own, empty, through.positions[i], exactFive)) return 1;
    }
    return 0;
}

// Adds the positions in mask of one line to the cell columns.
void AddLineCells(CellColumns& out, int32_t line, uint32_t mask, int32_t n) {
    if (mask == 0) return;
    if (line < COL_LINES) {
        out.columns[line] |= mask;
        out.used |= 1u << line;
        return;
    }
    for (; mask != 0; mask &= mask - 1) {
        const int32_t m = __builtin_ctz(mask);
        int32_t x, y;
        if (line < SUM_LINES) {
            x = m;
            y = line - COL_LINES;
        } else if (line < DIFF_LINES) {
            x = line - SUM_LINES - m;
            y = m;
        } else {
            x = line - DIFF_LINES - m;
            y = n - 1 - m;
        }
        out.columns[x] |= 1u << y;
        out.used |= 1u << x;
    }
}

// Calls visit(line) for every line in the set, in increasing order.
template <typename Visit>
inline void ForEachLine(const LineSet& set, Visit visit) {
    for (int32_t w = 0; w < 2; ++w) {
        for (uint64_t bits = set.words[w]; bits != 0; bits &= bits - 1) visit(w * 64 + __builtin_ctzll(bits));
    }
}

}  // namespace

void BuildDirectionBoard(DirectionBoard& dir, const board::SearchBoard& board) {
    const int32_t n = board::boardRules.windowSize;
    dir = DirectionBoard{};
    dir.windowSize = n;
    const uint32_t full = n >= 32 ? ~0u : (1u << n) - 1u;
    for (int32_t i = 0; i < n; ++i) {
        dir.inside[ROW_LINES + i] = full;
        dir.inside[COL_LINES + i] = full;
    }
    for (int32_t k = 0; k <= 2 * n - 2; ++k) {
        // Position m of line k holds a window cell when 0 <= k - m < N.
        const int32_t low = std::max(0, k - n + 1);
        const int32_t high = std::min(k, n - 1);
        const uint32_t span = ((1u << (high - low + 1)) - 1u) << low;
        dir.inside[SUM_LINES + k] = span;
        dir.inside[DIFF_LINES + k] = span;
    }
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t v = board.cells[x][y];
            if (v != 0) PlaceDirectionStone(dir, x, y, v);
        }
    }
}

int32_t LineFourAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive) {
    // The windows that hold p, the first of which decides.
    uint32_t windows = FourWindows(own, empty) & ((0x1fu << p) >> 4);
    if (exactFive) windows &= ~ExactFiveSkips(own);
    if (windows == 0) return 0;
    const int32_t t = __builtin_ctz(windows);
    const int32_t e = __builtin_ctz(empty >> t);  // the window's one empty cell
    const bool nextEmpty = Bit(empty, t + 5) != 0;
    const auto at = [own](int32_t i) { return Bit(own, i) != 0; };

    if (!exactFive) {
        switch (e) {
            case 0:
                return nextEmpty ? TwoCells(t, t + 5) : OneCell(t);
            case 1:
                if (nextEmpty && at(t + 6) && p >= t + 2) return TwoCells(t + 5, t + 1);
                return OneCell(t + 1);
            case 2:
                if (nextEmpty && at(t + 6) && at(t + 7) && p >= t + 3) return TwoCells(t + 5, t + 2);
                return OneCell(t + 2);
            case 3:
                if (nextEmpty && at(t + 6) && at(t + 7) && at(t + 8) && p == t + 4)
                    return TwoCells(t + 5, t + 3);
                return OneCell(t + 3);
            default:
                return OneCell(t + 4);
        }
    }
    // The limits on t are fixed numbers of the rule, not derived from N: they count
    // from the line's first position, whatever the window around p looks like.
    switch (e) {
        case 0:
            return nextEmpty && !at(t + 6) ? TwoCells(t, t + 5) : OneCell(t);
        case 1:
            if (nextEmpty && t <= 8 && at(t + 6) && !at(t + 7) && p >= t + 2) return TwoCells(t + 5, t + 1);
            return OneCell(t + 1);
        case 2:
            if (nextEmpty && t <= 7 && at(t + 6) && at(t + 7) && !at(t + 8) && p >= t + 3)
                return TwoCells(t + 5, t + 2);
            return OneCell(t + 2);
        case 3:
            if (nextEmpty && t <= 6 && at(t + 6) && at(t + 7) && at(t + 8) && !at(t + 9) && p == t + 4)
                return TwoCells(t + 5, t + 3);
            return OneCell(t + 3);
        default:
            return OneCell(t + 4);
    }
}

bool LineOpenFourAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive) {
    // Bit q: own stones on q..q+3, empty cells on the line at q-1 and q+4.
    uint32_t runs = own & (own >> 1) & (own >> 2) & (own >> 3);
    runs &= (empty << 1) & (empty >> 4) & ((0xfu << p) >> 3);
    if (exactFive) runs &= ~((own << 2) | (own >> 5));
    return runs != 0;
}

namespace {

// The masks of a line buffer's positions 0..N-1 holding v and holding 0.
void MasksOf(const LineBuffer& line, int32_t v, int32_t windowSize, uint32_t& own, uint32_t& empty) {
    own = 0;
    empty = 0;
    for (int32_t p = 0; p < windowSize; ++p) {
        const int32_t cell = line.cells[p + 2];
        if (cell == v) own |= 1u << p;
        if (cell == 0) empty |= 1u << p;
    }
}

}  // namespace

int32_t LineFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive) {
    const int32_t v = line.cells[p + 2];
    if (v == 0) return 0;
    uint32_t own, empty;
    MasksOf(line, v, windowSize, own, empty);
    return LineFourAtMasks(own, empty, p, exactFive);
}

int32_t LineOpenFourAt(const LineBuffer& line, int32_t p, int32_t windowSize, bool exactFive) {
    const int32_t v = line.cells[p + 2];
    if (v == 0) return 0;
    uint32_t own, empty;
    MasksOf(line, v, windowSize, own, empty);
    return LineOpenFourAtMasks(own, empty, p, exactFive) ? 1 : 0;
}

int32_t FourMadeAt(const DirectionBoard& dir, int32_t x, int32_t y) {
    const int32_t v = DirectionCell(dir, x, y);
    if (v == 0) return 0;
    return FourReport(dir, x, y, LineSide(v), false);
}

int32_t OpenFourAt(const DirectionBoard& dir, int32_t x, int32_t y) {
    const int32_t v = DirectionCell(dir, x, y);
    if (v == 0) return 0;
    return OpenFourReport(dir, x, y, LineSide(v), false);
}

int32_t FourMadeIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side) {
    return FourReport(dir, x, y, LineSide(side), true);
}

int32_t OpenFourIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side) {
    return OpenFourReport(dir, x, y, LineSide(side), true);
}

int32_t ScanFours(const DirectionBoard& dir, int32_t side) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;

    // Only stones inside a four-window can report a four: gather them, then visit them
    // in the scan order x outer, y inner, which decides the reported cell.
    CellColumns stones{};
    ForEachLine(dir.fourOrMore[s], [&](int32_t line) {
        const uint32_t own = dir.stones[s][line];
        uint32_t windows = FourWindows(own, EmptyOf(dir, line));
        if (exactFive) windows &= ~ExactFiveSkips(own);
        AddLineCells(stones, line, SpreadWindows(windows) & own, n);
    });

    int32_t remembered = 0;
    for (uint32_t xs = stones.used; xs != 0; xs &= xs - 1) {
        const int32_t x = __builtin_ctz(xs);
        for (uint32_t ys = stones.columns[x]; ys != 0; ys &= ys - 1) {
            const int32_t y = __builtin_ctz(ys);
            const int32_t r = FourReport(dir, x, y, s, false);
            if (r >= WIN_FLAG) return r;
            if (r != 0 && remembered != 0 && r != remembered) return r | WIN_FLAG;
            if (r != 0) remembered = r;
        }
    }
    return remembered;
}

void FourMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;
    out = CellColumns{};
    ForEachLine(dir.threeOrMore[s], [&](int32_t line) {
        const uint32_t own = dir.stones[s][line];
        const uint32_t empty = EmptyOf(dir, line);
        uint32_t windows = ThreeWindows(own, empty);
        // The cells around a window do not change when one of its empty cells is filled.
        if (exactFive) windows &= ~ExactFiveSkips(own);
        AddLineCells(out, line, SpreadWindows(windows) & empty, n);
    });
}

}  // namespace threat
