#include "board/evaluation.h"

#include <cstring>

#include "board/classifier.h"

namespace board {

PatternCache patternCache;

namespace {

// The tally of one line's pattern, by pattern code: FIVE adds to fives, OPEN_FOUR to
// openFours (and nothing to fours, unlike the quick value), FOUR its multiplicity to
// fours, the threes and twos to their own counters; NONE and OVERLINE add nothing.
constexpr StoneCounts STONE_TALLY[PATTERN_CODE_COUNT] = {
    {0, 0, 0, 0, 0, 0, 0},  // NONE
    {0, 0, 0, 0, 0, 0, 1},  // CLOSED_TWO
    {0, 0, 0, 0, 0, 1, 0},  // OPEN_TWO
    {0, 0, 0, 0, 1, 0, 0},  // CLOSED_THREE
    {0, 0, 0, 1, 0, 0, 0},  // OPEN_THREE
    {0, 0, 1, 0, 0, 0, 0},  // FOUR
    {0, 0, 2, 0, 0, 0, 0},  // FOUR twice
    {0, 1, 0, 0, 0, 0, 0},  // OPEN_FOUR
    {1, 0, 0, 0, 0, 0, 0},  // FIVE
    {0, 0, 0, 0, 0, 0, 0},  // OVERLINE
};

inline void Add(StoneCounts& to, const StoneCounts& c) {
    to.fives += c.fives;
    to.openFours += c.openFours;
    to.fours += c.fours;
    to.openThrees += c.openThrees;
    to.closedThrees += c.closedThrees;
    to.openTwos += c.openTwos;
    to.closedTwos += c.closedTwos;
}

inline void Subtract(StoneCounts& from, const StoneCounts& c) {
    from.fives -= c.fives;
    from.openFours -= c.openFours;
    from.fours -= c.fours;
    from.openThrees -= c.openThrees;
    from.closedThrees -= c.closedThrees;
    from.openTwos -= c.openTwos;
    from.closedTwos -= c.closedTwos;
}

bool SameRules(const BoardRules& a, const BoardRules& b) {
    return a.windowSize == b.windowSize && (a.exactFive != 0) == (b.exactFive != 0);
}

// The tallies of two lines at once, by code pair (first code * 16 + second).
struct PairTallyTable {
    StoneCounts tallies[256];
};
constexpr PairTallyTable MakePairTallyTable() {
    PairTallyTable t{};
    for (int32_t a = 0; a < PATTERN_CODE_COUNT; ++a) {
        for (int32_t b = 0; b < PATTERN_CODE_COUNT; ++b) {
            const StoneCounts& p = STONE_TALLY[a];
            const StoneCounts& q = STONE_TALLY[b];
            StoneCounts& sum = t.tallies[a * 16 + b];
            sum.fives = p.fives + q.fives;
            sum.openFours = p.openFours + q.openFours;
            sum.fours = p.fours + q.fours;
            sum.openThrees = p.openThrees + q.openThrees;
            sum.closedThrees = p.closedThrees + q.closedThrees;
            sum.openTwos = p.openTwos + q.openTwos;
            sum.closedTwos = p.closedTwos + q.closedTwos;
        }
    }
    return t;
}
constexpr PairTallyTable PAIR_TALLY = MakePairTallyTable();

// Reclassifies one line of the stone on (x, y) from the masks.
template <int32_t D>
void RecodeLine(int32_t x, int32_t y, int32_t stone, int32_t n, bool exactFive) {
    const LinePlace place = PlaceOnLine<D>(x, y, n);
    patternCache.codes[x][y][D] =
        ClassifyAt(WordsOf(patternCache.masks, D, place.line), exactFive, place.position, stone);
}

void RecodeStone(int32_t x, int32_t y, int32_t stone, int32_t n, bool exactFive) {
    RecodeLine<0>(x, y, stone, n, exactFive);
    RecodeLine<1>(x, y, stone, n, exactFive);
    RecodeLine<2>(x, y, stone, n, exactFive);
    RecodeLine<3>(x, y, stone, n, exactFive);
}

// Stones, one bit each at x * 20 + y.
using CellSet = uint64_t[(MAX_WINDOW * MAX_WINDOW + 63) / 64];

inline void Include(CellSet& set, int32_t x, int32_t y) {
    const int32_t i = x * MAX_WINDOW + y;
    set[i >> 6] |= uint64_t(1) << (i & 63);
}

// Reclassifies, on the line of direction D through the changed cell (x, y), the stones
// the change reaches: each way to the window's edge through empty cells and stones of
// one colour, stopping in front of the first stone of the other colour.
template <int32_t D>
void RecodeReach(const SearchBoard& board, int32_t x, int32_t y, int32_t n, bool exactFive, CellSet& touched) {
    const LinePlace place = PlaceOnLine<D>(x, y, n);
    const LineWords words = WordsOf(patternCache.masks, D, place.line);
    for (uint64_t bits = ReachOnLine(words, place.position, 0).stones; bits; bits &= bits - 1) {
        const int32_t position = PositionOfBit(__builtin_ctzll(bits));
        int32_t cx, cy;
        CellOnLine<D>(place.line, position, n, cx, cy);
        patternCache.codes[cx][cy][D] = ClassifyAt(words, exactFive, position, board.cells[cx][cy]);
        Include(touched, cx, cy);
    }
}

StoneCounts EntryFromCodes(int32_t x, int32_t y) {
    const uint8_t(&codes)[LINE_DIRECTIONS] = patternCache.codes[x][y];
    StoneCounts counts = PAIR_TALLY.tallies[codes[0] * 16 + codes[1]];
    Add(counts, PAIR_TALLY.tallies[codes[2] * 16 + codes[3]]);
    return counts;
}

// After a change of settings without a clear: masks and codes of the remembered board
// under the new settings. The entries stay as they are until a change reaches them.
void RebuildForRules(int32_t n, bool exactFive) {
    patternCache.rules = boardRules;
    LoadLineMasks(patternCache.masks, patternCache.remembered, n);
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t c = patternCache.remembered[x][y];
            if (c == 1 || c == -1) RecodeStone(x, y, c, n, exactFive);
        }
    }
    patternCache.sumsSide = 0;
}

