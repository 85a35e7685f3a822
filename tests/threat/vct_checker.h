#pragma once
// Plays a claimed win by continuous threats out against every defence: at each defender
// turn every empty cell is tried (except where the rules leave one move: a single cell
// that stops the attacker's five), and the attacker answers with the search's own move.
// Fives are judged cell by cell, without the detectors the search uses.
#include <cstdint>
#include <string>

#include "board/search_board.h"
#include "threat/vct.h"

namespace threat_test {

struct ClaimCheck {
    bool held = true;          // every defence tried lost
    bool complete = true;      // the position budget did not run out
    int64_t positions = 0;     // attacker turns checked
    std::string failure;       // the line (x,y moves from the claim's position) that survived
};

// The attacker, to move on b, claims `move` wins. At most `positionBudget` attacker turns
// are checked; a turn whose search stops on its node budget counts as a surviving
// defence, since the claim was not shown.
ClaimCheck CheckClaim(board::SearchBoard& b, int32_t attacker, int32_t move, threat::VctSearch& search,
                      const threat::VctLimits& limits, int64_t positionBudget);

}  // namespace threat_test
