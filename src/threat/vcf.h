#pragma once
// Victory by continuous fours: a deepening threat-space search for the side to move
// (FindVcf) or for a side named by the caller (FindVcfFor).
#include <cstdint>

#include "board/search_board.h"
#include "threat/direction_board.h"

namespace threat {

// Results: 0..N*N-1 the first attacking move of a win; otherwise no win.
inline int32_t NoWinSettled(int32_t windowSize) { return windowSize * windowSize; }
inline int32_t NoWinUnsettled(int32_t windowSize) { return windowSize * windowSize + 1; }

// Set at the start of each deepening iteration, cleared by every node cut by the depth limit.
extern bool vcfExhaustive;

// depth is a request code: 8 runs iterations 1..5, any other value >= 4 runs 1..4,
// 1..3 run up to that value, 0 runs nothing. The board is unchanged on return.
int32_t FindVcf(board::SearchBoard& board, int32_t depth);
int32_t FindVcfFor(board::SearchBoard& board, int32_t side, int32_t depth);

// The same searches for a caller that keeps a direction board of the board (built by
// BuildDirectionBoard and changed with the board since): it serves as the working board
// of every iteration, and is as it was on return.
int32_t FindVcfOn(board::SearchBoard& board, DirectionBoard& dir, int32_t depth);
int32_t FindVcfForOn(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth);

// One node below an iteration's root, with remaining depth.
int32_t VcfNode(board::SearchBoard& board, DirectionBoard& dir, int32_t depth);
int32_t VcfNodeFor(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth);

}  // namespace threat
