#pragma once
// Korvessa Plus's threes at the root: its own win by continuous threats (VctSearch) is
// played at once, and against the opponent's only the moves that refute it are left to
// the main search.
//
// The guard owns its VctSearch (and with it the threes search's table, kept from one
// move request to the next: entries are keyed by the position, the window size and the
// rule). Each call runs under the plus search's limits: the search clock's deadline is
// set to the end of the threes phase, the polls of FindVcfFor and VctSearch's own nodes
// count toward the node limit, and the manager's stop ends it.
#include <cstdint>
#include <functional>
#include <vector>

#include "board/search_board.h"
#include "threat/vct.h"

namespace plus {

// What the plus search lends to one root check.
struct GuardLimits {
    uint32_t deadlineTick = 0;  // the move's deadline: past it the whole search stops
    uint32_t phaseTick = 0;     // the threes phase ends here (at or before the deadline)
    int64_t nodesLeft = 0;      // > 0: nodes left under the node limit; 0: no limit
    int64_t attackNodes = 0;    // node budget of one Find or RefutationsOf call
    int64_t checkNodes = 0;     // node budget of the Find that tests one defence
    std::function<bool()> stop; // optional: the manager's "move now"
};

struct RootThreats {
    int32_t win = -1;             // board code (x + 20 * y) of the mover's winning move, or -1
    bool byFours = false;         // that win is by fours alone
    bool threatened = false;      // the opponent has a win by threats
    bool refuted = false;         // some defence left the opponent no win found
    std::vector<int32_t> moves;   // when threatened: the board codes left to search
    int64_t nodes = 0;            // nodes of all the calls, polls included
    bool stopped = false;         // the deadline, the node limit or a stop: end the search
};

class ThreatGuard {
public:
    explicit ThreatGuard(int32_t tableBits = 18) : vct_(tableBits) {}

    // The side to move on a whole board of n cells a side (board::boardRules set). The
    // board is unchanged on return.
    // `also`: board codes of further moves to test, besides the refutation set (the
    // main search's best): a move outside the set may still stop the win by a four it
    // gives the mover later.
    RootThreats AtRoot(const board::SearchBoard& board, int32_t n, int32_t side, const GuardLimits& limits,
                       const std::vector<int32_t>& also = {});

    void Clear() { vct_.Clear(); }

private:
    // One VctSearch call with the search clock set for it; false when the whole search
    // must stop (its result then is no verdict).
    template <typename Call>
    bool Run(Call call, threat::VctResult& result);

    threat::VctSearch vct_;
    // One AtRoot call's state.
    const GuardLimits* limits_ = nullptr;
    int64_t used_ = 0;
};

}  // namespace plus
