#pragma once
// The board of Korvessa Plus: stones on a square board of 5 to 20 cells under the free, the
// exact-five or the renju rule, with everything the search asks at every node kept up to date by
// each stone and each take-back:
//   - for every empty cell, direction and side, the line class (line_class.h);
//   - for every empty cell and side, the cell class, its move-ordering score and its
//     evaluation value (cell_class.h);
//   - per side and cell class, the number of cells of that class and the set of them, so
//     that "the opponent has a five-point, an open-four point, a four-three point" is
//     answered without a scan;
//   - per side, the sum of its cell values over the empty cells;
//   - the candidate cells: empty cells within a 7x7 square around a stone, or 4 cells
//     away from it along one of its lines;
//   - the Zobrist key of the position (board coordinates, size and rule).
// A stone changes the classes of at most the 32 (free) or 40 (exact five, renju) cells on
// its four lines; a take-back recomputes the same cells. Nothing here knows about search.
//
// Under renju black's overline and double-four cells are the class C_FORBIDDEN. Whether a
// double three is forbidden depends on whether its threes' open-four points are, which
// depends on stones anywhere: those cells keep their class from the lines, and IsForbidden
// answers for them exactly, from the stones, whenever it is asked.
#include <cstdint>
#include <initializer_list>

#include "plus/board/cell_class.h"
#include "plus/board/line_class.h"

namespace plus::board {

// Cells are indices into a padded array: PAD cells of wall around the board on every side.
constexpr int32_t PAD = 5;
constexpr int32_t STRIDE = 32;
constexpr int32_t MAX_SIZE = 20;
constexpr int32_t CELLS = STRIDE * (MAX_SIZE + 2 * PAD);
constexpr int32_t NO_CELL = -1;
constexpr int32_t MAX_MOVES = MAX_SIZE * MAX_SIZE;  // empty cells at most
constexpr int32_t DIRECTION_STEP[4] = {1, STRIDE, STRIDE + 1, STRIDE - 1};

constexpr int32_t CellAt(int32_t x, int32_t y) { return (y + PAD) * STRIDE + (x + PAD); }
constexpr int32_t CellX(int32_t cell) { return cell % STRIDE - PAD; }
constexpr int32_t CellY(int32_t cell) { return cell / STRIDE - PAD; }
// The protocol's board move code x + 20 * y.
constexpr int32_t CellToCode(int32_t cell) { return CellX(cell) + 20 * CellY(cell); }
constexpr int32_t CodeToCell(int32_t code) { return CellAt(code % 20, code / 20); }

constexpr int32_t SideIndex(Stone side) { return side == BLACK ? 0 : 1; }
constexpr Stone Opponent(Stone side) { return side == BLACK ? WHITE : BLACK; }

// A set of cells, one bit each.
class CellSet {
public:
    static constexpr int32_t WORDS = CELLS / 64;
    void Insert(int32_t cell) { words_[cell >> 6] |= uint64_t(1) << (cell & 63); }
    void Erase(int32_t cell) { words_[cell >> 6] &= ~(uint64_t(1) << (cell & 63)); }
    bool Contains(int32_t cell) const { return (words_[cell >> 6] >> (cell & 63)) & 1; }
    int32_t First() const;  // the lowest cell, or NO_CELL
    template <typename F>
    void ForEach(F&& f) const {
        for (int32_t w = 0; w < WORDS; ++w)
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) f(w * 64 + __builtin_ctzll(bits));
    }

private:
    uint64_t words_[WORDS] = {};
};
static_assert(CELLS % 64 == 0);

class PatternBoard {
public:
    // An empty board. size 5..20.
    PatternBoard(int32_t size, Rule rule);
    PatternBoard(int32_t size, bool exactFive) : PatternBoard(size, RuleOf(exactFive)) {}

    int32_t Size() const { return size_; }
    Rule GetRule() const { return rule_; }
    bool ExactFive() const { return rule_ == Rule::EXACT_FIVE; }
    bool Renju() const { return rule_ == Rule::RENJU; }
    // The cells a stone reaches along a line: 4 (free) or 5.
    int32_t Reach() const { return reach_; }
    int32_t StoneCount() const { return moveCount_; }
    Stone SideToMove() const { return toMove_; }
    // The side to move is the other side after each stone; a position whose stones do not
    // alternate (a manager's board list) sets it once before the search.
    void SetSideToMove(Stone side);
    uint64_t Key() const { return key_; }
    bool OnBoard(int32_t cell) const { return cell >= 0 && cell < CELLS && stones_[cell] != WALL; }
    Stone At(int32_t cell) const { return Stone(stones_[cell]); }
    bool IsEmpty(int32_t cell) const { return stones_[cell] == EMPTY; }
    bool IsFull() const { return moveCount_ == size_ * size_; }

    // The side to move puts a stone on an empty cell; Undo takes the last one back.
    void Play(int32_t cell);
    void Undo();
    // Puts a stone of the given side (the side to move's parity is kept by the count).
    void PlayAs(int32_t cell, Stone side);
    int32_t LastMove(int32_t back = 0) const {
        return moveCount_ > back ? moves_[moveCount_ - 1 - back] : NO_CELL;
    }

