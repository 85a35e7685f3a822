#pragma once
// Root move selection: threat checks, iterative deepening over ordered candidates,
// the messages of a move request, and the opening fallback.
#include <cstdint>

#include "board/search_board.h"

namespace search {

enum class RootOutcome { OPENING, WIN, SINGLE, FALLBACK, SEARCH };

// What the last root selection did, for tools that must not parse message lines.
struct RootReport {
    RootOutcome outcome;
    int32_t evaluation;  // the reported evaluation before the 30 is subtracted
};
extern RootReport rootReport;  // written by every SelectRootMove

// Returns a window move code. lastIteration < 0 means maxDepth (real play); the
// bench passes a smaller cap. The board is unchanged on return.
int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration = -1);

}  // namespace search
