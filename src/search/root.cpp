#include "search/root.h"

#include <string>

#include "board/quick_value.h"
#include "platform/console.h"
#include "search/clock.h"
#include "search/params.h"

namespace search {

SearchParams searchParams{};
RootReport rootReport{};

// Interim root selection: until the negamax lands this is the fallback path of the
// real one, line for line ("Expected time=", then "Er..." with two or more stones,
// then the opening chooser), so the engine already plays legal one-ply moves.
int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration) {
    searchClock.timedOut = false;
    platform::WriteLine("MESSAGE Expected time=" + std::to_string(searchClock.expectedMs) + "ms");
    searchClock.nodeCount = 0;
    searchParams = {maxDepth, rootCandidates, decayNum, decayDen, 0,
                    lastIteration < 0 ? maxDepth : lastIteration};
    if (board.stoneCount <= 1) {
        rootReport = {RootOutcome::OPENING, START_BEST};
        return board::ChooseOpeningMove(board);
    }
    platform::WriteLine("MESSAGE Er...");
    rootReport = {RootOutcome::FALLBACK, START_BEST};
    return board::ChooseOpeningMove(board);
}

}  // namespace search