    LineClass LineOf(int32_t cell, int32_t direction, Stone side) const {
        return LineClass(lines_[cell][SideIndex(side)][direction]);
    }
    CellClass ClassOf(int32_t cell, Stone side) const { return CellClass(cellClass_[cell][SideIndex(side)]); }
    int32_t ScoreOf(int32_t cell, Stone side) const { return score_[cell][SideIndex(side)]; }
    int32_t ValueOf(int32_t cell, Stone side) const { return value_[cell][SideIndex(side)]; }
    uint32_t KeyOf(int32_t cell, int32_t direction) const { return keys_[cell][direction]; }

    int32_t Count(Stone side, CellClass c) const { return counts_[SideIndex(side)][c]; }
    const CellSet& CellsOf(Stone side, CellClass c) const { return sets_[SideIndex(side)][c]; }
    // Cells where side makes a four or a five.
    int32_t FourMakingCount(Stone side) const;
    // Calls f for every cell where side makes a four but no five, weakest class first.
    template <typename F>
    void ForEachFourMaking(Stone side, F&& f) const {
        for (const CellClass c : {C_FOUR, C_FOUR_PLUS, C_FOUR_THREE, C_OPEN_FOUR}) CellsOf(side, c).ForEach(f);
    }
    int32_t ValueSum(Stone side) const { return valueSum_[SideIndex(side)]; }

    bool IsCandidate(int32_t cell) const { return stones_[cell] == EMPTY && near_[cell] > 0; }
    // Calls f for every candidate cell, row by row from the top left.
    template <typename F>
    void ForEachCandidate(F&& f) const {
        for (int32_t y = 0; y < size_; ++y)
            for (int32_t cell = CellAt(0, y), end = cell + size_; cell < end; ++cell)
                if (IsCandidate(cell)) f(cell);
    }
    // Every cell of the board, in order (walls included: test IsCandidate or IsEmpty).
    int32_t FirstCell() const { return CellAt(0, 0); }
    int32_t EndCell() const { return CellAt(size_ - 1, size_ - 1) + 1; }

    // As if side had a stone on the empty cell: the cell of the line through it in this
    // direction that would then complete side's five on that line (NO_CELL if none), and
    // what a stone of forSide on a cell of that line would then make.
    int32_t FivePointAfter(int32_t cell, int32_t direction, Stone side) const;
    CellClass ClassAfter(int32_t target, int32_t stoneCell, int32_t direction, Stone stoneSide, Stone forSide) const;

    // Black's forbidden points under renju (always false under the other rules, for white,
    // and on occupied cells). MayBeForbidden is the quick test from the classes: false
    // means the cell is not forbidden; IsForbidden decides exactly, playing and taking back
    // trial stones for the threes (the board is unchanged on return).
    bool MayBeForbidden(int32_t cell) const;
    bool IsForbidden(int32_t cell);
    // Whether side may play on the empty cell.
    bool IsLegal(int32_t cell, Stone side) { return side == WHITE || !MayBeForbidden(cell) || !IsForbidden(cell); }

    // Whether all the incremental state equals the state computed from the stones alone.
    bool MatchesScratch() const;

private:
    void SetStone(int32_t cell, uint8_t stone);
    uint32_t KeyFromStones(int32_t cell, int32_t direction) const;
    void Refresh(int32_t cell);
    void RefreshLine(int32_t cell, int32_t direction);
    CellEntry EntryOf(int32_t cell, int32_t s) const {
        const uint8_t* l = lines_[cell][s];
        const LineClass lines[4] = {LineClass(l[0]), LineClass(l[1]), LineClass(l[2]), LineClass(l[3])};
        return cellTables_[s]->Entry(lines);
    }
    int32_t CombinationOf(int32_t cell, int32_t s) const {
        const uint8_t* l = lines_[cell][s];
        return CombinationIndex(LineClass(l[0]), LineClass(l[1]), LineClass(l[2]), LineClass(l[3]));
    }
    // Whether black's three on this line through the empty cell is real once a stone is there.
    bool HasLegalOpenFourPoint(int32_t cell, int32_t direction);
    void ChangeNear(int32_t cell, int32_t delta);

    int32_t size_;
    Rule rule_;
    int32_t reach_;
    const LineTable* lineTable_;
    const CellTable* cellTables_[2];  // by side index

    uint8_t stones_[CELLS];
    uint32_t keys_[CELLS][4];
    uint8_t lines_[CELLS][2][4];
    uint8_t cellClass_[CELLS][2];
    int16_t score_[CELLS][2];
    int16_t value_[CELLS][2];
    uint8_t near_[CELLS];

    int32_t counts_[2][CELL_CLASSES];
    CellSet sets_[2][CELL_CLASSES];
    int32_t valueSum_[2];

    uint64_t key_;
    Stone toMove_ = BLACK;
    int32_t moves_[MAX_SIZE * MAX_SIZE];
    Stone movedSide_[MAX_SIZE * MAX_SIZE];
    int32_t moveCount_ = 0;
};

}  // namespace plus::board
