#pragma once
// From games to a training set. The games are split first, by game: a game goes to the
// held-out part when a hash of the seed and its moves (board size, rule, every stone in
// order) falls in the held-out share, so the split depends on nothing but the game and the
// seed (not on the order of the files), and two games with the same moves share a part.
//
// From each game come the positions after its opening stones, each before one of the
// game's moves, except those where the side to move has a five-point or its opponent has
// one (the side to move faces a four): their value is settled by the search, not by the
// evaluation. Five-points follow the record's rule on Korvessa Plus's pattern board, so an
// overline point is none under exact five, nor for black under renju. Each position gets
// the game's result from the side to move's view and the move played there.
//
// A position (the same stones of each colour on the same board under the same rule; the
// side to move follows from the counts) met more than once in a part is kept once, with the
// results added up and every move played there with its count, so the move-order fit sees
// how often each was chosen. A held-out position that the training part also holds is left
// out of the held-out part, which thus holds only positions the fit never saw.
#include <cstdint>
#include <vector>

#include "tune/game_record.h"
#include "tune/training_set.h"

namespace tune {

struct SplitSettings {
    double heldOutShare = 0.1;
    uint64_t seed = 1;
};

// Whether the game goes to the held-out part.
bool IsHeldOut(const GameRecord& game, const SplitSettings& split);

struct SetCounts {
    int32_t trainGames = 0;
    int32_t heldOutGames = 0;
    int64_t positions = 0;         // after the opening stones, before any is left out
    int64_t withFivePoint = 0;     // left out: the side to move has a five-point
    int64_t facingFour = 0;        // left out: the opponent has one
    int64_t seenInTraining = 0;    // held-out positions left out: the training part holds them
};

// The training set of the games. counts is filled in.
TrainingSet BuildTrainingSet(const std::vector<GameRecord>& games, const SplitSettings& split, SetCounts& counts);

}  // namespace tune
