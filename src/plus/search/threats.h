#pragma once
// The threat rules of Korvessa Plus's search, read from the pattern board before any move
// is generated: wins and losses that need no search, the one move against a five-point,
// and the only moves that exist against an open three or a four-three point.
#include <cstdint>

#include "plus/board/pattern_board.h"

namespace plus {

// Scores, for the side to move. A five played p plies from the root scores MATE - p.
constexpr int32_t MATE = 100000000;
constexpr int32_t WIN_MIN = MATE - 1000;  // at or beyond: a proven win (or loss, negated)
constexpr int32_t EVAL_LIMIT = 50000000;  // static scores are clamped to this
constexpr int32_t INFINITE_SCORE = MATE + 1;
constexpr int32_t MAX_PLY = 128;

inline bool IsProven(int32_t score) { return score >= WIN_MIN || score <= -WIN_MIN; }
// A five on the k-th ply from a node at ply (k = 1: the side to move plays it).
constexpr int32_t WinIn(int32_t ply, int32_t k) { return MATE - ply - k; }
constexpr int32_t LossIn(int32_t ply, int32_t k) { return -(MATE - ply - k); }

enum class Threat {
    NONE,
    FIVE,        // the opponent has one five-point: its block is the only move
    OPEN_THREE,  // the opponent has an open-four point (an open three, a double-four point)
    FOUR_THREE,  // the opponent has a four-three point that wins
};

struct StaticVerdict {
    bool decided;       // score is the node's value
    int32_t score;
    int32_t winCell;    // the side to move's winning move when it wins, else NO_CELL
    Threat threat;      // when not decided: what the opponent threatens
    int32_t forcedCell; // the block of the opponent's five-point (Threat::FIVE)
};

// In this order: the side to move has a five-point (win in 1); the opponent has two or
// more (lost in 2); the opponent has one (its block is forced, or under renju lost in 2
// when black may not play it); the side to move has an open-four point (win in 3), or under
// renju white has a four whose block is forbidden for black (win in 3); a four-three point
// whose forced answer is not a four for the opponent, or a double-three point while the
// opponent has no four-making cell (win in 5; never black's double three under renju).
// Then what the opponent threatens. Under renju only black's legal cells count, and a
// four-three of black's only when its open-four point is legal after the block.
StaticVerdict ReadThreats(board::PatternBoard& board, int32_t ply);

// The first cell of the class where side may play (black's forbidden points skipped under
// renju), or NO_CELL.
int32_t LegalCellOf(board::PatternBoard& board, board::Stone side, board::CellClass c);

// Whether side (which need not be to move) wins by a four-three point: one whose four's
// five-point, when the opponent blocks it, makes no four for the opponent. The cell, or
// NO_CELL. The board is unchanged on return.
int32_t WinningFourThree(board::PatternBoard& board, board::Stone side);

// Under renju: a cell where white makes a four whose only block is forbidden for black,
// while black has no five-point; else NO_CELL. The board is unchanged on return.
int32_t FourWithForbiddenBlock(board::PatternBoard& board);

// The moves against the opponent's threat (OPEN_THREE or FOUR_THREE): the cells after
// which that threat is gone, and every four-making cell of the side to move (its legal
// cells only). Returns the
// count written to out (room for board::MAX_MOVES cells).
int32_t DefenceMoves(board::PatternBoard& board, Threat threat, int32_t* out);

}  // namespace plus
