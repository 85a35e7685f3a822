#pragma once
// Moves of Korvessa Plus's search, read from the candidate table (which must be up to
// date with the board): the fives on the next move, the root's candidates and the
// ordered replies of a node. Codes are board move codes x + 20 * y.
#include <cstdint>

#include "board/search_board.h"

namespace plus {

constexpr int32_t MAX_REPLIES = 32;

struct MoveList {
    int32_t codes[MAX_REPLIES];
    int32_t count = 0;
};

// Candidate values from which a cell completes a five: for the side itself, and, below
// that, for the opponent only.
constexpr int32_t OWN_FIVE_VALUE = 8000000;
constexpr int32_t OPPONENT_FIVE_VALUE = 250000;

struct Immediate {
    int32_t ownFive;         // a cell where the side to move completes five, or -1
    int32_t opponentFives;   // cells where only the opponent does
    int32_t opponentFive;    // one of them
};
Immediate ScanImmediate(int32_t n, int32_t side);

// Replies searched at a node with this much depth left.
int32_t WidthForDepth(int32_t depth);

// The `width` empty cells of highest candidate value for side (value above 0; ties to
// the lower code), then ordered for the search: the table's move, the killers, then by
// candidate value plus history. Which cells are kept depends on the position alone.
void GenerateMoves(MoveList& moves, int32_t n, int32_t side, int32_t width, int32_t tableMove,
                   const int32_t (&killers)[2], const int32_t* history);

// Orders a list of cells as GenerateMoves orders the cells it keeps.
void OrderMoves(MoveList& moves, int32_t side, int32_t tableMove, const int32_t (&killers)[2], const int32_t* history);

// Every empty cell with a candidate value above 0 (every empty cell when there is none),
// best first; returns the count. Precondition: the board has an empty cell.
template <typename Slot>
int32_t RootCandidates(int32_t n, int32_t side, Slot* out);

}  // namespace plus

#include "plus/move_list_inl.h"
