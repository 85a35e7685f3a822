#pragma once
// What one side's line through an empty cell is worth if that side plays there, read from
// a table keyed by the cells around the cell on that line.
//
// A line key holds the ten cells at offsets -5..-1 and 1..5 from the cell, two bits each
// (EMPTY, BLACK, WHITE, WALL), the nearest cell on the negative side in the highest
// negative slot. The free rule reads the eight cells within 4, the exact-five rule all
// ten, so that a line of six is seen. Under renju black reads the exact-five window and
// white the free one. The tables are built once per process and shared read-only by every
// board.
#include <cstdint>

namespace plus::board {

enum Stone : uint8_t { EMPTY = 0, BLACK = 1, WHITE = 2, WALL = 3 };

// Five or more wins; exactly five wins; renju: exactly five for black, five or more for
// white, and black may not play a forbidden point (an overline, a double four or a double
// three that makes no five).
enum class Rule : uint8_t { FREE, EXACT_FIVE, RENJU };
constexpr Rule RuleOf(bool exactFive) { return exactFive ? Rule::EXACT_FIVE : Rule::FREE; }
// Whether side wins with exactly five only.
constexpr bool ExactFiveFor(Rule rule, Stone side) {
    return rule == Rule::EXACT_FIVE || (rule == Rule::RENJU && side == BLACK);
}

// Weakest first. The classes are defined by one rule over the line with the cell's stone
// placed: a five is FIVE (a line of six or more under the exact-five rule is OVERLINE);
// otherwise two or more cells that make a five give OPEN_FOUR, one BLOCKED_FOUR; otherwise
// the line is classed by the best class that one more stone on an empty cell of its span
// reaches: two open-four points THREE_DOUBLE, one OPEN_THREE, a four-point BLOCKED_THREE,
// a three-point OPEN_TWO, a blocked-three point BLOCKED_TWO, an open-two point OPEN_ONE,
// a blocked-two point BLOCKED_ONE, and DEAD where no five can be made.
// Black's lines under renju tell the two fours of one line (DOUBLE_FOUR: two five-points
// that are not the two ends of one straight four) from an open four, and a point that would
// make an overline or such a double four does not count as the next stone of a line.
enum LineClass : uint8_t {
    DEAD = 0,
    BLOCKED_ONE,
    OPEN_ONE,
    BLOCKED_TWO,
    OPEN_TWO,
    BLOCKED_THREE,
    OPEN_THREE,
    THREE_DOUBLE,
    BLOCKED_FOUR,
    OPEN_FOUR,
    DOUBLE_FOUR,
    FIVE,
    OVERLINE,
};
constexpr int32_t LINE_CLASSES = 13;

constexpr int32_t KEY_REACH = 5;                 // cells kept on each side
constexpr int32_t KEY_BITS = 4 * KEY_REACH;      // two bits for each of the ten cells
constexpr uint32_t FULL_KEY_MASK = (1u << KEY_BITS) - 1;

// The key slot of the cell at offset (-5..-1, 1..5) from the keyed cell.
constexpr int32_t KeySlot(int32_t offset) { return offset < 0 ? offset + KEY_REACH : offset + KEY_REACH - 1; }

// The reach a rule reads: 4 cells (free) or 5 (exact five, and black's lines under renju).
constexpr int32_t RuleReach(bool exactFive) { return exactFive ? 5 : 4; }
constexpr int32_t RuleReach(Rule rule) { return rule == Rule::FREE ? 4 : 5; }

class LineTable {
public:
    // The shared table of one rule, built at its first use.
    static const LineTable& Get(Rule rule);
    static const LineTable& Get(bool exactFive) { return Get(RuleOf(exactFive)); }

    // The class for side (BLACK or WHITE) of the line with this key.
    LineClass Classify(uint32_t key, Stone side) const {
        return LineClass((Pair(key) >> (side == BLACK ? 0 : 4)) & 15);
    }
    // Both sides' classes of the line at once: black's in the low four bits, white's in the
    // high four.
    uint8_t Pair(uint32_t key) const { return classes_[fullKey_ ? key : (key >> 2) & 0xffffu]; }

    // How long the three rules' tables took to build, in microseconds (all built now if
    // they were not yet).
    static int64_t BuildMicroseconds();
    int64_t BuiltInMicroseconds() const { return builtMicroseconds_; }

    explicit LineTable(Rule rule);
    ~LineTable();
    LineTable(const LineTable&) = delete;
    LineTable& operator=(const LineTable&) = delete;

private:
    bool fullKey_;  // keyed by all ten cells (exact five, renju) or the middle eight (free)
    int64_t builtMicroseconds_ = 0;
    uint8_t* classes_;  // [key of the rule's reach]: the two sides' classes
    static_assert(LINE_CLASSES <= 16);
};

// The class of a line written as text, for tests and tools: 'X' the side's own stones,
// 'O' the opponent's, '#' a wall, '.' empty, and '*' the cell itself (exactly one). Cells
// beyond the text count as walls.
LineClass ClassifyText(const char* text, bool exactFive);
// The same for black under renju.
LineClass ClassifyRenjuBlackText(const char* text);

const char* LineClassName(LineClass c);

}  // namespace plus::board
