#pragma once
// The results of a match as engine1 sees them, game by game and pair by pair, and the
// --out line that carries one game's result, so that several runs can be merged.
//
// The games of a run are numbered from 1 and come in colour-swapped pairs: games 2k-1
// and 2k start from the same opening with the colours swapped. A pair counts for the
// pentanomial model once both of its games have finished, in whichever order.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "match/statistics.h"

namespace match {

struct ResultTally {
    ResultCounts counts;
    // Games whose partner has not finished yet: (run, pair index) -> engine1's halves.
    std::map<std::pair<std::string, int32_t>, int32_t> waiting;
};

// Adds a finished game: winner is the engine index (0 or 1), -1 for a draw.
void AddResult(ResultTally& tally, const std::string& run, int32_t gameNumber, int32_t winner);

// For finished series: the pentanomial model when the games were played as colour-
// swapped pairs and none is left without its partner, the trinomial otherwise.
Model ChooseModel(const ResultTally& tally, bool paired);

// What --merge and the tuner need from one --out line: the part after " # ".
struct GameResultLine {
    std::string run;   // empty in files written before runs were named
    int32_t number = 0;
    int32_t firstEngine = 0;
    int32_t winner = -1;
    int32_t opening = -1;  // the opening's stones; -1 in files written before they were recorded
    std::string reason;    // as FormatResultTail writes it ("five", "full-board", "time", ...)
};

// The tail of an --out line:
// "# game N run=R first=engineK winner=engineK|none opening=K reason=WORD moves=M", where
// K counts the opening's stones, the first K of the line's moves. WORD is the reason with
// its spaces as dashes.
std::string FormatResultTail(const std::string& run, int32_t number, int32_t firstEngine, int32_t winner,
                             size_t opening, const std::string& reason, size_t moves);

// Reads the result out of a whole --out line; false when the line holds none.
bool ParseResultLine(std::string_view line, GameResultLine& result);

}  // namespace match
