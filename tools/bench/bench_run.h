#pragma once
// One bench position: what a move request does for that game record, then root
// selection at a fixed depth with a deadline that never passes, its lines muted.
#include <cstdint>
#include <string>

#include "common/position_file.h"

namespace bench {

constexpr int32_t DEFAULT_DEPTH = 6;  // the engine's own maximum depth
// The last deepening iteration run by default (at most the depth). Fixed once: it
// defines the signature together with the built-in suite.
constexpr int32_t ITERATION_CAP = 4;

struct PositionResult {
    int32_t moveX, moveY;  // board coordinates
    const char* outcome;   // opening, win, single, fallback, search
    int64_t nodes;
    bool hasEvaluation;
    int32_t evaluation;    // as the statistics line prints it
    int64_t ms;
    int32_t depth = -1;           // Korvessa Plus on a clock: the last finished iteration
    int32_t selectiveDepth = -1;  // ... and the deepest ply reached
};

struct Totals {
    int64_t positions, nodes, ms;
};

PositionResult RunPosition(const tools::Position& position, int32_t depth, int32_t iterations);
std::string FormatResult(int32_t index, const PositionResult& result);
std::string FormatTotals(const Totals& totals);

}  // namespace bench
