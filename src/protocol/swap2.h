#pragma once
// Swap2 opening decisions: the three stones of the first step, and the choice between
// taking black (SWAP) and placing stones at the later steps. Both brains answer
// through this one function, so a position always gets the same decision whichever
// brain is asked.
//
// Every position is judged by Korvessa's root move selection at a fixed budget of
// node polls, with its messages muted: the evaluation it reports for the side to
// move, or a win or a loss when it finds a forced one. Candidates are screened at
// SWAP2_SCREEN_BUDGET; the SWAP2_FINALISTS nearest 0, and the position on which SWAP
// is decided, are judged at SWAP2_POLL_BUDGET. The budgets make the answer repeat as
// long as the request's deadline leaves room for all the searches (well under a
// second on one core); when the deadline passes first, the best choice judged so far
// is given.
#include <cstddef>
#include <cstdint>

#include "protocol/session.h"

namespace protocol {

// At steps 2 and 3 the engine takes black when white, the side it would keep,
// evaluates below -SWAP2_THRESHOLD with white to move. For scale, at these budgets:
// ordinary openings evaluate from -50 to 0 for white; a black open three facing two
// white stones at the edge of the board, from -200 to -120.
constexpr int32_t SWAP2_THRESHOLD = 100;
constexpr int64_t SWAP2_SCREEN_BUDGET = 1000;
constexpr int64_t SWAP2_POLL_BUDGET = 20000;
constexpr size_t SWAP2_FINALISTS = 6;
constexpr size_t SWAP2_PAIR_STARTS = 4;  // white stones that pairs start from at step 2

enum class Swap2Choice { STONES, SWAP };

struct Swap2Decision {
    Swap2Choice choice;
    int32_t stones[3];   // global move codes in playing order (black, white, black ...)
    int32_t stoneCount;  // 3 at step 1, 1 or 2 at step 2, 1 at step 3, 0 with SWAP
};

// The step of an opening of 0, 3 or 5 stones: 1, 2 or 3; 0 for any other count.
int32_t Swap2Step(int32_t stoneCount);

// Decides the next swap2 step for the opening (its stones in playing order, black
// first; 0, 3 or 5 of them, distinct, on an accepted board of settings.boardSize).
//   - 0 stones: three stones in the central 5 x 5 cells, the first at the centre,
//     whose position evaluates nearest 0 for white to move;
//   - 3 stones: SWAP when white evaluates below -SWAP2_THRESHOLD, otherwise one white
//     stone or a white and a black stone, whichever position evaluates nearest 0;
//   - 5 stones: SWAP likewise, otherwise the white stone whose position evaluates
//     nearest 0.
// Stones are chosen among the empty cells at most two cells from a stone (at step 1,
// white's among five cells that stand for the rest of the 5 x 5 by symmetry). Equal
// distances from 0 go to the fewer stones, then to the first judged, in row order.
// The clock is started from settings as for a move request; nothing is printed.
Swap2Decision DecideSwap2(const GameRecord& opening, const SessionSettings& settings);

}  // namespace protocol
