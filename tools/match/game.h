#pragma once
// One game between two engine processes, refereed from the first request to END.
//
// The runner speaks to each engine as a tournament manager does: "START size", then
// before every move request the INFO lines "timeout_turn", "timeout_match", "time_left"
// (only with a match budget) and "rule" (0 for free, 1 for exact five, 4 for renju), then the extra
// INFO lines given for that engine, then "BEGIN", "TURN x,y" or "BOARD" ... "DONE".
// Lines starting with "MESSAGE" or "DEBUG" are logged and skipped; the answer must be a
// move line on an empty cell in time, counted from the moment the request was written.
// Under renju a move of black's (the first player's) on a forbidden point loses the
// game for black with the reason "foul"; it is not a fault, and the engine plays on.
//
// The engine processes outlive a game: the next game on the same pair starts with
// "START" again, as managers do. An engine that lost by a fault of its own (time,
// crash, illegal move, garbage) is stopped, and the next game starts a fresh process.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "match/engine_process.h"
#include "match/referee.h"

namespace match {

// What the engines are told as "timeout_match" when the match has no budget: far above
// any game, yet small enough that an engine's arithmetic on it stays within 32 bits.
constexpr int64_t UNLIMITED_MATCH_MS = 99999999;

// How long an engine has to exit after END before its process group is killed.
constexpr int32_t END_GRACE_MS = 500;

// How long an engine may take to answer START unless told otherwise.
constexpr int32_t DEFAULT_START_MS = 10000;

struct MatchSettings {
    std::string commands[2];  // engine 1 and engine 2, each run through /bin/sh -c
    int32_t turnMs[2];        // T: the budget of one move, per engine
    int64_t matchMs[2];       // M: the budget of one engine over one game; 0 for none
    int32_t marginMs;         // X: slack over the budget before an answer is late
    int32_t startMs = DEFAULT_START_MS;  // allowance for the answer to START
    std::vector<std::string> info[2];    // extra "KEY VALUE" pairs, sent as INFO lines
};

struct GameSetup {
    int32_t number;                // 1-based, for the output and the log
    int32_t size;
    Rule rule;
    std::vector<int32_t> opening;  // moves put on the board before the engines play, x + 20*y
    int32_t firstEngine;           // index (0 or 1) of the engine that plays the first stones, 'X'
    int32_t maxMoves = 0;          // a draw once the board holds this many stones; 0 for no limit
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
    std::vector<double> answerMs;  // every answer time, for percentiles
    int64_t nodes = 0;       // from "MESSAGE Nodes=N, Time=Tms" lines, added up
    int64_t searchMs = 0;
    Fault fault = FAULT_NONE;
    bool foul = false;       // under renju, it lost by a forbidden move
};

struct GameOutcome {
    int32_t winner = -1;          // engine index; -1 for a draw
    std::string reason;           // "five", "foul", "full board", "move limit", or the loser's FaultName
    std::string detail;           // the particulars of a fault, for people
    RefereeBoard board{};
    std::vector<int32_t> moves;   // every stone in playing order, the opening's first
    std::vector<int32_t> moveMs;  // the answer time of each stone, 0 for the opening's
    EngineGameStats engines[2];
    std::string launchError;      // set when an engine could not be started: the match stops
};

// The two engine processes of one game slot, kept from game to game.
struct EnginePair {
    EngineProcess engines[2];
};

// Plays one game on the pair, starting whichever engine is not running. The opening
// must be legal and undecided. With log set, writes a line for every move request and
// every informational line (see the --help text), each line whole.
GameOutcome PlayGame(const MatchSettings& settings, const GameSetup& setup, EnginePair& pair, std::FILE* log);

// Sends END to both engines of the pair and waits a little for them to exit.
void StopPair(EnginePair& pair);

}  // namespace match
