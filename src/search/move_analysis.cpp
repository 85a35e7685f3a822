/*
 * Reports a chosen move by trying results in order: a win by fours that starts with it, the
 * opponent's win after it, the caller's scoreMate, then the static evaluation. The first that
 * holds sets the result.
 */
#include "search/move_analysis.h"

#include <vector>

#include "board/evaluation.h"
#include "board/rules.h"
#include "search/params.h"
#include "threat/vcf_line.h"

namespace search {

void PrintChosenMove(board::SearchBoard& board, int32_t code, const AnalysisOutput& output, int32_t scoreMate) {
    const int32_t n = board::boardRules.windowSize;
    const int32_t side = board::SideToMove(board);
    std::vector<int32_t> line = threat::VcfLine(board);
    int32_t mate = 0;
    if (!line.empty() && line.front() == code) {
        mate = int32_t(line.size());
    } else {
        // With the stone down the opponent is to move, so the second VcfLine call finds their win.
        const board::ScopedStone stone(board, code % n, code / n, side);
        line = threat::VcfLine(board);
        // The 1 counts the move itself, inserted only afterwards: a five-ply win gives -6.
        if (!line.empty()) mate = -int32_t(line.size() + 1);
        line.insert(line.begin(), code);
    }
    if (mate == 0 && scoreMate != 0) {
        mate = scoreMate;
        line.resize(1);
    }
    int32_t evaluation = 0;
    if (mate == 0) {
        const board::ScopedStone stone(board, code % n, code / n, side);
        evaluation = ReportedEvaluation(board::EvaluatePosition(board, side));
    }
    std::vector<BoardCell> cells;
    for (const int32_t c : line) cells.push_back({c % n + output.windowLeft, c / n + output.windowTop});
    PrintAnalysis({0, 1, int32_t(cells.size()), evaluation, cells, output.winRateScale, mate});
}

}  // namespace search
