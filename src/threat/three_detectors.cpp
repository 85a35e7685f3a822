#include "threat/three_detectors.h"

#include <algorithm>

#include "board/rules.h"

namespace threat {
namespace {

// Bit r: the six cells r..r+5 have empty ends r and r+5 and, between them, `stones` own
// stones and 4 - stones empty cells; under exact five neither r - 1 nor r + 6 is own, so
// that both fives of the four the middle becomes are exactly five.
uint32_t SixWindows(uint32_t own, uint32_t empty, int32_t stones, bool exactFive) {
    const uint32_t open = own | empty;
    uint32_t windows = empty & (empty >> 5) & (open >> 1) & (open >> 2) & (open >> 3) & (open >> 4);
    // Count the middle's empty cells: exactly 4 - stones of them.
    uint32_t one = 0, two = 0, three = 0;
    for (int32_t k = 1; k <= 4; ++k) {
        const uint32_t e = empty >> k;
        three |= two & e;
        two |= one & e;
        one |= e;
    }
    windows &= stones == 3 ? one & ~two : two & ~three;
    if (exactFive) windows &= ~((own << 1) | (own >> 6));
    return windows;
}

// The cells where one more stone completes a five holding p: the empty cell of every
// five-window through p with four own stones (under exact five, none next to it). Unlike
// LineFourAtMasks, which reports the first such window's cells, this counts them all.
uint32_t CompletionsThrough(uint32_t own, uint32_t empty, int32_t p, bool exactFive) {
    const uint32_t open = own | empty;
    uint32_t windows = open & (open >> 1) & (open >> 2) & (open >> 3) & (open >> 4);
    uint32_t one = 0, two = 0;
    for (int32_t k = 0; k < 5; ++k) {
        const uint32_t e = empty >> k;
        two |= one & e;
        one |= e;
    }
    windows &= one & ~two & ((0x1fu << p) >> 4);
    if (exactFive) windows &= ~((own << 1) | (own >> 5));
    const uint32_t spread = windows | (windows << 1) | (windows << 2) | (windows << 3) | (windows << 4);
    return spread & empty;
}

// The middle cells r+1..r+4 of the windows starting at the bits of starts.
inline uint32_t SpreadMiddles(uint32_t starts) {
    return (starts << 1) | (starts << 2) | (starts << 3) | (starts << 4);
}

inline uint32_t EmptyOf(const DirectionBoard& dir, int32_t line) {
    return dir.inside[line] & ~(dir.stones[0][line] | dir.stones[1][line]);
}

// The window cell at position m of a line.
void CellOf(int32_t line, int32_t m, int32_t n, int32_t& x, int32_t& y) {
    if (line < COL_LINES) {
        x = line - ROW_LINES;
        y = m;
    } else if (line < SUM_LINES) {
        x = m;
        y = line - COL_LINES;
    } else if (line < DIFF_LINES) {
        x = line - SUM_LINES - m;
        y = m;
    } else {
        x = line - DIFF_LINES - m;
        y = n - 1 - m;
    }
}

int32_t CodeOf(int32_t line, int32_t m, int32_t n) {
    int32_t x, y;
    CellOf(line, m, n, x, y);
    return x + n * y;
}

struct Through {
    int32_t lines[4];
    int32_t positions[4];
};

inline Through LinesThrough(int32_t x, int32_t y, int32_t n) {
    return {{ROW_LINES + x, COL_LINES + y, SUM_LINES + x + y, DIFF_LINES + x - y + n - 1},
            {y, x, y, n - 1 - y}};
}

// The tally of a stone of side s at (x, y); `supposed`: the cell is empty on the board.
StoneThreats Tally(const DirectionBoard& dir, int32_t x, int32_t y, int32_t s, bool supposed) {
    const bool exactFive = board::boardRules.exactFive != 0;
    const Through through = LinesThrough(x, y, dir.windowSize);
    StoneThreats t{};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t line = through.lines[i];
        const int32_t p = through.positions[i];
        // A three needs three stones on the line, the stone itself among them.
        if (dir.counts[s][line] + (supposed ? 1 : 0) < 3) continue;
        const uint32_t bit = 1u << p;
        const uint32_t own = dir.stones[s][line] | bit;
        const uint32_t empty = EmptyOf(dir, line) & ~bit;
        if (LineFiveAtMasks(own, p, exactFive)) {
            ++t.fives;
            continue;
        }
        const uint32_t completions = CompletionsThrough(own, empty, p, exactFive);
        if (completions != 0) {
            ++t.fours;
            if ((completions & (completions - 1)) != 0) ++t.doubleLines;
            if (LineOpenFourAtMasks(own, empty, p, exactFive)) ++t.openFours;
            continue;
        }
        if (LineOpenThreeAtMasks(own, empty, p, exactFive)) ++t.threes;
    }
    if (t.fives > 0) {
        t.shape = ThreatShape::FIVE;
    } else if (t.openFours > 0) {
        t.shape = ThreatShape::OPEN_FOUR;
    } else if (t.doubleLines > 0 || t.fours >= 2) {
        t.shape = ThreatShape::DOUBLE_FOUR;
    } else if (t.fours == 1) {
        t.shape = t.threes > 0 ? ThreatShape::FOUR_THREE : ThreatShape::FOUR;
    } else if (t.threes > 0) {
        t.shape = t.threes >= 2 ? ThreatShape::DOUBLE_THREE : ThreatShape::THREE;
    } else {
        t.shape = ThreatShape::NONE;
    }
    return t;
}

}  // namespace

uint32_t LineOpenFourMakers(uint32_t own, uint32_t empty, bool exactFive) {
    return SpreadMiddles(SixWindows(own, empty, 3, exactFive)) & empty;
}

