#include "plus/search/time_manager.h"

#include <algorithm>

namespace plus {
namespace {

// The margin grows a little with the turn: a longer search unwinds no slower, but a
// loaded machine delays a long-running process more.
int64_t MarginFor(int64_t turnMs) { return std::clamp<int64_t>(30 + turnMs / 50, 30, 150); }

// Own moves the game is still expected to take; never fewer than a handful, so that a
// long game keeps some time for its end.
int64_t MovesToGo(int32_t movesPlayed) {
    const int64_t ownMoves = movesPlayed / 2;
    return std::max<int64_t>(25, 45 - ownMoves / 2);
}

constexpr int64_t MAX_BUDGET_MS = 0x3fffffff;

// Iterations grow by at least this factor, and are predicted to grow by at most this.
constexpr int64_t MIN_GROWTH_PERCENT = 130;
constexpr int64_t MAX_GROWTH_PERCENT = 600;

}  // namespace

MovePlan PlanMove(const TimeBudget& budget) {
    MovePlan plan{};
    // Budgets beyond twelve days are taken as twelve days, which keeps every deadline
    // within the half range of the wrapping tick counter.
    const int64_t turn = std::min(budget.turnMs, MAX_BUDGET_MS);
    const bool matchClock = budget.matchLeftMs < NO_MATCH_LIMIT;
    const int64_t cap = matchClock ? std::min(turn, budget.matchLeftMs) : turn;  // matchLeftMs < 2^31
    plan.marginMs = MarginFor(turn);
    plan.hardMs = cap - plan.marginMs;
    plan.matchClock = matchClock;
    if (!matchClock) {
        plan.plannedMs = plan.stretchMs = plan.stopMs = plan.hardMs;
        return plan;
    }
    int64_t share = budget.matchLeftMs / MovesToGo(budget.movesPlayed);
    // The first moves of a game are simple and the opening is short of information.
    if (budget.movesPlayed < 6) share /= 2;
    plan.plannedMs = std::min(share, plan.hardMs);
    plan.stretchMs = std::min(3 * plan.plannedMs / 2, plan.hardMs);
    plan.stopMs = std::min(2 * plan.plannedMs, plan.hardMs);
    return plan;
}

void TimeManager::Start(const TimeBudget& budget) {
    start_ = clock_();
    plan_ = PlanMove(budget);
    unlimited_ = false;
}

void TimeManager::StartUnlimited() {
    start_ = clock_();
    plan_ = {0, NO_MATCH_LIMIT, NO_MATCH_LIMIT, NO_MATCH_LIMIT, NO_MATCH_LIMIT, false};
    unlimited_ = true;
}

int64_t TimeManager::PredictNextMs(int64_t lastMs, int64_t previousMs) {
    int64_t growth = MAX_GROWTH_PERCENT / 2;
    if (previousMs > 0) growth = std::clamp<int64_t>(lastMs * 100 / previousMs, MIN_GROWTH_PERCENT, MAX_GROWTH_PERCENT);
    return lastMs * growth / 100 + 1;
}

bool TimeManager::StartNextIteration(int64_t lastMs, int64_t previousMs) const {
    if (unlimited_) return true;
    const int64_t elapsed = Elapsed();
    if (elapsed >= plan_.plannedMs) return false;
    // Time not used now is lost when there is no match clock, or when the clock leaves this
    // move its whole turn: the hard limit ends the iteration and its finished root moves count.
    if (!plan_.matchClock || plan_.plannedMs >= plan_.hardMs) return true;
    return elapsed + PredictNextMs(lastMs, previousMs) <= plan_.stretchMs;
}

}  // namespace plus
