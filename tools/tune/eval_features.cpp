/*
 * Counts how often each table entry takes part in a position's evaluation or in a candidate's
 * order score, so that a dot product with the tables gives the value. The counts and the tables
 * built from the hand values use the same offsets; changing the layout in one place without the
 * other would pair counts with the wrong weights.
 */
#include "tune/eval_features.h"

#include <cstddef>

#include "plus/board/hand_values.h"

namespace tune {

using plus::board::BLACK;
using plus::board::PatternBoard;
using plus::board::Stone;
using plus::board::WHITE;

EvalCounts CountEvaluation(const PatternBoard& board) {
    EvalCounts counts{};
    const Stone me = board.SideToMove();
    for (int32_t cell = board.FirstCell(); cell < board.EndCell(); ++cell) {
        if (!board.IsEmpty(cell)) continue;
        for (const Stone side : {BLACK, WHITE}) {
            // Both sides are counted on the same empty cell with opposite signs, so a class they
            // share there adds +1 and -1 and leaves no trace.
            const int32_t sign = side == me ? 1 : -1;
            for (int32_t d = 0; d < 4; ++d) counts[size_t(LINE_OFFSET + board.LineOf(cell, d, side))] += sign;
            counts[size_t(CELL_OFFSET + board.ClassOf(cell, side))] += sign;
        }
    }
    // The threat state is already a property of the whole position, so it gets a single one
    // without a sign.
    counts[size_t(THREAT_OFFSET + plus::eval::ThreatState(board))] += 1;
    return counts;
}

OrderCounts CountOrder(const PatternBoard& board, int32_t cell) {
    OrderCounts counts{};
    const Stone me = board.SideToMove();
    for (const Stone side : {BLACK, WHITE}) {
        // The mover's own classes weigh double. If both sides have one class in all four
        // directions, its entry reaches 4 x 2 + 4 x 1 = 12, well within int8_t.
        const int32_t weight = side == me ? 2 : 1;
        auto add = [&](size_t entry) { counts[entry] = int8_t(counts[entry] + weight); };
        for (int32_t d = 0; d < 4; ++d) add(size_t(board.LineOf(cell, d, side)));
        add(size_t(LINE_ENTRIES + board.ClassOf(cell, side)));
    }
    return counts;
}

namespace {

Tables TablesOf(const plus::board::HandValues& values) {
    Tables t;
    // Each class index is used for both tables, but cells start after the lines in each, and only
    // the evaluation has threat entries.
    for (int32_t i = 0; i < LINE_ENTRIES; ++i) {
        t.eval[size_t(LINE_OFFSET + i)] = values.lineValue[i];
        t.order[size_t(i)] = values.lineScore[i];
    }
    for (int32_t i = 0; i < CELL_ENTRIES; ++i) {
        t.eval[size_t(CELL_OFFSET + i)] = values.cellValue[i];
        t.order[size_t(LINE_ENTRIES + i)] = values.cellScore[i];
    }
    for (int32_t s = 0; s < THREAT_ENTRIES; ++s) t.eval[size_t(THREAT_OFFSET + s)] = values.threatValue[s];
    return t;
}

}  // namespace

Tables HandTables(bool exactFive) { return TablesOf(plus::board::HandValuesFor(exactFive)); }

Tables HandSetTables() { return TablesOf(plus::board::HandSetValues()); }

double Dot(const EvalCounts& counts, const std::array<double, EVAL_ENTRIES>& eval) {
    double v = 0;
    for (size_t i = 0; i < counts.size(); ++i) v += counts[i] * eval[i];
    return v;
}

double Dot(const OrderCounts& counts, const std::array<double, ORDER_ENTRIES>& order) {
    double v = 0;
    for (size_t i = 0; i < counts.size(); ++i) v += counts[i] * order[i];
    return v;
}

}  // namespace tune
