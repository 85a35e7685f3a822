#include "board/classifier.h"

namespace board {
namespace {

// The window code of a five-cell shape written with 'X' (own, +1) and '_' (empty),
// first cell most significant. A window of the second player's stones has the
// negative code, so the classifier multiplies by the stone's value and dispatches on
// the positive form only.
constexpr int32_t Shape(const char (&s)[6]) {
    int32_t k = 0;
    for (int i = 0; i < 5; ++i) k = k * 4 + (s[i] == 'X' ? 1 : 0);
    return k;
}
static_assert(Shape("XXXXX") == 341);

// Windows beyond these starts never take the double-four and split-three-extension
// tests under the exact-five rule. The numbers are fixed and do not follow N: they
// only bind on windows of 16 cells or more, which is why the direction symmetry of
// the exact-five classifier holds only up to 15.
constexpr int32_t EXACT_LAST_DOUBLE_XXX_X = 6;
constexpr int32_t EXACT_LAST_DOUBLE_XX_XX = 7;
constexpr int32_t EXACT_LAST_DOUBLE_X_XXX = 8;
constexpr int32_t EXACT_LAST_EXTENDED_XXX = 9;

// The pattern tables' places follow from these limits: a limit can first bind on the
// stone one place past EXACT_FIRST_PLACE (XXX_X with the stone on its fifth cell, XX_XX
// on its fourth, X_XXX and __XXX on their third), and from the last place on every
// window through the stone starts past every limit.
constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
static_assert(EXACT_FIRST_PLACE + 1 == Min(Min(EXACT_LAST_DOUBLE_XXX_X + 5, EXACT_LAST_DOUBLE_XX_XX + 4),
                                           Min(EXACT_LAST_DOUBLE_X_XXX + 3, EXACT_LAST_EXTENDED_XXX + 3)));
static_assert(EXACT_FIRST_PLACE + EXACT_PLACES - 1 - 4 > EXACT_LAST_EXTENDED_XXX);

// The cells around one window, seen from the stone's colour. Positions are line
// positions; the buffer's sentinels make -2, -1, N and N + 1 read as BORDER. Every rule
// reads a farther neighbour only after the nearer one proved to be own or empty, that
// is on the line, so no read goes past those sentinels.
struct View {
    const int32_t* cell;  // cell[p] is line position p
    int32_t v;
    int32_t s;
    constexpr bool Own(int32_t p) const { return cell[p] == v; }
    constexpr bool Empty(int32_t p) const { return cell[p] == 0; }
    constexpr bool Blocked(int32_t p) const { return cell[p] != v && cell[p] != 0; }
    // Neighbours: L1..L3 left of the window, R1..R5 right of it.
    constexpr int32_t L(int32_t i) const { return s - i; }
    constexpr int32_t R(int32_t i) const { return s + 4 + i; }
};

constexpr LinePattern Four(bool twice) { return MakeLinePattern(FOUR, twice ? 2 : 1); }

constexpr LinePattern FreeRule(int32_t code, const View& w, int32_t centre) {
    switch (code) {
        // A. stones at both ends
        case Shape("XXXXX"): return MakeLinePattern(FIVE);
        case Shape("XXX_X"):
            return Four(centre == 5 && w.Empty(w.R(1)) && w.Own(w.R(2)) && w.Own(w.R(3)) &&
                        w.Own(w.R(4)));
        case Shape("X_XXX"):
            return Four(centre >= 3 && w.Empty(w.R(1)) && w.Own(w.R(2)));
        case Shape("XX_XX"):
            return Four(centre >= 4 && w.Empty(w.R(1)) && w.Own(w.R(2)) && w.Own(w.R(3)));
        case Shape("X__XX"):
        case Shape("X_X_X"):
        case Shape("XX__X"): return MakeLinePattern(CLOSED_THREE);
        case Shape("X___X"): return MakeLinePattern(CLOSED_TWO);

        // B. stone first, empty last: open only with an empty cell before the window
        case Shape("XXXX_"):
        case Shape("X_XX_"):
        case Shape("XX_X_"):
        case Shape("X__X_"):
        case Shape("XXX__"):
        case Shape("X_X__"):
        case Shape("XX___"): {
            if (w.Own(w.L(1))) return 0;
            const bool open = w.Empty(w.L(1));
            switch (code) {
                case Shape("XXXX_"): return MakeLinePattern(open ? OPEN_FOUR : FOUR);
                case Shape("X_XX_"):
                case Shape("XX_X_"): return MakeLinePattern(open ? OPEN_THREE : CLOSED_THREE);
                case Shape("X__X_"): return MakeLinePattern(open ? OPEN_TWO : CLOSED_TWO);
                case Shape("XXX__"): return open ? 0 : MakeLinePattern(CLOSED_THREE);
                default: return open ? 0 : MakeLinePattern(CLOSED_TWO);
            }
        }

        // C. empty first, stone last: counts only when closed on the right
        case Shape("_XXXX"): return w.Blocked(w.R(1)) ? MakeLinePattern(FOUR) : 0;
        case Shape("_X_XX"):
        case Shape("_XX_X"):
        case Shape("__XXX"): return w.Blocked(w.R(1)) ? MakeLinePattern(CLOSED_THREE) : 0;
        case Shape("___XX"):
        case Shape("__X_X"):
        case Shape("_X__X"): return w.Blocked(w.R(1)) ? MakeLinePattern(CLOSED_TWO) : 0;

        // D. empty at both ends
        case Shape("_XXX_"):
        case Shape("__XX_"):
        case Shape("_X_X_"):
        case Shape("_XX__"): {
            const bool three = code == Shape("_XXX_");
            if (w.Empty(w.R(1)) || w.Empty(w.L(1)))
                return MakeLinePattern(three ? OPEN_THREE : OPEN_TWO);
            if (w.Blocked(w.R(1)) && w.Blocked(w.L(1)))
                return MakeLinePattern(three ? CLOSED_THREE : CLOSED_TWO);
            return 0;
        }
        default: return 0;  // a border, both colours, or fewer than two stones
    }
}

constexpr LinePattern ExactRule(int32_t code, const View& w, int32_t centre) {
    switch (code) {
        // A. stones at both ends: an own stone next to the window makes six or more
        case Shape("XXXXX"):
            return (w.Own(w.L(1)) || w.Own(w.R(1))) ? MakeLinePattern(OVERLINE)
                                                    : MakeLinePattern(FIVE);
        case Shape("XXX_X"):
            if (w.Own(w.L(1)) || w.Own(w.R(1))) return 0;
            return Four(w.s <= EXACT_LAST_DOUBLE_XXX_X && centre == 5 && w.Empty(w.R(1)) &&
                        w.Own(w.R(2)) && w.Own(w.R(3)) && w.Own(w.R(4)) && !w.Own(w.R(5)));
        case Shape("X_XXX"):
            if (w.Own(w.L(1)) || w.Own(w.R(1))) return 0;
            return Four(w.s <= EXACT_LAST_DOUBLE_X_XXX && centre >= 3 && w.Empty(w.R(1)) &&
                        w.Own(w.R(2)) && !w.Own(w.R(3)));
        case Shape("XX_XX"):
            if (w.Own(w.L(1)) || w.Own(w.R(1))) return 0;
            return Four(w.s <= EXACT_LAST_DOUBLE_XX_XX && centre >= 4 && w.Empty(w.R(1)) &&
                        w.Own(w.R(2)) && w.Own(w.R(3)) && !w.Own(w.R(4)));
        case Shape("X__XX"):
        case Shape("X_X_X"):
        case Shape("XX__X"):
            if (w.Own(w.L(1)) || w.Own(w.R(1))) return 0;
            return MakeLinePattern(CLOSED_THREE);
        case Shape("X___X"):
            if (w.Own(w.L(1)) || w.Own(w.R(1))) return 0;
            return MakeLinePattern(CLOSED_TWO);

        // B. stone first, empty last. An empty cell before the window followed by an
        // own stone counts as closed: a stone there would join the runs into six.
        case Shape("XXXX_"):
        case Shape("X_XX_"):
        case Shape("XX_X_"):
        case Shape("X__X_"):
        case Shape("XXX__"):
        case Shape("X_X__"):
        case Shape("XX___"): {
            if (w.Own(w.R(1))) return 0;
            bool open;
            if (w.Empty(w.L(1))) {
                open = !w.Own(w.L(2));
                if (!open && code == Shape("XXX__") && !w.Own(w.L(3))) return 0;
            } else if (w.Own(w.L(1))) {
                return 0;
            } else {
                open = false;
            }
            switch (code) {
                case Shape("XXXX_"): return MakeLinePattern(open ? OPEN_FOUR : FOUR);
                case Shape("X_XX_"):
                case Shape("XX_X_"): return MakeLinePattern(open ? OPEN_THREE : CLOSED_THREE);
                case Shape("X__X_"): return MakeLinePattern(open ? OPEN_TWO : CLOSED_TWO);
                case Shape("XXX__"): return open ? 0 : MakeLinePattern(CLOSED_THREE);
                default: return open ? 0 : MakeLinePattern(CLOSED_TWO);
            }
        }

        // C. empty first, stone last: closed on the right, or an empty cell there
        // followed by an own stone
        case Shape("_XXXX"):
        case Shape("_X_XX"):
        case Shape("_XX_X"):
        case Shape("__XXX"):
        case Shape("___XX"):
        case Shape("__X_X"):
        case Shape("_X__X"): {
            if (w.Own(w.L(1))) return 0;
            const PatternClass cls = code == Shape("_XXXX")   ? FOUR
                                     : code == Shape("_X_XX") || code == Shape("_XX_X") ||
                                               code == Shape("__XXX")
                                         ? CLOSED_THREE
                                         : CLOSED_TWO;
            if (w.Blocked(w.R(1))) return MakeLinePattern(cls);
            if (!w.Empty(w.R(1)) || !w.Own(w.R(2))) return 0;
            if (code == Shape("__XXX") &&
                (w.s > EXACT_LAST_EXTENDED_XXX || !w.Own(w.R(3))))
                return 0;
            return MakeLinePattern(cls);
        }

        // D. empty at both ends
        case Shape("_XXX_"):
        case Shape("__XX_"):
        case Shape("_X_X_"):
        case Shape("_XX__"): {
            const bool three = code == Shape("_XXX_");
            const bool rightEmpty = w.Empty(w.R(1));
            if (rightEmpty && !w.Own(w.R(2))) return MakeLinePattern(three ? OPEN_THREE : OPEN_TWO);
            const bool leftEmpty = w.Empty(w.L(1));
            if (leftEmpty && !w.Own(w.L(2))) return MakeLinePattern(three ? OPEN_THREE : OPEN_TWO);
            // Here an empty neighbour is always followed by an own stone.
            const bool rightClosed = rightEmpty || w.Blocked(w.R(1));
            const bool leftClosed = leftEmpty || w.Blocked(w.L(1));
            if (rightClosed && leftClosed) return MakeLinePattern(three ? CLOSED_THREE : CLOSED_TWO);
            return 0;
        }
        default: return 0;
    }
}

// The classifier window by window: for every five-window through c that lies on the
// line, the rule of its shape, keeping the best. This is the definition the pattern
// tables are built from.
constexpr LinePattern ClassifyByWindows(const int32_t* cell, int32_t c, int32_t windowSize, bool exactFive) {
    const int32_t v = cell[c];
    if (v == 0) return 0;
    LinePattern result = 0;
    const int32_t first = c - 4 > 0 ? c - 4 : 0;
    const int32_t last = c < windowSize - 5 ? c : windowSize - 5;
    for (int32_t s = first; s <= last; ++s) {
        const int32_t* w = cell + s;
        const int32_t code = (w[0] * 256 + w[1] * 64 + w[2] * 16 + w[3] * 4 + w[4]) * v;
        const View view{cell, v, s};
        const int32_t centre = c - s + 1;
        const LinePattern got = exactFive ? ExactRule(code, view, centre) : FreeRule(code, view, centre);
        if (got > result) result = got;
    }
    return result;
}

constexpr PatternCode CodeOf(LinePattern p) {
    for (int32_t k = 0; k < PATTERN_CODE_COUNT; ++k)
        if (CODE_PATTERN[k] == p) return PatternCode(k);
    return CODE_NONE;  // not reached: every result has a code
}

// The side state of one side's cells, nearest first: the number k of cells before the
// first blocked one (5 when none of the five is blocked) and which of them are own.
constexpr int32_t SideState(int32_t k, int32_t ownBits) { return (1 << k) - 1 + ownBits; }

// Writes one side of the stone at c into a line, nearest cell first (step -1 or +1).
// Past the blocked cell the line stays empty: no rule reads that far.
constexpr void WriteSide(int32_t* cell, int32_t c, int32_t step, int32_t state) {
    int32_t k = 0;
    while (k < 5 && state >= (1 << (k + 1)) - 1) ++k;
    const int32_t ownBits = state - ((1 << k) - 1);
    for (int32_t i = 0; i < k; ++i) cell[c + step * (i + 1)] = (ownBits >> i & 1) ? 1 : 0;
    if (k < 5) cell[c + step * (k + 1)] = -1;
}

// The widest window, so that every place of the stone has five cells on either side.
constexpr int32_t TABLE_LINE = MAX_WINDOW;
constexpr int32_t FREE_PLACE = 10;  // any place serves: the free rule has no position limits

constexpr void FillRule(uint8_t* table, int32_t c, bool exactFive) {
    for (int32_t left = 0; left < SIDE_STATES; ++left) {
        for (int32_t right = 0; right < SIDE_STATES; ++right) {
            int32_t buffer[TABLE_LINE + 4] = {};
            buffer[0] = buffer[1] = buffer[TABLE_LINE + 2] = buffer[TABLE_LINE + 3] = BORDER;
            int32_t* cell = buffer + 2;
            cell[c] = 1;
            WriteSide(cell, c, -1, left);
            WriteSide(cell, c, 1, right);
            table[left * 64 + right] = CodeOf(ClassifyByWindows(cell, c, TABLE_LINE, exactFive));
        }
    }
}

// The side state of five cells in a line view, two bits a cell (own low, blocked high),
// the nearest cell in the highest pair when nearestHigh, else in the lowest.
constexpr int32_t SideStateOfView(int32_t view, bool nearestHigh) {
    int32_t k = 0, ownBits = 0;
    for (; k < 5; ++k) {
        const int32_t pair = view >> (2 * (nearestHigh ? 4 - k : k)) & 3;
        if (pair & 2) break;
        if (pair & 1) ownBits |= 1 << k;
    }
    return SideState(k, ownBits);
}

PatternTables BuildPatternTables() {
    PatternTables t{};
    for (int32_t i = 0; i < 1024; ++i) {
        t.leftKey[i] = uint16_t(SideStateOfView(i, true) * 64);
        t.rightKey[i] = uint16_t(SideStateOfView(i, false));
    }
    FillRule(t.freeRule, FREE_PLACE, false);
    for (int32_t place = 0; place < EXACT_PLACES; ++place)
        FillRule(t.exactRule[place], EXACT_FIRST_PLACE + place, true);
    return t;
}

}  // namespace

// Built once at start-up (about 40000 classifications, too many for the compiler's
// constant evaluation). Nothing classifies during static initialisation.
const PatternTables patternTables = BuildPatternTables();

LinePattern ClassifyLine(const LineBuffer& line, int32_t c, int32_t windowSize, bool exactFive) {
    const int32_t* cell = line.cells + 2;
    const int32_t v = cell[c];
    if (v != 1 && v != -1) return 0;
    // Each side is walked out to five cells, or to the first blocked one. The line's
    // ends count as blocked whether or not the buffer's sentinels say so.
    const int32_t leftRoom = c < 5 ? c : 5;
    const int32_t rightRoom = windowSize - 1 - c < 5 ? windowSize - 1 - c : 5;
    int32_t left = 0, leftOwn = 0;
    for (; left < leftRoom; ++left) {
        const int32_t q = cell[c - 1 - left];
        if (q == v) {
            leftOwn |= 1 << left;
        } else if (q != 0) {
            break;
        }
    }
    int32_t right = 0, rightOwn = 0;
    for (; right < rightRoom; ++right) {
        const int32_t q = cell[c + 1 + right];
        if (q == v) {
            rightOwn |= 1 << right;
        } else if (q != 0) {
            break;
        }
    }
    const uint8_t* table = RuleTable(exactFive, c);
    return CODE_PATTERN[table[SideState(left, leftOwn) * 64 + SideState(right, rightOwn)]];
}

LinePattern ClassifyLine(const LineBuffer& line, int32_t c) {
    return ClassifyLine(line, c, boardRules.windowSize, boardRules.exactFive != 0);
}

}  // namespace board
