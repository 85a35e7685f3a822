// korvessa-match: plays a series of games between two protocol engines, referees
// every answer, and reports the games, the faults, the answer times and the results
// with their Elo and, on request, a sequential test.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/position_file.h"
#include "common/text_fields.h"
#include "match/engine_process.h"
#include "match/game.h"
#include "match/game_pool.h"
#include "match/match_options.h"
#include "match/openings.h"
#include "match/psq_record.h"
#include "match/referee.h"
#include "match/result_tally.h"
#include "match/statistics.h"

namespace match {
namespace {

// Running sums for one engine over the games reported so far. The mean time comes from totalMs and
// moves, but a percentile cannot be had from sums, so answerMs keeps each single answer time as
// well.
struct EngineTotals {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int32_t faults[FAULT_KINDS] = {};
    int32_t fouls = 0;
    int32_t moves = 0;
    double totalMs = 0;
    double maxMs = 0;
    std::vector<double> answerMs;
    int64_t nodes = 0;
    int64_t searchMs = 0;
};

// Single quotes keep a path with spaces or shell characters one word.
std::string ShellQuote(const std::string& text) {
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The result is a shell command, not a bare path, which is why the path is quoted.
std::string DefaultEngine() {
    char path[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // Without a usable link the bare name is returned, and the shell then looks it up on PATH.
    if (n <= 0) return "pbrain-korvessa";
    std::string exe(path, static_cast<size_t>(n));
    // The part up to and including the last slash is kept, so a program in /opt/bin/ yields
    // /opt/bin/pbrain-korvessa.
    return ShellQuote(exe.substr(0, exe.rfind('/') + 1) + "pbrain-korvessa");
}

// The openings of the match, one per pair; an empty list plays from the empty board.
int LoadOpenings(const Options& options, uint64_t seed, std::vector<tools::Position>& openings) {
    // Returns 0 to go on, otherwise the exit status for the caller to pass up.
    if (options.randomStones > 0) {
        // The count rounds up so that an odd last game has an opening too: 5 games need 3.
        openings = RandomOpenings(options.randomStones, (options.games + 1) / 2, options.size, options.rule, seed);
        return 0;
    }
    if (options.openingsPath.empty()) return 0;
    std::string text;
    if (!tools::ReadWholeFile(options.openingsPath, text))
        return FileError("cannot read the openings file '" + options.openingsPath + "'");
    OpeningSet set = ParseOpenings(text, options.size, options.rule);
    // Warnings come out before the error is looked at, so they are seen even when the file is then
    // refused.
    for (const std::string& warning : set.warnings)
        std::fprintf(stderr, "korvessa-match: warning: %s: %s\n", options.openingsPath.c_str(), warning.c_str());
    if (!set.error.empty()) return FileError(options.openingsPath + ": " + set.error);
    openings = std::move(set.openings);
    if (options.randomOrder) ShuffleOpenings(openings, seed);
    return 0;
}

// Engines are counted from 0 in the code and from 1 in what the user reads.
std::string EngineName(int32_t engine) {
    return "engine" + std::to_string(engine + 1);
}

// A name for this run in the --out lines: the UTC start time and the process id.
std::string RunName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    // The process id keeps apart runs that start within the same second on one machine.
    return std::string(text) + "-" + std::to_string(getpid());
}

std::string Duration(double seconds) {
    // Rounds to the nearest second before splitting, so 3599.6 becomes 3600 and prints as 1:00:00,
    // never as 0:59:60.
    const auto total = static_cast<int64_t>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

// "free", "exact five" or "renju".
const char* RuleText(Rule rule) {
    return rule == Rule::EXACT ? "exact five" : tools::RuleWord(rule);
}

void PrintGame(const GameSetup& setup, const GameOutcome& outcome) {
    // A negative winner means a draw; otherwise it is the engine's index, not the colour it
    // played.
    const std::string result = outcome.winner < 0 ? "draw" : EngineName(outcome.winner) + " wins";
    std::printf("Game %d (X: %s, O: %s, %dx%d, %s): %s, reason: %s, %zu moves\n", static_cast<int>(setup.number),
                EngineName(setup.firstEngine).c_str(), EngineName(1 - setup.firstEngine).c_str(),
                static_cast<int>(setup.size), static_cast<int>(setup.size), RuleText(setup.rule),
                result.c_str(), outcome.reason.c_str(), outcome.moves.size());
    if (!outcome.detail.empty()) std::printf("  %s\n", outcome.detail.c_str());
    std::printf("%s\n", FormatBoardText(outcome.board).c_str());
}

// One outcome updates both engines: the winner's index decides which side of the result each gets,
// and a draw counts for both.
void AddToTotals(const GameOutcome& outcome, EngineTotals totals[2]) {
    for (int32_t e = 0; e < 2; ++e) {
        EngineTotals& t = totals[e];
        const EngineGameStats& g = outcome.engines[e];
        if (outcome.winner < 0)
            ++t.draws;
        else if (outcome.winner == e)
            ++t.wins;
        else
            ++t.losses;
        ++t.faults[g.fault];
        t.fouls += g.foul;
        t.moves += g.moves;
        t.totalMs += g.totalMs;
        t.maxMs = std::max(t.maxMs, g.maxMs);
        t.answerMs.insert(t.answerMs.end(), g.answerMs.begin(), g.answerMs.end());
        t.nodes += g.nodes;
        t.searchMs += g.searchMs;
    }
}

// The nearest-rank percentile.
double Percentile(std::vector<double> values, double p) {
    // The values are passed by copy because the sort reorders them, and the caller's list stays as
    // it was.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 150 values and p = 99 the rank is ceil(148.5) = 149, which is the element at index 148.
    const auto rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
    // The clamp keeps the rank within the list, so p = 0 gives the smallest value instead of an
    // index below zero.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// "W5-D2-L3, score 60.0%, Elo ... [, LLR ...]" for engine1.
std::string ResultsText(const ResultTally& tally, Model model, const SprtSettings& sprt) {
    const ResultCounts& c = tally.counts;
    const Estimate estimate = EstimateStrength(c, model);
    const int32_t games = GameCount(c);
    char head[128];
    // A draw is half a point: 5 wins, 2 draws and 3 losses give (5 + 1) / 10 = 60.0%. Before any
    // game the score reads 50.0, which avoids a division by zero.
    std::snprintf(head, sizeof head, "engine1 W%d-D%d-L%d, score %.1f%%, ", c.wins, c.draws, c.losses,
                  games > 0 ? 100.0 * (c.wins + 0.5 * c.draws) / games : 50.0);
    std::string text = head + FormatEstimate(estimate);
    if (sprt.enabled) text += ", " + FormatSprt(Sprt(estimate, sprt));
    return text;
}

// Where the test crossed a bound: the match then stopped and finished its pairs in
// flight, which move the LLR on but do not change the decision.
struct SprtCrossing {
    // SPRT_CONTINUE here means that no bound has been crossed yet.
    SprtDecision decision = SPRT_CONTINUE;
    double llr = 0;
    int32_t games = 0;
};

// The test's state over every finished pair, and the decision taken at the crossing.
std::string SprtLine(const ResultTally& tally, Model model, const SprtSettings& sprt, const SprtCrossing& crossed) {
    // The state is computed anew from the final tally, so its LLR covers the games that finished
    // after the crossing as well.
    SprtState state = Sprt(EstimateStrength(tally.counts, model), sprt);
    char text[256];
    std::snprintf(text, sizeof text, "SPRT elo0=%g elo1=%g alpha=%g beta=%g: %s: ", sprt.elo0, sprt.elo1,
                  sprt.alpha, sprt.beta, FormatSprt(state).c_str());
    std::string line = text;
    if (crossed.decision == SPRT_CONTINUE) return line + SprtVerdict(state);
    // The recorded decision replaces the recomputed one. The late games may have moved the LLR
    // back between the bounds, and the verdict must still be the one that stopped the match.
    state.decision = crossed.decision;
    std::snprintf(text, sizeof text, "%s (LLR %+.2f after %d games; the games in flight were finished)",
                  SprtVerdict(state), crossed.llr, static_cast<int>(crossed.games));
    return line + text;
}

// The games argument is the number actually played, which is below options.games when the
// sequential test stopped the match early.
void PrintSummary(int32_t games, const Options& options, const MatchSettings& settings, const EngineTotals totals[2],
                  const ResultTally& tally, Model model, const SprtCrossing& crossed, double seconds, bool renju) {
    std::printf("Summary: %d games, ", static_cast<int>(games));
    if (options.randomStones > 0)
        std::printf("random %d-stone openings, ", static_cast<int>(options.randomStones));
    if (options.openingsPath.empty())
        std::printf("%dx%d %s", static_cast<int>(options.size), static_cast<int>(options.size),
                    RuleText(options.rule));
    else
        std::printf("openings %s", options.openingsPath.c_str());
    // One turn time is printed when both engines share it, and a second follows only when they
    // differ.
    std::printf(", turn %d ms", static_cast<int>(settings.turnMs[0]));
    if (settings.turnMs[1] != settings.turnMs[0]) std::printf("/%d ms", static_cast<int>(settings.turnMs[1]));
    if (settings.matchMs[0] > 0 || settings.matchMs[1] > 0)
        std::printf(", match %lld/%lld ms", static_cast<long long>(settings.matchMs[0]),
                    static_cast<long long>(settings.matchMs[1]));
    std::printf(", margin %d ms, concurrency %d, %s elapsed\n", static_cast<int>(settings.marginMs),
                static_cast<int>(options.concurrency), Duration(seconds).c_str());
    for (int32_t e = 0; e < 2; ++e) {
        const EngineTotals& t = totals[e];
        std::printf("  %s: %d wins, %d losses, %d draws; time losses %d, illegal moves %d, crashes %d, "
                    "garbage %d",
                    EngineName(e).c_str(), t.wins, t.losses, t.draws, t.faults[FAULT_TIME],
                    t.faults[FAULT_ILLEGAL_MOVE], t.faults[FAULT_CRASH], t.faults[FAULT_GARBAGE]);
        if (renju) std::printf(", fouls %d", t.fouls);
        // An engine that made no move gets a mean of 0.0 instead of a division by zero.
        std::printf("; move time max %.1f ms, mean %.1f ms over %d moves, 99th percentile %.1f ms", t.maxMs,
                    t.moves > 0 ? t.totalMs / t.moves : 0.0, t.moves, Percentile(t.answerMs, 99));
        // The rate is total nodes over total time, not a mean of per-game rates: 3000000 nodes in
        // 1500 ms print as 2000000 nodes/s. Without any search time there is nothing to divide by
        // and the part is left out.
        if (t.searchMs > 0)
            std::printf("; %lld nodes/s (%lld nodes in %lld ms of Nodes= lines)",
                        static_cast<long long>(t.nodes * 1000 / t.searchMs), static_cast<long long>(t.nodes),
                        static_cast<long long>(t.searchMs));
        std::printf("  [%s]\n", settings.commands[e].c_str());
    }
    std::printf("  %s\n", ResultsText(tally, model, SprtSettings{}).c_str());
    if (options.sprt.enabled) std::printf("  %s\n", SprtLine(tally, model, options.sprt, crossed).c_str());
}

// Returns false when the file cannot be opened, written or closed; the caller warns and the match
// goes on.
bool WritePsq(const Options& options, const MatchSettings& settings, const GameSetup& setup,
              const GameOutcome& outcome) {
    char name[32];
    // Four digits are a minimum width: game 7 becomes game-0007.psq and game 12345 keeps all its
    // digits.
    std::snprintf(name, sizeof name, "/game-%04d.psq", static_cast<int>(setup.number));
    std::FILE* file = std::fopen((options.psqDir + name).c_str(), "w");
    if (file == nullptr) return false;
    // The names go in the order of play, first mover first, so they swap between the two games of
    // a pair.
    const std::string text =
        FormatPsq(setup.size, outcome.moves, outcome.moveMs, EngineShortName(settings.commands[setup.firstEngine]),
                  EngineShortName(settings.commands[1 - setup.firstEngine]));
    const bool ok = std::fputs(text.c_str(), file) >= 0;
    // Buffered text may reach the disk only at the close, so its result counts too. fclose stands
    // first in the condition so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

// Rebuilds one tally from saved result lines, then reports it with the same text functions as a
// live match. The first unreadable file or malformed line ends the merge without combined results.
int Merge(const Options& options) {
    ResultTally tally;
    int32_t runs = 0;
    for (const std::string& path : options.mergeFiles) {
        std::string text;
        if (!tools::ReadWholeFile(path, text)) return FileError("cannot read '" + path + "'");
        // The run names met in this file, used only to count them. One file can hold several runs
        // because --out appends.
        std::vector<std::string> seen;
        std::istringstream lines(text);
        std::string line;
        int32_t number = 0;
        int32_t games = 0;
        while (std::getline(lines, line)) {
            // Blank lines are counted before they are skipped, so an error names the line as an
            // editor shows it.
            ++number;
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            GameResultLine result;
            if (!ParseResultLine(line, result))
                return FileError(path + ": line " + std::to_string(number) + ": not a game line of --out");
            if (std::find(seen.begin(), seen.end(), result.run) == seen.end()) seen.push_back(result.run);
            // Runs are told apart by file as well as by name.
            AddResult(tally, path + "\n" + result.run, result.number, result.winner);
            ++games;
        }
        runs += static_cast<int32_t>(seen.size());
        std::printf("%s: %d games in %zu runs\n", path.c_str(), static_cast<int>(games), seen.size());
    }
    std::printf("Merged: %d games from %d runs\n", static_cast<int>(GameCount(tally.counts)), static_cast<int>(runs));
    if (!tally.waiting.empty())
        std::printf("  %zu games without their pair: the trinomial model\n", tally.waiting.size());
    const Model model = ChooseModel(tally, true);
    std::printf("  %s\n", ResultsText(tally, model, SprtSettings{}).c_str());
    if (options.sprt.enabled) std::printf("  %s\n", SprtLine(tally, model, options.sprt, SprtCrossing{}).c_str());
    return 0;
}

// Does all checks and opens all output files before the first game, so a bad setting or path ends
// the program before any engine plays. Returns the exit status of the process.
int Run(int argc, char** argv) {
    Options options;
    // A status of 0 or more means the program is done, after --help or an error; a negative one
    // means go on.
    if (const int status = ParseOptions(argc, argv, options); status >= 0) return status;
    if (!options.mergeFiles.empty()) return Merge(options);

    // The clock gives a seed only when none was asked for. It is printed below when something
    // random depends on it, so the same openings can be drawn again.
    const uint64_t seed = options.seedGiven
                              ? options.seed
                              : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::vector<tools::Position> openings;
    if (const int status = LoadOpenings(options, seed, openings); status != 0) return status;

    MatchSettings settings;
    for (int32_t e = 0; e < 2; ++e) {
        // An engine not named on the command line falls back to the default, so with no --engine
        // at all the default engine plays itself.
        settings.commands[e] = e < static_cast<int32_t>(options.engines.size()) ? options.engines[e] : DefaultEngine();
        settings.turnMs[e] = options.turnMs[e];
        settings.matchMs[e] = options.matchMs[e];
        settings.info[e] = options.info[e];
    }
    settings.marginMs = options.marginMs;
    settings.startMs = options.startMs;

    // A directory that already exists is fine. mkdir makes just the last part of the path, so a
    // missing parent is an error.
    if (!options.psqDir.empty() && mkdir(options.psqDir.c_str(), 0777) != 0 && errno != EEXIST)
        return FileError("cannot make the directory '" + options.psqDir + "': " + std::strerror(errno));
    std::FILE* out = nullptr;
    std::FILE* log = nullptr;
    // Results are appended, which lets several runs gather in one file, while the log below is
    // opened with "w" and starts empty.
    if (!options.outPath.empty() && (out = std::fopen(options.outPath.c_str(), "a")) == nullptr)
        return FileError("cannot append to '" + options.outPath + "': " + std::strerror(errno));
    if (!options.logPath.empty() && (log = std::fopen(options.logPath.c_str(), "w")) == nullptr)
        return FileError("cannot write '" + options.logPath + "': " + std::strerror(errno));
    if (log != nullptr)
        std::fprintf(log, "# korvessa-match log: margin_ms=%d; an answer is late after budget_ms + margin_ms\n",
                     static_cast<int>(settings.marginMs));

    std::vector<GameSetup> games;
    bool renju = false;  // whether any game is played under renju: the summary counts fouls
    for (int32_t g = 0; g < options.games; ++g) {
        // Games are numbered from 1, and the engine that moves first alternates: index 4 is game 5
        // with engine1 first, index 5 is game 6 with engine2 first.
        GameSetup setup{g + 1, options.size, options.rule, {}, g % 2};
        if (!openings.empty()) {
            // Halving the index gives both games of a pair the same opening, and the remainder
            // starts the list over when it runs out. With 3 openings, indices 4 and 5 use opening
            // 2, and 6 and 7 use opening 0 again.
            const tools::Position& opening = openings[static_cast<size_t>(g / 2) % openings.size()];
            // The opening's own size and rule replace those of the command line, so one match can
            // mix boards and rules.
            setup.size = opening.size;
            setup.rule = tools::RuleOf(opening);
            setup.opening = opening.moves;
        }
        // This must follow the opening, because the default limit depends on the rule this game is
        // really played under.
        setup.maxMoves = MoveLimit(options, setup.rule);
        renju = renju || setup.rule == Rule::RENJU;
        games.push_back(std::move(setup));
    }
    // Every opening as a colour-swapped pair (an even number of games): the statistics
    // run over finished pairs.
    const Model model = options.games % 2 == 0 ? PENTANOMIAL : TRINOMIAL;

    InstallStopHandlers();
    for (int32_t e = 0; e < 2; ++e) std::printf("%s: %s\n", EngineName(e).c_str(), settings.commands[e].c_str());
    if (options.randomStones > 0 || options.randomOrder) std::printf("seed: %llu\n", static_cast<unsigned long long>(seed));
    std::printf("\n");
    // Redirected output is buffered in blocks, so without the flush the header could stay unseen
    // until the first game ends.
    std::fflush(stdout);

    const std::string run = RunName();
    const auto started = std::chrono::steady_clock::now();
    EngineTotals totals[2];
    ResultTally tally;
    int32_t played = 0;
    std::string launchError;
    SprtCrossing crossed;
    // The callback runs on this thread, one game at a time, so it changes the totals, the tally
    // and the files without a lock of its own.
    PlayGames(settings, games, options.concurrency, log, [&](const GameSetup& setup, const GameOutcome& outcome) {
        if (!outcome.launchError.empty()) {
            // Several slots may fail to start their engines; the first message is the one
            // reported.
            if (launchError.empty()) launchError = outcome.launchError;
            return POOL_ABORT;
        }
        // Games that were still running when a launch failed end up here. They are not printed,
        // written or counted.
        if (!launchError.empty()) return POOL_ABORT;
        PrintGame(setup, outcome);
        if (out != nullptr) {
            std::fprintf(out, "%s %s\n", tools::FormatPosition(setup.size, setup.rule, outcome.moves).c_str(),
                         FormatResultTail(run, setup.number, setup.firstEngine, outcome.winner, setup.opening.size(),
                                          outcome.reason, outcome.moves.size())
                             .c_str());
            // Flushed after each game so that an interrupted match keeps the lines of the games
            // already finished.
            std::fflush(out);
        }
        if (!options.psqDir.empty() && !WritePsq(options, settings, setup, outcome))
            std::fprintf(stderr, "korvessa-match: cannot write the record of game %d in '%s'\n",
                         static_cast<int>(setup.number), options.psqDir.c_str());
        AddToTotals(outcome, totals);
        // A live match is a single run, so the run name can stay empty; Merge needs a real one to
        // tell runs apart.
        AddResult(tally, "", setup.number, outcome.winner);
        ++played;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The time left assumes that the coming games take as long as the past ones: 10 of 40
        // games in 60 s give 60 / 10 * 30 = 180 s. The count was raised just above, so it is at
        // least 1 here.
        std::printf("Progress: %d/%d games, %s, elapsed %s, left ~%s\n\n", static_cast<int>(played),
                    static_cast<int>(options.games), ResultsText(tally, model, options.sprt).c_str(),
                    Duration(seconds).c_str(), Duration(seconds / played * (options.games - played)).c_str());
        std::fflush(stdout);
        // Once a crossing is stored the test is not evaluated again, so later games cannot replace
        // the decision.
        if (options.sprt.enabled && crossed.decision == SPRT_CONTINUE) {
            const SprtState state = Sprt(EstimateStrength(tally.counts, model), options.sprt);
            if (state.decision == SPRT_H0 || state.decision == SPRT_H1) crossed = {state.decision, state.llr, played};
        }
        if (crossed.decision != SPRT_CONTINUE) return POOL_FINISH_PAIRS;
        return POOL_CONTINUE;
    });
    // Without its engines the match has no result worth a summary, so the message and the exit
    // status are all that is given.
    if (!launchError.empty()) {
        std::fprintf(stderr, "korvessa-match: %s\n", launchError.c_str());
        return EXIT_LAUNCH;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintSummary(played, options, settings, totals, tally, model, crossed, seconds, renju);
    if (out != nullptr) std::fclose(out);
    if (log != nullptr) std::fclose(log);
    return 0;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    return match::Run(argc, argv);
}
