#include "plus/eval/evaluation.h"

namespace plus::eval {
namespace {

using board::Stone;

// Cells that make two threats at once: under renju black's double threes are (mostly)
// forbidden, so only its four-threes count.
int32_t DoubleThreatCells(const board::PatternBoard& board, Stone side) {
    const int32_t fourThrees = board.Count(side, board::C_FOUR_THREE);
    if (board.Renju() && side == board::BLACK) return fourThrees;
    return fourThrees + board.Count(side, board::C_DOUBLE_THREE);
}

}  // namespace

int32_t ThreatState(const board::PatternBoard& board) {
    const Stone me = board.SideToMove();
    const Stone them = board::Opponent(me);
    int32_t s = 0;
    if (board.FourMakingCount(me) > 0) s |= OWN_FOUR;
    if (DoubleThreatCells(board, me) > 0) s |= OWN_DOUBLE;
    if (board.Count(them, board::C_OPEN_FOUR) > 0) s |= THEIR_OPEN_THREE;
    if (board.FourMakingCount(them) > 0) s |= THEIR_FOUR;
    if (DoubleThreatCells(board, them) > 0) s |= THEIR_DOUBLE;
    return s;
}

int32_t Evaluate(const board::PatternBoard& board) {
    const Stone me = board.SideToMove();
    return board.ValueSum(me) - board.ValueSum(board::Opponent(me)) +
           board::HandValuesFor(board::ExactFiveFor(board.GetRule(), me)).threatValue[ThreatState(board)];
}

}  // namespace plus::eval
