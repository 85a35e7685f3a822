#pragma once
// One game between two engine processes, refereed from the first request to END.
//
// The runner speaks to each engine as a tournament manager does: "START size", then
// before every move request the INFO lines "timeout_turn", "timeout_match", "time_left"
// (only with a match budget) and "rule" (1 for exact five, 0 for free), then "BEGIN",
// "TURN x,y" or "BOARD" ... "DONE". Lines starting with "MESSAGE" or "DEBUG" are
// logged and skipped; the answer must be a move line on an empty cell in time.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "match/referee.h"

namespace match {

// What the engines are told as "timeout_match" when the match has no budget: far above
// any game, yet small enough that an engine's arithmetic on it stays within 32 bits.
constexpr int64_t UNLIMITED_MATCH_MS = 99999999;

// How long an engine has to exit after END before its process group is killed.
constexpr int32_t END_GRACE_MS = 500;

struct MatchSettings {
    std::string commands[2];  // engine 1 and engine 2, each run through /bin/sh -c
    int32_t turnMs;           // T: the budget of one move
    int64_t matchMs;          // M: the budget of one engine over one game; 0 for none
    int32_t marginMs;         // X: slack over the budget before an answer is late
};

struct GameSetup {
    int32_t number;                // 1-based, for the output and the log
    int32_t size;
    bool exactFive;
    std::vector<int32_t> opening;  // moves put on the board before the engines play, x + 20*y
    int32_t firstEngine;           // index (0 or 1) of the engine that plays the first stones, 'X'
};

enum Fault : int32_t {
    FAULT_NONE = 0,
    FAULT_TIME = 1,          // no answer in time
    FAULT_ILLEGAL_MOVE = 2,  // a move off the board or on an occupied cell
    FAULT_CRASH = 3,         // end of its output, or the process exited
    FAULT_GARBAGE = 4,       // any other line, "ERROR ..." included
};
constexpr int32_t FAULT_KINDS = 5;

// "time", "illegal move", "crash", "garbage" (and "none").
const char* FaultName(Fault fault);

// The same as one word for key=value files: "illegal-move" for "illegal move".
std::string FaultWord(Fault fault);

struct EngineGameStats {
    int32_t moves = 0;       // move lines answered in time
    double totalMs = 0;      // their answer times added up
    double maxMs = 0;
    Fault fault = FAULT_NONE;
};

struct GameOutcome {
    int32_t winner = -1;          // engine index; -1 for a draw
    std::string reason;           // "five", "full board", or the loser's FaultName
    std::string detail;           // the particulars of a fault, for people
    RefereeBoard board{};
    std::vector<int32_t> moves;   // every stone in playing order, the opening's first
    EngineGameStats engines[2];
    std::string launchError;      // set when an engine could not be started: the match stops
};

// Plays one game. The opening must be legal and undecided. With log set, writes a line
// for every move request and every informational line (see the --help text).
GameOutcome PlayGame(const MatchSettings& settings, const GameSetup& setup, std::FILE* log);

}  // namespace match
