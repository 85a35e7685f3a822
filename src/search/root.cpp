#include "search/root.h"

#include <string>

#include "board/candidate_table.h"
#include "board/quick_value.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "search/move_analysis.h"
#include "search/negamax.h"
#include "search/params.h"
#include "threat/keys.h"
#include "threat/vcf.h"

namespace search {

SearchParams searchParams{};
RootReport rootReport{};

namespace {

int32_t Fallback(board::SearchBoard& board, RootOutcome outcome, int32_t evaluation) {
    rootReport = {outcome, evaluation};
    return board::ChooseOpeningMove(board);
}

// A root slot is worth searching when its score is 0 or more, or, once the table can
// hold scores (iteration 1 on), when it is anything but an empty slot.
bool IsViable(int32_t score, int32_t iteration) {
    return score >= 0 || (iteration >= 1 && score > EMPTY_SLOT);
}

BoardCell ToBoard(const AnalysisOutput& analysis, int32_t code, int32_t n) {
    return {code % n + analysis.windowLeft, code / n + analysis.windowTop};
}

// Iteration k looks 2k + 1 plies ahead: the root move and 2k replies.
void PrintIteration(const AnalysisOutput* analysis, int32_t iteration, int32_t score, int32_t code, int32_t n) {
    if (analysis == nullptr) return;
    const BoardCell best = ToBoard(*analysis, code, n);
    PrintAnalysis({0, 1, 2 * iteration + 1, ReportedEvaluation(score), {&best, 1}, analysis->winRateScale});
}

int32_t FallbackShown(board::SearchBoard& board, int32_t evaluation, const AnalysisOutput* analysis) {
    const int32_t move = Fallback(board, RootOutcome::FALLBACK, evaluation);
    if (analysis != nullptr) PrintChosenMove(board, move, *analysis);
    return move;
}

}  // namespace

int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration,
                       const AnalysisOutput* analysis) {
    // 1-2. Fresh request state.
    searchClock.timedOut = false;
    platform::WriteLine("MESSAGE Expected time=" + std::to_string(searchClock.expectedMs) + "ms");
    searchClock.nodeCount = 0;
    threat::ReplaceScoreTable();
    searchParams = {maxDepth, rootCandidates, decayNum, decayDen, 0,
                    lastIteration < 0 || lastIteration > maxDepth ? maxDepth : lastIteration};
    threat::searchPath.clear();

    // 3. The first two moves of a game are the opening chooser's.
    if (board.stoneCount <= 1) return Fallback(board, RootOutcome::OPENING, START_BEST);

    const int32_t n = board::boardRules.windowSize;
    const int32_t side = board::SideToMove(board);

    // 4. A forced win by fours is played at once.
    const int32_t win = threat::FindVcf(board, 8);
    if (win < n * n) {
        platform::WriteLine("MESSAGE Here it is!");
        if (analysis != nullptr) PrintChosenMove(board, win, *analysis);
        rootReport = {RootOutcome::WIN, START_BEST};
        return win;
    }

    // 5. The opponent, who moved last, has a forced win by fours: only moves that stop
    //    it stay candidates.
    threat::DirectionBoard dir;
    threat::BuildDirectionBoard(dir, board);
    const bool restrictToDefences = threat::FindVcfForOn(board, dir, -side, 7) < n * n;

    // 6-7. Iterative deepening.
    int32_t evaluation = START_BEST;
    int32_t bestMove = -1;
    CandidateList candidates;
    for (searchParams.iteration = 0;; ++searchParams.iteration) {
        const int32_t iteration = searchParams.iteration;
        if (iteration > searchParams.lastIteration) break;

        // 7.1-7.2 Order the root moves by candidate score and the previous iterations' scores.
        candidates.Reset();
        int32_t bestScore = START_BEST;
        board::UpdateCandidateTable(board);
        const threat::ScoredChildren scored = threat::ScoredChildrenOfPath();  // of the empty path
        for (int32_t code = 0; code < n * n; ++code) {
            const int32_t x = code % n;
            const int32_t y = code / n;
            if (board.cells[x][y] != 0) continue;
            if (restrictToDefences && OpponentStillWins(board, dir, x, y, side)) continue;
            const int32_t s = board::CandidateScore(side, x, y);
            int32_t order = s;
            if (iteration > 0) {
                const int32_t* stored = threat::FindChildScore(scored, threat::MakeKeyUnit(code, n));
                const int32_t v = stored != nullptr ? *stored : EMPTY_SLOT;
                order = (stored != nullptr && IsUsableTableScore(v)) ? v : v + s;
            }
            candidates.Insert(order, code, rootCandidates);
        }

        // 7.3-7.5 How many are worth searching.
        bestMove = candidates.slots[0].code;
        int32_t viable = 0;
        while (viable < rootCandidates && IsViable(candidates.slots[viable].score, iteration)) ++viable;
        if (viable == 0) {
            platform::WriteLine("MESSAGE Er...");
            return FallbackShown(board, evaluation, analysis);
        }
        if (viable == 1) {
            platform::WriteLine("MESSAGE Let me see...");
            if (analysis != nullptr) PrintChosenMove(board, bestMove, *analysis);
            rootReport = {RootOutcome::SINGLE, evaluation};
            return bestMove;
        }

        // 7.6 Search each viable root move with the window (best so far, WIN_SCORE).
        const int32_t childCount = RootReplyCount();
        bool stop = false;
        for (int32_t i = 0; i < viable; ++i) {
            const int32_t code = candidates.slots[i].code;
            threat::searchPath.push_back(threat::MakeKeyUnit(code, n));
            const int32_t value = NegamaxNode(board, code, childCount, 2 * iteration, bestScore, WIN_SCORE);
            threat::searchPath.pop_back();
            if (searchClock.timedOut) {
                stop = true;
                break;
            }
            if (value > bestScore) {
                bestScore = value;
                evaluation = value;
                bestMove = code;
                if (value >= WIN_SCORE) break;
            }
        }

        if (bestScore > START_BEST) PrintIteration(analysis, iteration, bestScore, bestMove, n);

        // 7.7 Deepen only while the best score is undecided.
        if (stop || !IsUndecided(bestScore)) break;
    }

    // 8. Statistics line and the move.
    searchClock.timedOut = false;
    const uint32_t elapsed = platform::GetTickCount() - searchClock.requestStartTick;
    platform::WriteLine("MESSAGE Nodes=" + std::to_string(searchClock.nodeCount) + ", Time=" +
                        std::to_string(elapsed) + "ms, Evaluation=" +
                        std::to_string(ReportedEvaluation(evaluation)));
    rootReport = {RootOutcome::SEARCH, evaluation};
    return bestMove;
}

}  // namespace search
