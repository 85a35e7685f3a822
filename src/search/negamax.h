#pragma once
// The recursive game-tree search below root move selection.
#include <cstdint>

#include "board/search_board.h"
#include "threat/direction_board.h"

namespace search {

// Plays move (a window code of an empty cell) for the side whose turn it is, scores
// the position for that side with `level` plies left below it, and takes the move
// back. The caller has appended the move's unit to the search path.
// Puts a stone of side on the empty cell (x, y) and asks whether the opponent, then to
// move, still has a forced win by fours within the given request depth; the board and
// its direction board (which holds the board's stones) are unchanged on return. Root
// selection and the negamax drop such moves.
bool OpponentStillWins(board::SearchBoard& board, threat::DirectionBoard& dir, int32_t x, int32_t y,
                       int32_t side, int32_t depth = 7);

// Candidate counts: the root's moves keep decayNum * rootCandidates / decayDen
// replies, every node passes decayNum * count / decayDen + 1 to its own replies.
int32_t RootReplyCount();
int32_t ReplyCount(int32_t count);

int32_t NegamaxNode(board::SearchBoard& board, int32_t move, int32_t count, int32_t level,
                    int32_t alpha, int32_t beta);

}  // namespace search
