#pragma once
// korvessa-match's command line: the options, their defaults, and the help text.
#include <cstdint>
#include <string>
#include <vector>

#include "common/position_file.h"
#include "match/statistics.h"

namespace match {

constexpr int32_t EXIT_LAUNCH = 1;
constexpr int32_t EXIT_USAGE = 2;
constexpr int32_t MAX_CONCURRENCY = 256;
// Games played with --sprt when --games does not say.
constexpr int32_t SPRT_DEFAULT_GAMES = 20000;
// Renju games are drawn once the board holds this many stones, as in Gomocup's renju
// league, unless --max-moves says otherwise.
constexpr int32_t RENJU_MOVE_LIMIT = 200;

struct Options {
    std::vector<std::string> engines;
    int32_t games = 1;
    bool gamesGiven = false;
    int32_t size = 15;
    tools::Rule rule = tools::Rule::FREE;
    int32_t maxMoves = -1;      // --max-moves; -1: the rule's own (RENJU_MOVE_LIMIT or none)
    int32_t turnMs[2] = {200, 200};
    int64_t matchMs[2] = {0, 0};
    int32_t marginMs = 1000;
    int32_t startMs = 10000;
    std::vector<std::string> info[2];
    int32_t concurrency = 1;
    std::string openingsPath;   // a file, or empty
    int32_t randomStones = 0;   // K of "random:K", 0 without
    bool randomOrder = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string outPath;
    std::string logPath;
    std::string psqDir;
    SprtSettings sprt;
    std::vector<std::string> mergeFiles;  // --merge: no games, a summary of these
};

// Returns -1 when the command line parsed, else the exit status after a message
// (0 after --help).
int ParseOptions(int argc, char** argv, Options& options);

// The stone limit of a game under the rule: --max-moves when given, else 200 under
// renju and none (0) under the other rules.
int32_t MoveLimit(const Options& options, tools::Rule rule);

// A file named on the command line that cannot be used: exit status 2 after a message.
int FileError(const std::string& message);

}  // namespace match
