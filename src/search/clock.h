#pragma once
// The clock every search polls: the negamax and both threat searches share it.
#include <cstdint>

#include "platform/tick.h"

namespace search {

struct SearchClock {
    uint32_t requestStartTick;  // tick at the start of the move request
    uint32_t deadlineTick;      // tick at which every search stops
    bool timedOut;              // the deadline was found passed during this request
    int32_t nodeCount;          // negamax nodes entered in this request
    int64_t expectedMs;         // the request's budget, min(turn, match / 20) - 100
    int64_t pollCount;          // polls since the owner of the limit last reset it: every
                                // node of every search polls once on entry
    int64_t pollLimit;          // > 0: polls past this count act as a passed deadline
};
inline SearchClock searchClock{};  // the only instance; set by each move request

// True once the deadline is reached. The tick wraps, so the deadline is compared by
// the signed difference: a deadline up to 2^31 - 1 ms ahead is still ahead, one
// behind (even by a negative budget) is passed.
inline bool TickReached(uint32_t tick, uint32_t deadline) {
    return static_cast<int32_t>(tick - deadline) >= 0;
}

// The per-node poll, on entry to every search node: sets timedOut once the deadline
// has passed or the node limit is used up, and stays true for the rest of the request.
inline bool DeadlinePassed() {
    ++searchClock.pollCount;
    if (TickReached(platform::GetTickCount(), searchClock.deadlineTick) ||
        (searchClock.pollLimit > 0 && searchClock.pollCount > searchClock.pollLimit)) {
        searchClock.timedOut = true;
        return true;
    }
    return searchClock.timedOut;
}

}  // namespace search
