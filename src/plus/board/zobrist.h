#pragma once
// Zobrist keys of whole-board positions in board coordinates: one key per cell and
// colour, one for the side to move, one per board size and one per rule, so that a
// position keeps its key from one move request to the next and between games.
#include <cstdint>

#include "board/search_board.h"

namespace plus {

struct ZobristKeys {
    uint64_t stones[2][::board::MAX_WINDOW][::board::MAX_WINDOW];  // [side index][x][y]
    uint64_t secondToMove;                                      // the second player is to move
    uint64_t boardSize[::board::MAX_WINDOW + 1];
    uint64_t exactFive[2];  // free, exact five
    uint64_t renju;
};

// Fixed keys from a fixed seed: a key never changes between runs.
const ZobristKeys& Zobrist();

inline uint64_t StoneKey(int32_t side, int32_t x, int32_t y) {
    return Zobrist().stones[side > 0 ? 0 : 1][x][y];
}

// The key of the board's stones, side to move (by the stone count's parity), size and rule.
uint64_t PositionKey(const ::board::SearchBoard& board, int32_t boardSize, bool exactFive);

}  // namespace plus
