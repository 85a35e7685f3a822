#pragma once
// Root move selection and the negamax as first written, on the oracle keys, tables and
// threat searches, kept unchanged as the oracle of the fast search. The board
// evaluators and the clock are the engine's own.
#include <cstdint>
#include <string>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/quick_value.h"
#include "board/search_board.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "threat/reference_keys.h"
#include "threat/reference_vcf.h"

namespace search_reference {
using search::DeadlinePassed;
using search::searchClock;
}  // namespace search_reference

namespace search_reference {

struct SearchParams {
    int32_t maxDepth;        // last deepening iteration; the score table is written below it
    int32_t rootCandidates;  // length of the root's candidate list
    int32_t decayNum;        // the candidate count shrinks by decayNum / decayDen per ply
    int32_t decayDen;
    int32_t iteration;       // current deepening iteration
    int32_t lastIteration;   // deepening stops after this one (maxDepth in play; the bench caps it)
};
inline SearchParams searchParams{};  // the only instance; set by each root selection

// Score bands. A score belongs to the side that made the last move of its position.
constexpr int32_t WIN_SCORE = 100000000;        // a sure win
constexpr int32_t START_BEST = -100000000;      // starting best of an iteration and a node
constexpr int32_t EMPTY_SLOT = -1000000000;     // empty candidate slot; root base without table entry
constexpr int32_t REFUTED_BASE = -10000000;     // minus level: a move refuted by a cut-off
constexpr int32_t LOSS_STEP = 1000000;          // minus level times this: the mover's opponent completes five
constexpr int32_t UNTABLED_OFFSET = -200000000; // order score of a child without a usable table value
constexpr int32_t UNDECIDED_LIMIT = 9999999;    // deepening continues while |best| <= this
constexpr int32_t REPORT_SHIFT_LIMIT = 999999;  // reported evaluations in this band lose 30
constexpr int32_t REPORT_SHIFT = 30;

inline bool IsUndecided(int32_t score) { return score >= -UNDECIDED_LIMIT && score <= UNDECIDED_LIMIT; }
// A table value usable as an order score (refuted values are not).
inline bool IsUsableTableScore(int32_t score) { return score > REFUTED_BASE; }
inline int32_t ReportedEvaluation(int32_t score) {
    return (score >= -REPORT_SHIFT_LIMIT && score <= REPORT_SHIFT_LIMIT) ? score - REPORT_SHIFT : score;
}

// Up to 30 (score, window move code) pairs in descending score order. A candidate
// goes before older ones of equal score, so among equal scores the later offered
// (higher) code comes first.
constexpr int32_t CANDIDATE_CAPACITY = 30;
struct CandidateList {
    struct Slot {
        int32_t score;
        int32_t code;
    };
    Slot slots[CANDIDATE_CAPACITY];

    void Reset() {
        for (auto& s : slots) s = {EMPTY_SLOT, -1};
    }
    // Inserts into a list of length `length` (at most CANDIDATE_CAPACITY).
    void Insert(int32_t score, int32_t code, int32_t length) {
        int32_t j = 0;
        while (j < length && slots[j].score > score) ++j;
        if (j >= length) return;
        for (int32_t k = length - 1; k > j; --k) slots[k] = slots[k - 1];
        slots[j] = {score, code};
    }
};

}  // namespace search_reference

namespace search_reference {

enum class RootOutcome { OPENING, WIN, SINGLE, FALLBACK, SEARCH };

// What the last root selection did, for tools that must not parse message lines.
struct RootReport {
    RootOutcome outcome;
    int32_t evaluation;  // the reported evaluation before the 30 is subtracted
};
inline RootReport rootReport{};  // written by every SelectRootMove

// Returns a window move code. lastIteration < 0 means maxDepth (real play); the
// bench passes a smaller cap. The board is unchanged on return.
inline int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration = -1);

}  // namespace search_reference

namespace search_reference {

// Plays move (a window code of an empty cell) for the side whose turn it is, scores
// the position for that side with `level` plies left below it, and takes the move
// back. The caller has appended the move's unit to the search path.
// Puts a stone of side on the empty cell (x, y) and asks whether the opponent, then to
// move, still has a forced win by fours within the given request depth; the board is
// unchanged on return. Root selection and the negamax drop such moves.
inline bool OpponentStillWins(board::SearchBoard& board, int32_t x, int32_t y, int32_t side,
                       int32_t depth = 7);

// Candidate counts: the root's moves keep decayNum * rootCandidates / decayDen
// replies, every node passes decayNum * count / decayDen + 1 to its own replies.
inline int32_t RootReplyCount();
inline int32_t ReplyCount(int32_t count);

inline int32_t NegamaxNode(board::SearchBoard& board, int32_t move, int32_t count, int32_t level,
                    int32_t alpha, int32_t beta);

}  // namespace search_reference

