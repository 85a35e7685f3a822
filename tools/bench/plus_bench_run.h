#pragma once
// One bench position for Korvessa Plus: its move request on the whole board with a node
// limit and no deadline, which makes the search repeat exactly.
#include <cstdint>

#include "bench_run.h"
#include "common/position_file.h"

namespace bench {

constexpr int64_t PLUS_DEFAULT_NODES = 100000;  // per position; with the suite, the plus signature

PositionResult RunPlusPosition(const tools::Position& position, int64_t nodes);
// The same move request with a turn of turnMs on the real clock (no node limit): depth and
// speed at a time control, which do not repeat.
PositionResult RunPlusPositionTimed(const tools::Position& position, int64_t turnMs);

}  // namespace bench
