#pragma once
// The games of korvessa-match --out records that tell something about their positions:
// those that ended in a five or a full board. A game lost on time, by a crash, an illegal
// move, garbage or a renju foul, or drawn at a move limit, ended for a reason its positions
// do not show, and is skipped, as is a line written before the runner recorded the opening
// (its opening stones cannot be told from the engines' moves).
//
// A record line is "SIZE RULE MOVE... # game N ... winner=engineK|none opening=K reason=WORD
// moves=M" (match/result_tally.h): the whole game in playing order, the opening's stones
// first. Its moves may fill the board.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/position_file.h"

namespace tune {

// The reasons whose games are read.
constexpr std::string_view REASON_FIVE = "five";
constexpr std::string_view REASON_FULL_BOARD = "full-board";
// The count of lines skipped for having no opening=K.
constexpr std::string_view SKIPPED_NO_OPENING = "no opening count";

// Results in half points.
constexpr int32_t WIN_HALVES = 2;
constexpr int32_t DRAW_HALVES = 1;
constexpr int32_t LOSS_HALVES = 0;

struct GameRecord {
    int32_t size = 0;
    tools::Rule rule = tools::Rule::FREE;
    std::vector<int32_t> moves;        // every stone in playing order, x + 20*y, the opening's first
    int32_t opening = 0;               // the first `opening` moves are the opening's
    int32_t firstMoverHalves = 0;      // the result of the side that played the first stone
    std::string source;                // "FILE: line N", for messages
};

struct RecordReading {
    std::vector<GameRecord> games;
    std::map<std::string, int32_t, std::less<>> skipped;  // lines left out, by reason word
    std::string error;  // "FILE: line N: what is wrong" at the first malformed line; reading stops
};

// Adds the games of one record file's text to the reading; name is the file's, for the
// sources and the error. Does nothing once reading.error is set.
void ReadRecords(std::string_view text, const std::string& name, RecordReading& reading);

}  // namespace tune
