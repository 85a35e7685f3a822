#pragma once
// Bit views of every line of the window, kept beside a remembered board by the candidate
// table and the pattern cache. Each side has its own view of a line: two bits a position,
// the low one set where that side has a stone, the high one where the position is
// blocked for it (a stone of the other side, or off the window). The classifier's key of
// a cell on one of its lines is then read with two shifts instead of copying the line.
//
// The lines and positions are those of CellLines: direction 0 is x fixed (position y),
// 1 is y fixed (position x), 2 is x + y fixed (position y), 3 is x - y fixed (position
// N - 1 - y). Line position p is the bit pair 2 (p + VIEW_OFFSET), so the cells c - 5 ..
// c + 5 of any position c lie inside the 64 bits; positions past either end are blocked.
#include <cstdint>

#include "board/classifier.h"
#include "board/search_board.h"

namespace board {

constexpr int32_t LINE_DIRECTIONS = 4;
constexpr int32_t LINES_PER_DIRECTION = 2 * MAX_WINDOW - 1;
constexpr int32_t VIEW_OFFSET = 5;
constexpr uint64_t OWN_BITS = 0x5555555555555555;      // the low bit of every pair
constexpr uint64_t BLOCKED_BITS = 0xaaaaaaaaaaaaaaaa;  // the high bit of every pair
static_assert(2 * (MAX_WINDOW - 1 + 5 + VIEW_OFFSET) + 1 < 64, "the cells past the last position fit");

struct LineMasks {
    int32_t windowSize;
    uint64_t views[2][LINE_DIRECTIONS][LINES_PER_DIRECTION];  // [side index][direction][line]
};

struct LinePlace {
    int32_t line;
    int32_t position;
};

template <int32_t D>
constexpr LinePlace PlaceOnLine(int32_t x, int32_t y, int32_t n) {
    if constexpr (D == 0) return {x, y};
    if constexpr (D == 1) return {y, x};
    if constexpr (D == 2) return {x + y, y};
    if constexpr (D == 3) return {x - y + n - 1, n - 1 - y};
}

inline LinePlace PlaceOn(int32_t direction, int32_t x, int32_t y, int32_t n) {
    switch (direction) {
        case 0: return PlaceOnLine<0>(x, y, n);
        case 1: return PlaceOnLine<1>(x, y, n);
        case 2: return PlaceOnLine<2>(x, y, n);
        default: return PlaceOnLine<3>(x, y, n);
    }
}

// The window cell at a position of a line, the inverse of PlaceOnLine.
template <int32_t D>
constexpr void CellOnLine(int32_t line, int32_t position, int32_t n, int32_t& x, int32_t& y) {
    if constexpr (D == 0) x = line, y = position;
    if constexpr (D == 1) x = position, y = line;
    if constexpr (D == 2) x = line - position, y = position;
    if constexpr (D == 3) x = line - position, y = n - 1 - position;
}

constexpr int32_t PairShift(int32_t position) { return 2 * (position + VIEW_OFFSET); }

// An empty window of the given size.
void ResetLineMasks(LineMasks& masks, int32_t windowSize);
// The views of a board held in a 20 x 20 array like SearchBoard::cells; values other
// than +1 and -1 count as empty.
void LoadLineMasks(LineMasks& masks, const int32_t (&cells)[MAX_WINDOW][MAX_WINDOW], int32_t windowSize);

template <int32_t D>
inline void SetViewPair(LineMasks& masks, int32_t x, int32_t y, int32_t value) {
    const LinePlace place = PlaceOnLine<D>(x, y, masks.windowSize);
    const int32_t shift = PairShift(place.position);
    const uint64_t pair = uint64_t(3) << shift;
    const uint64_t first = value == 1 ? uint64_t(1) << shift : value == -1 ? uint64_t(2) << shift : 0;
    const uint64_t second = value == -1 ? uint64_t(1) << shift : value == 1 ? uint64_t(2) << shift : 0;
    uint64_t& firstView = masks.views[0][D][place.line];
    uint64_t& secondView = masks.views[1][D][place.line];
    firstView = (firstView & ~pair) | first;
    secondView = (secondView & ~pair) | second;
}

inline void SetMaskCell(LineMasks& masks, int32_t x, int32_t y, int32_t value) {
    SetViewPair<0>(masks, x, y, value);
    SetViewPair<1>(masks, x, y, value);
    SetViewPair<2>(masks, x, y, value);
    SetViewPair<3>(masks, x, y, value);
}

// The two views of one line, loaded once for several cells of it.
struct LineWords {
    uint64_t first;   // as +1 sees it
    uint64_t second;  // as -1 sees it
};

inline LineWords WordsOf(const LineMasks& masks, int32_t direction, int32_t line) {
    return {masks.views[0][direction][line], masks.views[1][direction][line]};
}

// The pattern code of a stone at line position c, from its side's view of the line.
inline PatternCode ClassifyView(const uint8_t* table, uint64_t view, int32_t c) {
    const uint32_t left = uint32_t(view >> PairShift(c - 5)) & 1023;
    const uint32_t right = uint32_t(view >> PairShift(c + 1)) & 1023;
    return PatternCode(table[patternTables.leftKey[left] + patternTables.rightKey[right]]);
}

// The pattern codes a stone of either side would have at a position of the line,
// whatever the cell itself holds.
struct CodePair {
    PatternCode first;   // a stone of +1
    PatternCode second;  // a stone of -1
};

inline CodePair ClassifyBothAt(const LineWords& words, bool exactFive, int32_t position) {
    const uint8_t* table = RuleTable(exactFive, position);
    return {ClassifyView(table, words.first, position), ClassifyView(table, words.second, position)};
}

// The same for a stone of one side.
inline PatternCode ClassifyAt(const LineWords& words, bool exactFive, int32_t position, int32_t side) {
    return ClassifyView(RuleTable(exactFive, position), side > 0 ? words.first : words.second, position);
}

// The codes of (x, y) along one direction, read from the views.
inline CodePair ClassifyBothOnMasks(const LineMasks& masks, bool exactFive, int32_t direction, int32_t x,
                                    int32_t y) {
    const LinePlace place = PlaceOn(direction, x, y, masks.windowSize);
    return ClassifyBothAt(WordsOf(masks, direction, place.line), exactFive, place.position);
}

inline PatternCode ClassifyOnMasks(const LineMasks& masks, bool exactFive, int32_t direction, int32_t x, int32_t y,
                                   int32_t side) {
    const LinePlace place = PlaceOn(direction, x, y, masks.windowSize);
    return ClassifyAt(WordsOf(masks, direction, place.line), exactFive, place.position, side);
}

// What a change at one position of a line reaches along it, as the low bits of the
// positions' pairs: on each side, empty cells and stones of one colour (that of the first
// stone met), up to the first stone of the other colour or the window's edge, and no
// farther than reach cells (0: no limit). This is the cell-by-cell walk of the
// incremental tables, done on the views of the current board.
struct LineReach {
    uint64_t stones;
    uint64_t empties;
};

inline int32_t PositionOfBit(int32_t bit) { return (bit >> 1) - VIEW_OFFSET; }

inline LineReach ReachOnLine(const LineWords& words, int32_t position, int32_t reach) {
    const uint64_t first = words.first & OWN_BITS;
    const uint64_t second = words.second & OWN_BITS;
    const uint64_t off = (words.first & words.second & BLOCKED_BITS) >> 1;
    const int32_t bit = PairShift(position);
    const uint64_t above = ~uint64_t(0) << (bit + 2);
    const uint64_t below = (uint64_t(1) << bit) - 1;
    uint64_t span = (above | below) & OWN_BITS & ~off;

    // Toward higher positions: the nearest stone is the lowest bit.
    const uint64_t upFirst = first & above, upSecond = second & above;
    if (upFirst | upSecond) {
        const uint64_t nearest = (upFirst | upSecond) & (~(upFirst | upSecond) + 1);
        const uint64_t other = (nearest & upFirst) ? upSecond : upFirst;
        if (other) span &= ~above | ((other & (~other + 1)) - 1);
    }
    // Toward lower positions: the nearest stone is the highest bit.
    const uint64_t downFirst = first & below, downSecond = second & below;
    if (downFirst | downSecond) {
        const uint64_t nearest = uint64_t(1) << (63 - __builtin_clzll(downFirst | downSecond));
        const uint64_t other = (nearest & downFirst) ? downSecond : downFirst;
        if (other) span &= ~below | ~((uint64_t(2) << (63 - __builtin_clzll(other))) - 1);
    }
    if (reach > 0) span &= ((uint64_t(1) << (4 * reach + 1)) - 1) << (bit - 2 * reach);
    return {span & (first | second), span & ~(first | second)};
}

}  // namespace board