uint32_t LineThreeMakers(uint32_t own, uint32_t empty, bool exactFive) {
    return SpreadMiddles(SixWindows(own, empty, 2, exactFive)) & empty;
}

bool LineOpenThreeAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive) {
    // The windows whose middle holds p start at p - 4 .. p - 1.
    return (SixWindows(own, empty, 3, exactFive) & ((0xfu << p) >> 4)) != 0;
}

bool LineFiveAtMasks(uint32_t own, int32_t p, bool exactFive) {
    const int32_t up = __builtin_ctz(~(own >> p));                   // p and the stones above it
    const int32_t down = p == 0 ? 0 : __builtin_clz(~(own << (32 - p)));  // the stones below p
    const int32_t run = up + down;
    return exactFive ? run == 5 : run >= 5;
}

StoneThreats ThreatsIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side) {
    return Tally(dir, x, y, LineSide(side), true);
}

StoneThreats ThreatsAt(const DirectionBoard& dir, int32_t x, int32_t y) {
    const int32_t v = DirectionCell(dir, x, y);
    if (v == 0) return StoneThreats{};
    return Tally(dir, x, y, LineSide(v), false);
}

void ThreeMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;
    out = CellColumns{};
    for (int32_t line = 0; line < LINE_COUNT; ++line) {
        if (dir.counts[s][line] < 2) continue;
        AddLineCells(out, line, LineThreeMakers(dir.stones[s][line], EmptyOf(dir, line), exactFive), n);
    }
}

void OpenFourMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;
    out = CellColumns{};
    for (int32_t w = 0; w < 2; ++w) {
        for (uint64_t bits = dir.threeOrMore[s].words[w]; bits != 0; bits &= bits - 1) {
            const int32_t line = w * 64 + __builtin_ctzll(bits);
            AddLineCells(out, line, LineOpenFourMakers(dir.stones[s][line], EmptyOf(dir, line), exactFive), n);
        }
    }
}

void OpenFourStoppingCells(const DirectionBoard& dir, int32_t side, CellColumns& out) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;
    out = CellColumns{};
    for (int32_t w = 0; w < 2; ++w) {
        for (uint64_t bits = dir.threeOrMore[s].words[w]; bits != 0; bits &= bits - 1) {
            const int32_t line = w * 64 + __builtin_ctzll(bits);
            const uint32_t empty = EmptyOf(dir, line);
            const uint32_t starts = SixWindows(dir.stones[s][line], empty, 3, exactFive);
            AddLineCells(out, line, (starts | (starts << 5) | SpreadMiddles(starts)) & empty, n);
        }
    }
}

ThreeDefence ThreeDefenceSet(const DirectionBoard& dir, int32_t side) {
    const int32_t n = dir.windowSize;
    const int32_t s = LineSide(side);
    const bool exactFive = board::boardRules.exactFive != 0;

    // 1. Every open four the side can make: its maker and its two ends.
    struct Maker {
        int32_t cell, end1, end2;
    };
    constexpr int32_t CAPACITY = 96;
    Maker makers[CAPACITY];
    int32_t count = 0;
    for (int32_t w = 0; w < 2; ++w) {
        for (uint64_t bits = dir.threeOrMore[s].words[w]; bits != 0; bits &= bits - 1) {
            const int32_t line = w * 64 + __builtin_ctzll(bits);
            const uint32_t empty = EmptyOf(dir, line);
            for (uint32_t starts = SixWindows(dir.stones[s][line], empty, 3, exactFive); starts != 0;
                 starts &= starts - 1) {
                const int32_t r = __builtin_ctz(starts);
                const int32_t g = __builtin_ctz(SpreadMiddles(1u << r) & empty);
                // Past the capacity a maker is left out: the set only grows, every cell
                // that defends is still in it.
                if (count < CAPACITY) makers[count++] = {CodeOf(line, g, n), CodeOf(line, r, n), CodeOf(line, r + 5, n)};
            }
        }
    }
    ThreeDefence d{};
    if (count == 0) return d;
    d.threatened = true;

    // 2. A stone stops one maker when it takes the maker, or an end of every four the
    //    maker makes (one four per line; fours on two lines share no end). The defence
    //    set is what stops them all.
    int32_t set[MAX_THREE_DEFENCES];
    int32_t size = -1;  // -1: every cell so far
    for (int32_t i = 0; i < count; ++i) {
        bool seen = false;
        for (int32_t j = 0; j < i && !seen; ++j) seen = makers[j].cell == makers[i].cell;
        if (seen) continue;
        bool twoLines = false;
        for (int32_t j = i + 1; j < count && !twoLines; ++j) twoLines = makers[j].cell == makers[i].cell;
        int32_t stop[3] = {makers[i].cell, makers[i].end1, makers[i].end2};
        const int32_t stopCount = twoLines ? 1 : 3;
        if (size < 0) {
            std::copy(stop, stop + stopCount, set);
            size = stopCount;
            continue;
        }
        int32_t kept = 0;
        for (int32_t k = 0; k < size; ++k) {
            if (std::find(stop, stop + stopCount, set[k]) != stop + stopCount) set[kept++] = set[k];
        }
        size = kept;
        if (size == 0) break;
    }
    // 3. In scan order: x outer, y inner.
    const auto before = [n](int32_t a, int32_t b) { return a % n != b % n ? a % n < b % n : a / n < b / n; };
    for (int32_t i = 0; i < size; ++i) {
        int32_t j = i;
        for (; j > 0 && before(set[i], d.cells[j - 1]); --j) d.cells[j] = d.cells[j - 1];
        d.cells[j] = set[i];
    }
    d.count = size;
    return d;
}

}  // namespace threat
