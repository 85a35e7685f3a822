#pragma once
// The settings every evaluator reads, filled in by the move request before a search:
// the window size N of the current request and the exact-five flag of the game.
#include <cstdint>

namespace board {

struct BoardRules {
    int32_t windowSize;  // N, 1..20 during a request
    int32_t exactFive;   // non-zero: only exactly five in a row wins
};
extern BoardRules boardRules;  // the only instance; set by each move request

}  // namespace board
