#pragma once
// Detectors of threes, and of every threat a single stone makes, on the direction board.
//
// Terms, for a side v under the current rule:
// - an open four is a four-stone run whose two neighbours are empty and each make five
//   (LineOpenFourAtMasks);
// - an open-four maker of v is an empty cell where a v stone makes an open four;
// - an open three is a line through a stone on which one more v stone makes an open four
//   holding that stone. Straight (_XXX_) and split (_X_XX_) threes are both open threes;
//   under exact five a three whose only open four would be flanked by own stones, so that
//   its fives would be six or more, is none;
// - the defence set of v's threes: the empty cells where a stone of -v leaves v without any
//   open-four maker (the makers themselves, the ends of the fours they would make, and so
//   the far end of a three that has room on one side only). A defender who can make a four
//   of its own has those cells too; the caller adds them (FourMakingCells).
//
// Like the four detectors these read the rule from board::boardRules and keep no state.
#include <cstdint>

#include "threat/direction_board.h"

namespace threat {

// One line given as masks: own = positions of the side's stones, empty = empty positions
// on the window.

// Positions where one more stone makes an open four.
uint32_t LineOpenFourMakers(uint32_t own, uint32_t empty, bool exactFive);
// Empty positions where a stone makes an open three on the line (it may make a four there
// as well; ThreatsIfPlaced counts a line by its best shape).
uint32_t LineThreeMakers(uint32_t own, uint32_t empty, bool exactFive);
// The stone at p (among own) belongs to an open three: some empty position makes an open
// four holding p.
bool LineOpenThreeAtMasks(uint32_t own, uint32_t empty, int32_t p, bool exactFive);
// The stone at p (among own) stands in a row of five (free rule: five or more).
bool LineFiveAtMasks(uint32_t own, int32_t p, bool exactFive);

// What a stone makes on its four lines, counted line by line: each line counts once, as
// its best shape (five, open four, four, open three).
enum class ThreatShape : int32_t {
    NONE,
    THREE,
    DOUBLE_THREE,  // open threes on two or more lines
    FOUR,
    FOUR_THREE,    // one four and one or more open threes
    DOUBLE_FOUR,   // two completing cells: fours on two lines, or two fours on one line
    OPEN_FOUR,
    FIVE,
};

struct StoneThreats {
    int8_t fives;
    int8_t openFours;
    int8_t fours;       // lines with a four (open fours and doubles included)
    int8_t doubleLines; // ... of which with two completing cells (open fours included)
    int8_t threes;      // lines with an open three and no four
    ThreatShape shape;
};

// The threats a stone of side would make on the empty cell (x, y), or (ThreatsAt) the
// stone that stands there makes.
StoneThreats ThreatsIfPlaced(const DirectionBoard& dir, int32_t x, int32_t y, int32_t side);
StoneThreats ThreatsAt(const DirectionBoard& dir, int32_t x, int32_t y);

// All empty cells where a stone of side makes an open three, and where it makes an open
// four (exact sets, one mask of y per x).
void ThreeMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out);
void OpenFourMakingCells(const DirectionBoard& dir, int32_t side, CellColumns& out);

// Every cell that stops at least one of side's open fours-to-be: each open-four maker and
// the two ends of the four it makes (the union of what ThreeDefenceSet intersects).
void OpenFourStoppingCells(const DirectionBoard& dir, int32_t side, CellColumns& out);

// The defence set of side's threes as window move codes in scan order (x outer, y inner).
// `threatened` is false when side has no open-four maker: there is no three to defend.
constexpr int32_t MAX_THREE_DEFENCES = 3;  // a maker and the two ends of its four
struct ThreeDefence {
    bool threatened;
    int32_t count;
    int32_t cells[MAX_THREE_DEFENCES];
};
ThreeDefence ThreeDefenceSet(const DirectionBoard& dir, int32_t side);

}  // namespace threat
