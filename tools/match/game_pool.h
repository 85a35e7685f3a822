#pragma once
// Plays a list of games on a number of slots at once. Each slot is a thread with its
// own pair of engine processes, which it keeps from one game to the next (see
// game.h); no process ever serves two games at once. Games are handed out in list
// order, so the two games of a pair start back to back.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "match/game.h"

namespace match {

enum PoolCommand : int32_t {
    POOL_CONTINUE = 0,
    POOL_FINISH_PAIRS = 1,  // start no new pair; finish the pairs already begun
    POOL_ABORT = 2,         // start nothing more
};

// Runs on the calling thread after each game, one game at a time, in the order the
// games finish; its answer steers what is started next.
using GameFinished = std::function<PoolCommand(const GameSetup&, const GameOutcome&)>;

// Plays the games with the given number of slots, then sends END to every engine.
void PlayGames(const MatchSettings& settings, const std::vector<GameSetup>& games, int32_t slots, std::FILE* log,
               const GameFinished& finished);

}  // namespace match
