#pragma once
// Root move selection: threat checks, iterative deepening over ordered candidates,
// the messages of a move request, and the opening fallback.
#include <cstdint>

#include "board/search_board.h"
#include "search/analysis_lines.h"

namespace search {

enum class RootOutcome { OPENING, WIN, SINGLE, FALLBACK, SEARCH };

// What the last root selection did, for tools that must not parse message lines.
struct RootReport {
    RootOutcome outcome;
    int32_t evaluation;  // the reported evaluation before the 30 is subtracted
};
extern RootReport rootReport;  // written by every SelectRootMove

// Returns a window move code. lastIteration < 0 means maxDepth (real play); the
// bench and INFO max_depth pass a smaller cap. With an analysis output, the best move
// of each finished iteration (and of the one the deadline cuts, once a root move of
// it has been searched) is also printed as analysis lines, before the statistics
// line; without one the output is the messages alone. The board is unchanged on return.
int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration = -1,
                       const AnalysisOutput* analysis = nullptr);

}  // namespace search
