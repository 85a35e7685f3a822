#include "plus/eval/evaluation.h"

#include <array>
#include <cstddef>

namespace plus::eval {
namespace {

using board::Stone;

// Hand-set: the worth of each part of the state, then the table over their combinations.
constexpr int32_t OWN_FOUR_VALUE = 40;
constexpr int32_t OWN_DOUBLE_VALUE = 250;
constexpr int32_t THEIR_OPEN_THREE_VALUE = -350;
constexpr int32_t THEIR_FOUR_VALUE = -30;
constexpr int32_t THEIR_DOUBLE_VALUE = -200;

constexpr std::array<int32_t, THREAT_STATES> MakeThreatTable() {
    std::array<int32_t, THREAT_STATES> table{};
    for (int32_t s = 0; s < THREAT_STATES; ++s) {
        int32_t v = 0;
        if (s & OWN_FOUR) v += OWN_FOUR_VALUE;
        if (s & OWN_DOUBLE) v += OWN_DOUBLE_VALUE;
        if (s & THEIR_FOUR) v += THEIR_FOUR_VALUE;
        if (s & THEIR_DOUBLE) v += THEIR_DOUBLE_VALUE;
        if (s & THEIR_OPEN_THREE) {
            // An open three to answer costs less when fours can answer it first.
            v += (s & OWN_FOUR) ? THEIR_OPEN_THREE_VALUE / 2 : THEIR_OPEN_THREE_VALUE;
        }
        table[size_t(s)] = v;
    }
    return table;
}
constexpr std::array<int32_t, THREAT_STATES> THREAT_TABLE = MakeThreatTable();

}  // namespace

namespace {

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

int32_t ThreatValue(int32_t state) { return THREAT_TABLE[size_t(state)]; }

int32_t Evaluate(const board::PatternBoard& board) {
    const Stone me = board.SideToMove();
    return board.ValueSum(me) - board.ValueSum(board::Opponent(me)) + ThreatValue(ThreatState(board));
}

}  // namespace plus::eval