// The plane entries of the stones on the board, plane by side.
void SumAfresh(const SearchBoard& board, int32_t side, int32_t n) {
    patternCache.sums[0] = StoneCounts{};
    patternCache.sums[1] = StoneCounts{};
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t c = board.cells[x][y];
            if (c == side) {
                Add(patternCache.sums[0], patternCache.planes[0][x][y]);
            } else if (c == -side) {
                Add(patternCache.sums[1], patternCache.planes[1][x][y]);
            }
        }
    }
    patternCache.sumsSide = side;
}

PatternTotals TotalsOf(const StoneCounts& c) {
    PatternTotals t{};
    t.fives = c.fives;
    t.openFours = c.openFours;
    t.fours = c.fours;
    t.openThrees = c.openThrees;
    t.closedThrees = c.closedThrees;
    t.openTwos = c.openTwos;
    t.closedTwos = c.closedTwos;
    return t;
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
    ResetLineMasks(patternCache.masks, n);
    std::memset(patternCache.codes, CODE_NONE, sizeof patternCache.codes);
    patternCache.rules = boardRules;
    patternCache.sums[0] = StoneCounts{};
    patternCache.sums[1] = StoneCounts{};
    patternCache.sumsSide = 0;
}

void CountPatterns(SearchBoard& board, int32_t side, PatternTotals& own, PatternTotals& other) {
    const int32_t n = boardRules.windowSize;
    const bool exactFive = boardRules.exactFive != 0;
    if (!SameRules(patternCache.rules, boardRules)) RebuildForRules(n, exactFive);
    // The running sums serve only the side they were made for.
    const bool keepSums = patternCache.sumsSide == side;

    // 1. Remember every changed cell, in the masks too; a stone that was there leaves
    //    the sums.
    int32_t changed[MAX_WINDOW * MAX_WINDOW];
    int32_t changedCount = 0;
    for (int32_t x = 0; x < n; ++x) {
        if (!ColumnDiffers(patternCache.remembered[x], board.cells[x])) continue;
        for (uint32_t ys = DifferingCells(patternCache.remembered[x], board.cells[x], n); ys; ys &= ys - 1) {
            const int32_t y = __builtin_ctz(ys);
            const int32_t was = patternCache.remembered[x][y];
            const int32_t now = board.cells[x][y];
            changed[changedCount++] = x * MAX_WINDOW + y;
            if (keepSums && (was == side || was == -side))
                Subtract(patternCache.sums[was == side ? 0 : 1], patternCache.planes[was == side ? 0 : 1][x][y]);
            patternCache.remembered[x][y] = now;
            SetMaskCell(patternCache.masks, x, y, now);
        }
    }

    // 2. Reclassify every changed cell that holds a stone on all its lines, and on each
    //    line through a changed cell the stones whose entries the change can reach. Empty
    //    cells reached need nothing: only stones have entries.
    CellSet touched = {};
    CellSet newStones = {};  // touched stones that changed themselves
    for (int32_t i = 0; i < changedCount; ++i) {
        const int32_t x = changed[i] / MAX_WINDOW, y = changed[i] % MAX_WINDOW;
        const int32_t c = board.cells[x][y];
        if (c != 0) {
            RecodeStone(x, y, c, n, exactFive);
            Include(touched, x, y);
            Include(newStones, x, y);
        }
        RecodeReach<0>(board, x, y, n, exactFive, touched);
        RecodeReach<1>(board, x, y, n, exactFive, touched);
        RecodeReach<2>(board, x, y, n, exactFive, touched);
        RecodeReach<3>(board, x, y, n, exactFive, touched);
    }

    // 3. Recompute the entries of the stones reclassified, and keep the sums.
    for (int32_t w = 0; w < int32_t(sizeof touched / sizeof touched[0]); ++w) {
        for (uint64_t bits = touched[w]; bits; bits &= bits - 1) {
            const int32_t k = w * 64 + __builtin_ctzll(bits);
            const int32_t x = k / MAX_WINDOW, y = k % MAX_WINDOW;
            const int32_t c = board.cells[x][y];
            const int32_t plane = c == side ? 0 : 1;
            StoneCounts& entry = patternCache.planes[plane][x][y];
            const bool counted = keepSums && (c == side || c == -side);
            if (counted && !(newStones[w] >> (k & 63) & 1)) Subtract(patternCache.sums[plane], entry);
            entry = EntryFromCodes(x, y);
            if (counted) Add(patternCache.sums[plane], entry);
            ++patternCache.recomputedStones;
        }
    }

    // 4. The sums of the entries of the stones on the board, plane by side.
    if (!keepSums) SumAfresh(board, side, n);
    own = TotalsOf(patternCache.sums[0]);
    other = TotalsOf(patternCache.sums[1]);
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
    CountPatterns(board, side, own, other);
    return EvaluateTotals(own, other);
}

}  // namespace board
