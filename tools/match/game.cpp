#include "match/game.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "match/engine_process.h"
#include "match/renju_fouls.h"

namespace match {
namespace {

// How long to wait for a process whose output closed, to learn how it ended.
constexpr int32_t EXIT_WAIT_MS = 200;
// Longest text of an engine's line kept for the output and the log.
constexpr size_t DETAIL_LIMIT = 120;
constexpr size_t LOG_TEXT_LIMIT = 2000;

// Control characters from an engine never reach the terminal or the files.
std::string Printable(const std::string& text, size_t limit) {
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7f ? '?' : c;
    }
    if (text.size() > limit) out += "...";
    return out;
}

bool IsInformational(const std::string& line) {
    return line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0;
}

std::string MoveText(int32_t code) {
    return std::to_string(code % CODE_STRIDE) + "," + std::to_string(code / CODE_STRIDE);
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Clock::time_point After(int64_t ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Everything one game needs while it runs.
struct Game {
    const MatchSettings& settings;
    const GameSetup& setup;
    std::FILE* log;
    GameOutcome& outcome;
    EngineProcess (&engines)[2];
    double usedMs[2] = {0, 0};      // each engine's answer times, for its match budget
    bool asked[2] = {false, false};  // whether the engine has had a move request yet
};

// Reads the number after "KEY=" in text; false when it is not there.
bool FindCount(const std::string& text, const char* key, int64_t& value) {
    const auto at = text.find(key);
    if (at == std::string::npos) return false;
    const char* start = text.c_str() + at + std::char_traits<char>::length(key);
    char* end = nullptr;
    value = std::strtoll(start, &end, 10);
    return end != start && value >= 0;
}

// Adds up the search statistics lines "MESSAGE Nodes=N, Time=Tms ...".
void CountSearch(Game& game, int32_t engine, const std::string& line) {
    int64_t nodes = 0;
    int64_t ms = 0;
    if (line.rfind("MESSAGE", 0) != 0 || !FindCount(line, "Nodes=", nodes) || !FindCount(line, "Time=", ms)) return;
    game.outcome.engines[engine].nodes += nodes;
    game.outcome.engines[engine].searchMs += ms;
}

// Engine numbers for people and files are 1-based.
int32_t EngineNumber(int32_t engine) {
    return engine + 1;
}

// Messages read while a move is asked for carry that move's ply; those before, ply 0.
void LogMessage(Game& game, int32_t engine, const std::string& line) {
    CountSearch(game, engine, line);
    if (game.log == nullptr) return;
    const int32_t ply = game.asked[engine] ? game.outcome.board.stoneCount + 1 : 0;
    const std::string text = "message game=" + std::to_string(game.setup.number) + " ply=" + std::to_string(ply) +
                             " engine=" + std::to_string(EngineNumber(engine)) +
                             " text=" + Printable(line, LOG_TEXT_LIMIT) + "\n";
    std::fputs(text.c_str(), game.log);
}

void LogMove(Game& game, int32_t engine, const std::string& move, double elapsedMs, int64_t budgetMs,
             Fault fault, const std::string& text) {
    if (game.log == nullptr) return;
    char head[256];
    std::snprintf(head, sizeof head, "move game=%d ply=%d engine=%d move=%s elapsed_ms=%.1f budget_ms=%" PRId64 " result=%s",
                  static_cast<int>(game.setup.number), static_cast<int>(game.outcome.board.stoneCount + 1),
                  static_cast<int>(EngineNumber(engine)), move.c_str(), elapsedMs, budgetMs,
                  fault == FAULT_NONE ? "ok" : FaultWord(fault).c_str());
    std::string line = head;
    if (!text.empty()) line += " text=" + Printable(text, LOG_TEXT_LIMIT);
    line += '\n';
    std::fputs(line.c_str(), game.log);  // one call, so lines of games running at once never mix
}

// The particulars of an engine whose output closed; notes an engine that never ran.
std::string CrashDetail(Game& game, int32_t engine) {
    EngineProcess& process = game.engines[engine];
    WaitForExit(process, EXIT_WAIT_MS);
    if (FailedToLaunch(process) && game.outcome.launchError.empty())
        game.outcome.launchError = "engine " + std::to_string(EngineNumber(engine)) + " cannot be started (" +
                                   ExitDescription(process) + "): " + game.settings.commands[engine];
    return process.exited ? "it exited (" + ExitDescription(process) + ")" : "its output closed";
}

// Reads lines until one that is not informational; logs the informational ones.
IoStatus ReadAnswer(Game& game, int32_t engine, Clock::time_point deadline, std::string& line) {
    while (true) {
        const IoStatus status = ReadLine(game.engines[engine], deadline, line);
        if (status != IO_OK || !IsInformational(line)) return status;
        LogMessage(game, engine, line);
    }
}

// "START size" to both engines, and an "OK" from each; returns each engine's fault.
void StartBoth(Game& game, Fault faults[2], std::string details[2]) {
    const int64_t allowance = game.settings.startMs;
    const std::string command = "START " + std::to_string(game.setup.size) + "\n";
    const auto deadline = After(allowance);
    IoStatus sent[2];
    for (int32_t e = 0; e < 2; ++e) sent[e] = SendText(game.engines[e], command, deadline);
    for (int32_t e = 0; e < 2; ++e) {
        std::string line;
        IoStatus status = sent[e] == IO_OK ? ReadAnswer(game, e, deadline, line) : sent[e];
        std::string trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
        faults[e] = FAULT_NONE;
        if (status == IO_TIMEOUT) {
            faults[e] = FAULT_TIME;
            details[e] = "no answer to START within " + std::to_string(allowance) + " ms";
        } else if (status == IO_CLOSED) {
            faults[e] = FAULT_CRASH;
            details[e] = CrashDetail(game, e) + " before answering START";
        } else if (trimmed != "OK") {
            faults[e] = FAULT_GARBAGE;
            details[e] = "answered START with '" + Printable(line, DETAIL_LIMIT) + "'";
        }
    }
}

// The value of "INFO rule" that managers send for the rule.
const char* RuleValue(Rule rule) {
    switch (rule) {
        case Rule::EXACT: return "1";
        case Rule::RENJU: return "4";
        default: return "0";
    }
}

std::string InfoText(const Game& game, int32_t engine) {
    const MatchSettings& s = game.settings;
    const int64_t matchMs = s.matchMs[engine];
    std::string text = "INFO timeout_turn " + std::to_string(s.turnMs[engine]) + "\n";
    text += "INFO timeout_match " + std::to_string(matchMs > 0 ? matchMs : UNLIMITED_MATCH_MS) + "\n";
    if (matchMs > 0) {
        const auto left = std::max<int64_t>(0, matchMs - static_cast<int64_t>(game.usedMs[engine]));
        text += "INFO time_left " + std::to_string(left) + "\n";
    }
    text += std::string("INFO rule ") + RuleValue(game.setup.rule) + "\n";
    for (const std::string& pair : s.info[engine]) text += "INFO " + pair + "\n";
    return text;
}

// The whole position for the engine to move: 1 marks its own stones, 2 the opponent's.
std::string BoardText(const Game& game) {
    const auto& moves = game.outcome.moves;
    const size_t mover = moves.size() % 2;
    std::string text = "BOARD\n";
    for (size_t i = 0; i < moves.size(); ++i) text += MoveText(moves[i]) + (i % 2 == mover ? ",1\n" : ",2\n");
    return text + "DONE\n";
}

// The request for the engine to move: its first one is BEGIN on an empty board without
// an opening, BOARD with an opening, and TURN otherwise, as every later one is.
std::string RequestText(Game& game, int32_t engine) {
    const bool first = !game.asked[engine];
    game.asked[engine] = true;
    if (first && !game.setup.opening.empty()) return BoardText(game);
    if (game.outcome.moves.empty()) return "BEGIN\n";
    return "TURN " + MoveText(game.outcome.moves.back()) + "\n";
}

void Lose(Game& game, int32_t engine, Fault fault, const std::string& detail) {
    game.outcome.winner = 1 - engine;
    game.outcome.reason = FaultName(fault);
    game.outcome.detail = "engine" + std::to_string(EngineNumber(engine)) + " " + detail;
    game.outcome.engines[engine].fault = fault;
}

// A draw once the board holds the game's limit of stones.
bool ReachedMoveLimit(Game& game) {
    if (game.setup.maxMoves <= 0 || game.outcome.board.stoneCount < game.setup.maxMoves) return false;
    game.outcome.winner = -1;
    game.outcome.reason = "move limit";
    return true;
}

// One move request to the engine to move, refereed. Returns false when the game is over.
bool PlayOneMove(Game& game) {
    RefereeBoard& board = game.outcome.board;
    const int32_t engine = SideToMove(board) == FIRST ? game.setup.firstEngine : 1 - game.setup.firstEngine;
    const MatchSettings& s = game.settings;
    // With a match budget the engine may not spend more than it has left of it.
    int64_t budget = s.turnMs[engine];
    if (s.matchMs[engine] > 0)
        budget = std::min<int64_t>(
            budget, std::max<int64_t>(0, s.matchMs[engine] - static_cast<int64_t>(game.usedMs[engine])));
    const std::string request = InfoText(game, engine) + RequestText(game, engine);

    // The engine's clock starts when the request is in its pipe, not before: a write
    // that waited on a full pipe is not the engine's time.
    std::string line;
    IoStatus status = SendText(game.engines[engine], request, After(int64_t{s.startMs} + s.marginMs));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(budget + s.marginMs);
    if (status == IO_OK) status = ReadAnswer(game, engine, deadline, line);
    const double elapsed = MillisecondsSince(start);

    if (status == IO_TIMEOUT) {
        LogMove(game, engine, "none", elapsed, budget, FAULT_TIME, "");
        Lose(game, engine, FAULT_TIME, "gave no answer within " + std::to_string(budget + s.marginMs) + " ms");
        return false;
    }
    if (status == IO_CLOSED) {
        LogMove(game, engine, "none", elapsed, budget, FAULT_CRASH, "");
        Lose(game, engine, FAULT_CRASH, "crashed: " + CrashDetail(game, engine));
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (!ParseMoveLine(line, x, y)) {
        LogMove(game, engine, "none", elapsed, budget, FAULT_GARBAGE, line);
        Lose(game, engine, FAULT_GARBAGE, "answered '" + Printable(line, DETAIL_LIMIT) + "'");
        return false;
    }
    const std::string move = std::to_string(x) + "," + std::to_string(y);
    EngineGameStats& stats = game.outcome.engines[engine];
    ++stats.moves;
    stats.totalMs += elapsed;
    stats.maxMs = std::max(stats.maxMs, elapsed);
    stats.answerMs.push_back(elapsed);
    game.usedMs[engine] += elapsed;
    if (!IsOnBoard(board, x, y) || !IsEmptyCell(board, x, y)) {
        LogMove(game, engine, move, elapsed, budget, FAULT_ILLEGAL_MOVE, "");
        Lose(game, engine, FAULT_ILLEGAL_MOVE,
             "played " + move +
                 (IsOnBoard(board, x, y) ? ", an occupied cell"
                                         : ", off the " + std::to_string(board.size) + "x" +
                                               std::to_string(board.size) + " board"));
        return false;
    }
    LogMove(game, engine, move, elapsed, budget, FAULT_NONE, "");
    game.outcome.moves.push_back(x + CODE_STRIDE * y);
    game.outcome.moveMs.push_back(static_cast<int32_t>(elapsed + 0.5));
    Foul foul = FOUL_NONE;
    const PlayResult result = PlayStone(board, x, y, &foul);
    if (result == PLAY_FOUL) {
        game.outcome.winner = 1 - engine;
        game.outcome.reason = "foul";
        game.outcome.detail = "engine" + std::to_string(EngineNumber(engine)) + " played " + move +
                              ", a forbidden point for black (" + FoulName(foul) + ")";
        stats.foul = true;
        return false;
    }
    if (result == PLAY_FIVE) {
        game.outcome.winner = engine;
        game.outcome.reason = "five";
        return false;
    }
    if (result == PLAY_FULL) {
        game.outcome.winner = -1;
        game.outcome.reason = "full board";
        return false;
    }
    return !ReachedMoveLimit(game);
}

// An engine that lost by its own fault is stopped: the next game gets a fresh process.
void StopFaulty(Game& game) {
    const auto deadline = After(END_GRACE_MS);
    for (int32_t e = 0; e < 2; ++e)
        if (game.outcome.engines[e].fault != FAULT_NONE) StopEngine(game.engines[e], deadline);
}

}  // namespace

const char* FaultName(Fault fault) {
    switch (fault) {
        case FAULT_TIME: return "time";
        case FAULT_ILLEGAL_MOVE: return "illegal move";
        case FAULT_CRASH: return "crash";
        case FAULT_GARBAGE: return "garbage";
        default: return "none";
    }
}

std::string FaultWord(Fault fault) {
    std::string word = FaultName(fault);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

GameOutcome PlayGame(const MatchSettings& settings, const GameSetup& setup, EnginePair& pair, std::FILE* log) {
    GameOutcome outcome;
    ResetBoard(outcome.board, setup.size, setup.rule);
    for (const int32_t code : setup.opening) {
        PlayStone(outcome.board, code % CODE_STRIDE, code / CODE_STRIDE);
        outcome.moves.push_back(code);
        outcome.moveMs.push_back(0);
    }
    Game game{settings, setup, log, outcome, pair.engines, {0, 0}, {false, false}};
    for (int32_t e = 0; e < 2; ++e) {
        EngineProcess& engine = pair.engines[e];
        if (engine.pid > 0 && !engine.exited) continue;  // still running from the last game
        if (engine.pid > 0) StopEngine(engine, Clock::now());  // reaped: close its pipes
        std::string error;
        if (!StartEngine(settings.commands[e], engine, error)) {
            outcome.launchError = "engine " + std::to_string(EngineNumber(e)) + " cannot be started: " + error;
            return outcome;
        }
    }

    Fault faults[2];
    std::string details[2];
    StartBoth(game, faults, details);
    if (outcome.launchError.empty()) {
        if (faults[0] != FAULT_NONE && faults[1] != FAULT_NONE) {
            // Neither can play: a draw, with both faults on record.
            outcome.winner = -1;
            outcome.reason = std::string(FaultName(faults[0])) + " and " + FaultName(faults[1]);
            outcome.detail = "engine1 " + details[0] + "; engine2 " + details[1];
            outcome.engines[0].fault = faults[0];
            outcome.engines[1].fault = faults[1];
        } else if (faults[0] != FAULT_NONE || faults[1] != FAULT_NONE) {
            const int32_t loser = faults[0] != FAULT_NONE ? 0 : 1;
            Lose(game, loser, faults[loser], details[loser]);
        } else if (!ReachedMoveLimit(game)) {
            while (PlayOneMove(game)) {
            }
        }
    }
    StopFaulty(game);
    return outcome;
}

void StopPair(EnginePair& pair) {
    const auto deadline = After(END_GRACE_MS);
    for (auto& engine : pair.engines) {
        if (engine.pid <= 0) continue;
        SendText(engine, "END\n", deadline);
        CloseInput(engine);
    }
    for (auto& engine : pair.engines) StopEngine(engine, deadline);
}

}  // namespace match
