#pragma once
// The time manager of Korvessa Plus: how long one move may think, from the budgets a
// manager sends, and when the search must stop.
//
// A move has two limits. The hard limit is min(turn budget, time left) minus a safety
// margin for process scheduling and output: the answer is never later. The planned time
// is what the move should spend: the whole hard limit when there is no match clock, else
// the time left spread over the moves the game is still expected to last, less in the
// opening. Deepening stops at the planned time, and an iteration is started only when
// it is predicted to end within one and a half times the planned time (and the hard
// limit); a search that runs on past twice the planned time is stopped all the same. Only
// when time not spent now is lost anyway (there is no match clock, or its share for this
// move is the whole hard limit) may an iteration that will not finish start; the hard
// limit cuts it and the search keeps its best move so far.
#include <cstdint>
#include <functional>

namespace plus {

constexpr int64_t NO_MATCH_LIMIT = 2147483647;  // time_left and timeout_match: no match clock

struct TimeBudget {
    int64_t turnMs;       // timeout_turn, 0 already taken as 200
    int64_t matchLeftMs;  // time left in the match; NO_MATCH_LIMIT (or more) for none
    int32_t movesPlayed;  // stones on the board
    int32_t boardCells;   // cells of the board
};

struct MovePlan {
    int64_t marginMs;
    int64_t hardMs;     // the answer is due within this time from the start (may be <= 0)
    int64_t plannedMs;  // no iteration starts after this
    int64_t stretchMs;  // an iteration must be predicted to end within this
    int64_t stopMs;     // the search stops here, at most hardMs
    bool matchClock;    // unspent time carries over to later moves
};

// The plan of one move, a pure function of the budgets.
MovePlan PlanMove(const TimeBudget& budget);

class TimeManager {
public:
    using Clock = std::function<int64_t()>;  // milliseconds, any origin, never decreasing
    explicit TimeManager(Clock clock) : clock_(std::move(clock)) {}

    // Starts a move: from now on Elapsed counts from here.
    void Start(const TimeBudget& budget);
    // A move without any limit (the bench, node-limited searches): never stops.
    void StartUnlimited();

    const MovePlan& Plan() const { return plan_; }
    bool Unlimited() const { return unlimited_; }
    int64_t Elapsed() const { return clock_() - start_; }
    bool StopReached() const { return !unlimited_ && Elapsed() >= plan_.stopMs; }

    // Whether to start the next deepening iteration, given how long the last two took
    // (previousMs 0 when there was only one).
    bool StartNextIteration(int64_t lastMs, int64_t previousMs) const;
    // The predicted length of the next iteration from the last two.
    static int64_t PredictNextMs(int64_t lastMs, int64_t previousMs);

private:
    Clock clock_;
    int64_t start_ = 0;
    MovePlan plan_{};
    bool unlimited_ = true;
};

}  // namespace plus
