#pragma once
// Gomoku's rules read from the stones alone, for the tests of Korvessa Plus's search:
// five-points, four-making cells and open-four points found by walking the rows of
// stones, and a bounded checker that plays a claimed win out against every defence.
// Nothing here reads the pattern board's classes, counts or tables; it only copies the
// stones of a board (and uses its cell numbering, so that cells compare directly).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plus/board/pattern_board.h"

namespace plus_test {

using plus::board::Stone;

class Stones {
public:
    explicit Stones(const plus::board::PatternBoard& board);

    int32_t Size() const { return size_; }
    bool ExactFive() const { return exactFive_; }
    Stone At(int32_t cell) const { return Stone(stones_[cell]); }
    void Put(int32_t cell, Stone side) { stones_[cell] = side; }
    void Clear(int32_t cell) { stones_[cell] = plus::board::EMPTY; }
    std::vector<int32_t> Empties() const;

    // Whether a stone of side on this empty cell ends a row of five on the line of
    // direction d (under the exact-five rule: exactly five, a row of six is no five).
    bool FiveAlong(int32_t cell, int32_t d, Stone side) const;
    bool MakesFive(int32_t cell, Stone side) const;
    std::vector<int32_t> FivePoints(Stone side) const;

    // For a stone of side on `cell`: the number of five-points whose five would hold it,
    // that is of the first cells past the side's stones on the eight rays from it where a
    // stone makes a five on that line. When the side had no five-point before this stone,
    // these are all its five-points: a five that leaves the new stone out was there
    // before it (under the exact-five rule too, since a row next to the new stone is no
    // longer one of exactly five).
    int32_t CountFivePointsThrough(int32_t cell, Stone side) const;

    // Cells after which side, having no five-point now, has one (four-making) or two or
    // more (open-four points: an open four or two fours).
    bool MakesFour(int32_t cell, Stone side);
    bool IsOpenFourPoint(int32_t cell, Stone side);
    std::vector<int32_t> FourMakingCells(Stone side);
    std::vector<int32_t> OpenFourPoints(Stone side);
    // Whether side has an open-four point, trying these cells first.
    bool HasOpenFourPoint(Stone side, const std::vector<int32_t>& first);

private:
    int32_t size_;
    bool exactFive_;
    uint8_t stones_[plus::board::CELLS];  // board cells, walls around (a plain array: read in every loop)
};

// The bounded checker. The attacker is to move; plies counts the plies to its five, the
// five included (1: a five now, 3: an open four now, 5: a four-three ...). firstTry is
// searched first (only the order changes).
bool AttackerWins(Stones& stones, Stone attacker, int32_t plies, int32_t firstTry = plus::board::NO_CELL);
// The defender is to move: whether the attacker makes a five within plies more plies
// whatever it does.
bool DefenderLoses(Stones& stones, Stone attacker, int32_t plies);
// The attacker (to move) plays cell and makes a five within plies plies, cell included.
bool WinsWithin(Stones& stones, int32_t cell, Stone attacker, int32_t plies);

// A board from rows of text: 'X' black, 'O' white, '.' empty; the first row is y = 0.
// The board is as wide as there are rows.
std::unique_ptr<plus::board::PatternBoard> BoardFromRows(const std::vector<std::string>& rows, bool exactFive,
                                                         Stone toMove);

// The rows of a board as BoardFromRows reads them, and the side to move.
std::string BoardText(const plus::board::PatternBoard& board);
std::string CellName(int32_t cell);  // "x,y"
std::string CellNames(const std::vector<int32_t>& cells);

}  // namespace plus_test
