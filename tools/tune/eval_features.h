#pragma once
// What Korvessa Plus's evaluation and move order are made of, counted on a position, so that
// both are linear in the tables korvessa-tune fits.
//
// The evaluation of the side to move is the sum, over the empty cells, of its cell values
// minus the opponent's, plus the threat-state value; a cell value is the sum of its four line
// classes' values and its cell class's value. So the evaluation is the dot product of the
// tables (line values, cell values, threat values) with the counts: how many of the side to
// move's lines (cells) have each class, less the opponent's, and a one for the threat state.
// The move order's static part scores a candidate 2 x its own score plus the opponent's
// score there, each the sum of line scores and a cell score: linear in those tables the
// same way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plus/board/cell_class.h"
#include "plus/board/pattern_board.h"
#include "plus/eval/evaluation.h"

namespace tune {

constexpr int32_t LINE_ENTRIES = plus::board::LINE_CLASSES;
constexpr int32_t CELL_ENTRIES = plus::board::CELL_CLASSES;
constexpr int32_t THREAT_ENTRIES = plus::eval::THREAT_STATES;
// The evaluation's entries: line values, then cell values, then threat values.
constexpr int32_t EVAL_ENTRIES = LINE_ENTRIES + CELL_ENTRIES + THREAT_ENTRIES;
constexpr int32_t LINE_OFFSET = 0;
constexpr int32_t CELL_OFFSET = LINE_ENTRIES;
constexpr int32_t THREAT_OFFSET = LINE_ENTRIES + CELL_ENTRIES;
// The move order's entries: line scores, then cell scores.
constexpr int32_t ORDER_ENTRIES = LINE_ENTRIES + CELL_ENTRIES;

// The entries that the counts cannot tell apart from others are kept as they are: every
// empty cell is counted once for each side, so a dead line and a cell of no class add the
// same to both sides and cancel; and a four's line comes with the cell classes of fours
// (one four line: C_FOUR, C_FOUR_PLUS, C_FOUR_THREE), so the cell classes carry the fours'
// worth and the four, five and overline lines keep theirs.
constexpr bool FittedLineEntry(int32_t lineClass) {
    return lineClass != plus::board::DEAD && lineClass < plus::board::BLOCKED_FOUR;
}
constexpr bool FittedEvalEntry(int32_t entry) {
    if (entry < CELL_OFFSET) return FittedLineEntry(entry - LINE_OFFSET);
    return entry != CELL_OFFSET + plus::board::C_NONE;
}
// The same for the move order, whose entries are line scores then cell scores.
constexpr bool FittedOrderEntry(int32_t entry) {
    if (entry < LINE_ENTRIES) return FittedLineEntry(entry);
    return entry != LINE_ENTRIES + plus::board::C_NONE;
}

using EvalCounts = std::array<int32_t, EVAL_ENTRIES>;
// At most 12 a class (two lines of one class counted twice, and the cell class), so a byte
// each: a training set holds a candidate list for every position.
using OrderCounts = std::array<int8_t, ORDER_ENTRIES>;

// The evaluation's counts for the side to move.
EvalCounts CountEvaluation(const plus::board::PatternBoard& board);

// The move order's counts of one empty cell for the side to move.
OrderCounts CountOrder(const plus::board::PatternBoard& board, int32_t cell);

// The tables of one rule, as doubles for the fit.
struct Tables {
    std::array<double, EVAL_ENTRIES> eval{};
    std::array<double, ORDER_ENTRIES> order{};
};

// The tables Korvessa Plus plays with under a rule (tuned ones when the build has them: a
// round starts from the build's tables), and the hand-set ones.
Tables HandTables(bool exactFive);
Tables HandSetTables();

double Dot(const EvalCounts& counts, const std::array<double, EVAL_ENTRIES>& eval);
double Dot(const OrderCounts& counts, const std::array<double, ORDER_ENTRIES>& order);

}  // namespace tune