namespace search_reference {
namespace detail {

// Order scores in this band come from candidate scores of 500000 up to 50000000 with no
// table value: a cell where the side to move completes five, or where the mover would
// complete five in two lines at once. Either way the mover's move loses on the spot.
constexpr int32_t IMMEDIATE_FIVE_LOW = -199500000;
constexpr int32_t IMMEDIATE_FIVE_HIGH = -150000000;

}  // namespace detail
using namespace detail;

inline bool OpponentStillWins(board::SearchBoard& board, int32_t x, int32_t y, int32_t side, int32_t depth) {
    const int32_t n = board::boardRules.windowSize;
    const board::ScopedStone stone(board, x, y, side);
    return threat_reference::FindVcf(board, depth) < n * n;
}

inline int32_t RootReplyCount() { return searchParams.decayNum * searchParams.rootCandidates / searchParams.decayDen; }

inline int32_t ReplyCount(int32_t count) { return searchParams.decayNum * count / searchParams.decayDen + 1; }

inline int32_t NegamaxNode(board::SearchBoard& board, int32_t move, int32_t count, int32_t level,
                    int32_t alpha, int32_t beta) {
    // 1. The poll: after the deadline every node returns at once, touching nothing.
    if (DeadlinePassed()) return 0;

    // 2. This node's own state.
    ++searchClock.nodeCount;
    CandidateList candidates;
    candidates.Reset();
    int32_t childAlpha = -beta;
    int32_t best = START_BEST;

    const int32_t n = board::boardRules.windowSize;
    const bool writeTable = searchParams.iteration < searchParams.maxDepth;

    // 3. Play the move; every return below takes it back first.
    const int32_t mover = board::SideToMove(board);
    const int32_t stm = -mover;
    const int32_t mx = move % n;
    const int32_t my = move / n;
    board.cells[mx][my] = mover;
    ++board.stoneCount;
    auto takeBack = [&] {
        board.cells[mx][my] = 0;
        --board.stoneCount;
    };
    auto finish = [&](int32_t score) {
        takeBack();
        if (writeTable) threat_reference::ScoreSlot() = score;
        return score;
    };

    // 4. Leaf: the static evaluation for the side that just played; no table write.
    if (level == 0) {
        const int32_t value = board::EvaluatePosition(board, mover);
        takeBack();
        return value;
    }

    // 5. In the plies nearest the root of the deeper iterations, a forced win by fours
    //    of the mover leaves only the replies that stop it.
    const int32_t threatDepth = level + 6 - 2 * searchParams.maxDepth;
    const bool restrictToDefences = threatDepth > 0 && threat_reference::FindVcfFor(board, mover, threatDepth) < n * n;

    // 6-7. Order the replies of the side to move, in increasing code order.
    board::UpdateCandidateTable(board);
    for (int32_t code = 0; code < n * n; ++code) {
        const int32_t x = code % n;
        const int32_t y = code / n;
        if (board.cells[x][y] != 0) continue;
        const int32_t s = board::CandidateScore(stm, x, y);
        if (restrictToDefences && OpponentStillWins(board, x, y, stm, threatDepth)) continue;

        int32_t order = s + UNTABLED_OFFSET;
        if (level > 2) {
            const auto stored = threat_reference::LookUpScore(threat_reference::ChildPathKey(threat_reference::MakeKeyUnit(code, n)));
            if (stored && IsUsableTableScore(*stored)) order = *stored;
        }
        if (order >= IMMEDIATE_FIVE_LOW && order < IMMEDIATE_FIVE_HIGH) return finish(-level * LOSS_STEP);
        candidates.Insert(order, code, count);
    }

    // 8. Search the filled slots in list order.
    const int32_t childCount = ReplyCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const auto& slot = candidates.slots[i];
        if (slot.score < UNTABLED_OFFSET) break;  // empty slots sort last
        threat_reference::searchPath.push_back(threat_reference::MakeKeyUnit(slot.code, n));
        const int32_t value = NegamaxNode(board, slot.code, childCount, level - 1, childAlpha, -alpha);
        threat_reference::searchPath.pop_back();
        if (value > best) best = value;
        if (value >= -alpha) return finish(REFUTED_BASE - level);  // refuted, not a bound
        if (value > childAlpha) childAlpha = value;
    }

