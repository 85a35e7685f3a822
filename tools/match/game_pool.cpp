/*
 * Slot threads draw game indices from one shared counter and play them, while the calling thread
 * takes the outcomes from a queue and hands them to the callback. The callback's answer becomes
 * the command that limits what the slots may draw next. One mutex guards the counter, command,
 * queue and running count. Games and callbacks run outside it, so a long game holds up no other
 * slot.
 */
#include "match/game_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace match {
namespace {

struct Finished {
    size_t index;
    GameOutcome outcome;
};

// What the slots share, under one lock.
struct Pool {
    const MatchSettings& settings;
    const std::vector<GameSetup>& games;
    std::FILE* log;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;
    PoolCommand command = POOL_CONTINUE;
    std::deque<Finished> finished;
    int32_t slotsRunning = 0;
};

// The index of the next game to start, or false when none may start.
bool TakeGame(Pool& pool, size_t& index) {
    // The caller must hold the lock, since the check and the increment have to be one step.
    if (pool.next >= pool.games.size() || pool.command == POOL_ABORT) return false;
    // The second game of a begun pair (an odd index) still starts after a stop.
    if (pool.command == POOL_FINISH_PAIRS && pool.next % 2 == 0) return false;
    index = pool.next++;
    return true;
}

void RunSlot(Pool& pool) {
    EnginePair engines;
    while (true) {
        size_t index = 0;
        {
            std::lock_guard<std::mutex> guard(pool.lock);
            if (!TakeGame(pool, index)) break;
        }
        GameOutcome outcome = PlayGame(pool.settings, pool.games[index], engines, pool.log);
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.finished.push_back({index, std::move(outcome)});
        pool.changed.notify_all();
    }
    // The engines are stopped before the slot counts itself out.
    StopPair(engines);
    std::lock_guard<std::mutex> guard(pool.lock);
    --pool.slotsRunning;
    pool.changed.notify_all();
}

}  // namespace

void PlayGames(const MatchSettings& settings, const std::vector<GameSetup>& games, int32_t slots, std::FILE* log,
               const GameFinished& finished) {
    Pool pool{settings, games, log, {}, {}, 0, POOL_CONTINUE, {}, 0};
    const auto count = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(slots), games.size()));
    pool.slotsRunning = count;
    std::vector<std::thread> threads;
    for (int32_t i = 0; i < count; ++i) threads.emplace_back(RunSlot, std::ref(pool));

    std::unique_lock<std::mutex> guard(pool.lock);
    while (true) {
        // Outcomes still queued when the last slot leaves are delivered before the loop ends.
        pool.changed.wait(guard, [&] { return !pool.finished.empty() || pool.slotsRunning == 0; });
        if (pool.finished.empty()) break;
        Finished done = std::move(pool.finished.front());
        pool.finished.pop_front();
        guard.unlock();
        if (log != nullptr) std::fflush(log);
        const PoolCommand command = finished(games[done.index], done.outcome);
        guard.lock();
        // The command only rises, so a later, milder answer cannot undo a stop.
        if (command > pool.command) pool.command = command;
    }
    guard.unlock();
    // The threads refer to the local pool, so they must end before it does.
    for (auto& thread : threads) thread.join();
}

}  // namespace match
