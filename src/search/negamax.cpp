#include "search/negamax.h"

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "search/clock.h"
#include "search/params.h"
#include "threat/keys.h"
#include "threat/vcf.h"

namespace search {
namespace {

// Order scores in this band come from candidate scores of 500000 up to 50000000 with no
// table value: a cell where the side to move completes five, or where the mover would
// complete five in two lines at once. Either way the mover's move loses on the spot.
constexpr int32_t IMMEDIATE_FIVE_LOW = -199500000;
constexpr int32_t IMMEDIATE_FIVE_HIGH = -150000000;

}  // namespace

bool OpponentStillWins(board::SearchBoard& board, threat::DirectionBoard& dir, int32_t x, int32_t y,
                       int32_t side, int32_t depth) {
    const int32_t n = board::boardRules.windowSize;
    const board::ScopedStone stone(board, x, y, side);
    threat::PlaceDirectionStone(dir, x, y, side);
    const bool wins = threat::FindVcfOn(board, dir, depth) < n * n;
    threat::RemoveDirectionStone(dir, x, y, side);
    return wins;
}

int32_t RootReplyCount() { return searchParams.decayNum * searchParams.rootCandidates / searchParams.decayDen; }

int32_t ReplyCount(int32_t count) { return searchParams.decayNum * count / searchParams.decayDen + 1; }

int32_t NegamaxNode(board::SearchBoard& board, int32_t move, int32_t count, int32_t level,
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
        if (writeTable) threat::ScoreSlot() = score;
        return score;
    };

    // 4. Leaf: the static evaluation for the side that just played; no table write.
    if (level == 0) {
        const int32_t value = board::EvaluatePosition(board, mover);
        takeBack();
        return value;
    }
    if (writeTable) threat::PrefetchScoreSlot();

    // 5. In the plies nearest the root of the deeper iterations, a forced win by fours
    //    of the mover leaves only the replies that stop it.
    //    One direction board of the node's position serves this search and the replies'.
    const int32_t threatDepth = level + 6 - 2 * searchParams.maxDepth;
    threat::DirectionBoard dir;
    if (threatDepth > 0) threat::BuildDirectionBoard(dir, board);
    const bool restrictToDefences =
        threatDepth > 0 && threat::FindVcfForOn(board, dir, mover, threatDepth) < n * n;

    // 6-7. Order the replies of the side to move, in increasing code order. Only the
    //      children the table holds a score for are looked up.
    board::UpdateCandidateTable(board);
    const threat::ScoredChildren scored =
        level > 2 ? threat::ScoredChildrenOfPath() : threat::ScoredChildren{threat::ChildSet{}, false};
    // Every reply in code order; the list keeps the best of them once the scan is done.
    CandidateList::Slot offered[board::MAX_WINDOW * board::MAX_WINDOW];
    int32_t offeredCount = 0;
    for (int32_t y = 0, code = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x, ++code) {  // code = x + n * y
            if (board.cells[x][y] != 0) continue;
            const int32_t s = board::CandidateScore(stm, x, y);
            if (restrictToDefences && OpponentStillWins(board, dir, x, y, stm, threatDepth)) continue;

            int32_t order = s + UNTABLED_OFFSET;
            if (level > 2) {
                const int32_t* stored = threat::FindChildScore(scored, threat::MakeKeyUnit(code, n));
                if (stored != nullptr && IsUsableTableScore(*stored)) order = *stored;
            }
            if (order >= IMMEDIATE_FIVE_LOW && order < IMMEDIATE_FIVE_HIGH) return finish(-level * LOSS_STEP);
            offered[offeredCount++] = {order, code};
        }
    }
    candidates.FillBest(offered, offeredCount, count);

    // 8. Search the filled slots in list order.
    const int32_t childCount = ReplyCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const auto& slot = candidates.slots[i];
        if (slot.score < UNTABLED_OFFSET) break;  // empty slots sort last
        threat::searchPath.push_back(threat::MakeKeyUnit(slot.code, n));
        const int32_t value = NegamaxNode(board, slot.code, childCount, level - 1, childAlpha, -alpha);
        threat::searchPath.pop_back();
        if (value > best) best = value;
        if (value >= -alpha) return finish(REFUTED_BASE - level);  // refuted, not a bound
        if (value > childAlpha) childAlpha = value;
    }

    // 9. No reply left to search means the mover wins: -START_BEST is WIN_SCORE.
    return finish(-best);
}

}  // namespace search