    // 9. No reply left to search means the mover wins: -START_BEST is WIN_SCORE.
    return finish(-best);
}

}  // namespace search_reference

namespace search_reference {


namespace detail {

inline int32_t Fallback(board::SearchBoard& board, RootOutcome outcome, int32_t evaluation) {
    rootReport = {outcome, evaluation};
    return board::ChooseOpeningMove(board);
}

// A root slot is worth searching when its score is 0 or more, or, once the table can
// hold scores (iteration 1 on), when it is anything but an empty slot.
inline bool IsViable(int32_t score, int32_t iteration) {
    return score >= 0 || (iteration >= 1 && score > EMPTY_SLOT);
}

}  // namespace detail
using namespace detail;

inline int32_t SelectRootMove(board::SearchBoard& board, int32_t maxDepth, int32_t rootCandidates,
                       int32_t decayNum, int32_t decayDen, int32_t lastIteration) {
    // 1-2. Fresh request state.
    searchClock.timedOut = false;
    platform::WriteLine("MESSAGE Expected time=" + std::to_string(searchClock.expectedMs) + "ms");
    searchClock.nodeCount = 0;
    threat_reference::ReplaceScoreTable();
    searchParams = {maxDepth, rootCandidates, decayNum, decayDen, 0,
                    lastIteration < 0 || lastIteration > maxDepth ? maxDepth : lastIteration};
    threat_reference::searchPath.clear();

    // 3. The first two moves of a game are the opening chooser's.
    if (board.stoneCount <= 1) return Fallback(board, RootOutcome::OPENING, START_BEST);

    const int32_t n = board::boardRules.windowSize;
    const int32_t side = board::SideToMove(board);

    // 4. A forced win by fours is played at once.
    const int32_t win = threat_reference::FindVcf(board, 8);
    if (win < n * n) {
        platform::WriteLine("MESSAGE Here it is!");
        rootReport = {RootOutcome::WIN, START_BEST};
        return win;
    }

    // 5. The opponent, who moved last, has a forced win by fours: only moves that stop
    //    it stay candidates.
    const bool restrictToDefences = threat_reference::FindVcfFor(board, -side, 7) < n * n;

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
        for (int32_t code = 0; code < n * n; ++code) {
            const int32_t x = code % n;
            const int32_t y = code / n;
            if (board.cells[x][y] != 0) continue;
            if (restrictToDefences && OpponentStillWins(board, x, y, side)) continue;
            const int32_t s = board::CandidateScore(side, x, y);
            int32_t order = s;
            if (iteration > 0) {
                const auto stored = threat_reference::LookUpScore(threat_reference::ChildPathKey(threat_reference::MakeKeyUnit(code, n)));
                const int32_t v = stored ? *stored : EMPTY_SLOT;
                order = (stored && IsUsableTableScore(v)) ? v : v + s;
            }
            candidates.Insert(order, code, rootCandidates);
        }

        // 7.3-7.5 How many are worth searching.
        bestMove = candidates.slots[0].code;
        int32_t viable = 0;
        while (viable < rootCandidates && IsViable(candidates.slots[viable].score, iteration)) ++viable;
        if (viable == 0) {
            platform::WriteLine("MESSAGE Er...");
            return Fallback(board, RootOutcome::FALLBACK, evaluation);
        }
        if (viable == 1) {
            platform::WriteLine("MESSAGE Let me see...");
            rootReport = {RootOutcome::SINGLE, evaluation};
            return bestMove;
        }

        // 7.6 Search each viable root move with the window (best so far, WIN_SCORE).
        const int32_t childCount = RootReplyCount();
        bool stop = false;
        for (int32_t i = 0; i < viable; ++i) {
            const int32_t code = candidates.slots[i].code;
            threat_reference::searchPath.push_back(threat_reference::MakeKeyUnit(code, n));
            const int32_t value = NegamaxNode(board, code, childCount, 2 * iteration, bestScore, WIN_SCORE);
            threat_reference::searchPath.pop_back();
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

}  // namespace search_reference
