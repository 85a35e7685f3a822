#pragma once
// Settings that managers send beyond the board size, the two budgets and the rule
// that SessionSettings keeps: memory and node limits, the separate match clock and
// analysis output. The command loop owns one record of them per session and hands it
// to the brain with every move request; a brain reads the keys it has a use for and
// ignores the rest. INFO vct, Korvessa Plus 1.0's switch for its threes search, is read
// and ignored by both brains, so it has no field here.
#include <cstdint>

namespace protocol {

struct ManagerOptions {
    int64_t maxMemoryBytes = 0;  // INFO max_memory; 0: not sent (or no limit)
    int64_t maxNodes = 0;        // INFO max_node; <= 0: no limit
    int32_t maxDepth = 0;        // INFO max_depth; <= 0: no limit
    int32_t showDetail = 0;      // info show_detail; >= 1 asks for analysis lines
    int64_t timeoutMatchMs = 0;  // INFO timeout_match as sent; 0: not sent or no limit
    int64_t timeLeftMs = 0;      // INFO time_left as last sent
    bool timeLeftSent = false;   // a time_left arrived in this session
    int32_t ruleValue = 0;       // INFO rule as last sent, all its bits
    bool renju = false;          // the rule value asks for renju, and the brain plays it
};

}  // namespace protocol
