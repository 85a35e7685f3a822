// korvessa-match: plays a series of games between two protocol engines, referees
// every answer, and reports the games, the faults and the answer times.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "common/position_file.h"
#include "match/engine_process.h"
#include "match/game.h"
#include "match/referee.h"

namespace match {
namespace {

constexpr int32_t EXIT_LAUNCH = 1;
constexpr int32_t EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: korvessa-match [--engine CMD] [--engine CMD] [--games G] [--size S] [--rule free|exact]\n"
    "                      [--turn-ms T] [--match-ms M] [--margin-ms X] [--openings FILE] [--out FILE]\n"
    "                      [--log FILE]\n";

constexpr const char* HELP =
    "Plays games between two engines that speak the Gomoku manager protocol on standard\n"
    "input and output, and referees every answer.\n"
    "\n"
    "  --engine CMD      an engine's command line, run through /bin/sh -c; the first one is\n"
    "                    engine1, the second engine2. Default for each: the pbrain-korvessa\n"
    "                    in the directory of this program.\n"
    "  --games G         games to play, 1..1000000 (default 1). engine1 moves first in the\n"
    "                    odd-numbered games, engine2 in the even-numbered ones.\n"
    "  --size S          board size, 5..20 (default 15).\n"
    "  --rule free|exact five or more in a row wins (free, the default), or only exactly five.\n"
    "  --turn-ms T       budget of one move, 1..3600000 ms (default 200), sent as timeout_turn.\n"
    "  --match-ms M      budget of each engine over one game, 1..2147483647 ms, sent as\n"
    "                    timeout_match, with the engine's time_left before each request; an\n"
    "                    answer is then due within the smaller of T and the time left.\n"
    "                    Without it the engines are told timeout_match 99999999 and no\n"
    "                    time_left.\n"
    "  --margin-ms X     slack for process scheduling: an answer is late X ms after its\n"
    "                    budget, 0..600000 (default 1000).\n"
    "  --openings FILE   positions \"SIZE RULE x,y x,y ...\" to start the games from, one a line\n"
    "                    ('#' comments and blank lines skipped); used in order and cycling,\n"
    "                    each twice with the colours swapped. An opening's size and rule\n"
    "                    replace --size and --rule for its games.\n"
    "  --out FILE        append one line per game: the whole game as a position line, then\n"
    "                    \" # game N first=engineK winner=engineK|none reason=WORD moves=N\".\n"
    "  --log FILE        write one line per move request:\n"
    "                      move game=N ply=P engine=K move=x,y|none elapsed_ms=E budget_ms=T\n"
    "                           result=ok|time|illegal-move|crash|garbage [text=LINE]\n"
    "                    (the answer was due at budget_ms plus the margin), and one per\n"
    "                    informational line: message game=N ply=P engine=K text=LINE.\n"
    "\n"
    "A game is lost on time (no answer in time), an illegal move (off the board or on a\n"
    "stone), a crash (the engine's output closed or it exited) or garbage (any line but a\n"
    "move, \"MESSAGE ...\" and \"DEBUG ...\" lines aside). Exit status: 0 when the match ran,\n"
    "whatever the results; 1 when an engine cannot be started; 2 on a usage error.\n";

struct Options {
    std::vector<std::string> engines;
    int32_t games = 1;
    int32_t size = 15;
    bool exactFive = false;
    int32_t turnMs = 200;
    int64_t matchMs = 0;
    int32_t marginMs = 1000;
    std::string openingsPath;
    std::string outPath;
    std::string logPath;
};

struct EngineTotals {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int32_t faults[FAULT_KINDS] = {};
    int32_t moves = 0;
    double totalMs = 0;
    double maxMs = 0;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "korvessa-match: %s\n%s", message.c_str(), USAGE);
    return EXIT_USAGE;
}

// A file named on the command line that cannot be used: a usage error, without the usage.
int FileError(const std::string& message) {
    std::fprintf(stderr, "korvessa-match: %s\n", message.c_str());
    return EXIT_USAGE;
}

bool ParseNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Single quotes keep a path with spaces or shell characters one word.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string DefaultEngine() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "pbrain-korvessa";
    std::string exe(path, static_cast<size_t>(n));
    return ShellQuote(exe.substr(0, exe.rfind('/') + 1) + "pbrain-korvessa");
}

// Returns 0 when the command line parsed, else the exit status after a message.
int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            std::printf("%s\n%s", USAGE, HELP);
            std::exit(0);
        }
        constexpr std::string_view KNOWN[] = {"--engine",   "--games",     "--size",     "--rule",
                                              "--turn-ms",  "--match-ms",  "--margin-ms", "--openings",
                                              "--out",      "--log"};
        if (std::find(std::begin(KNOWN), std::end(KNOWN), name) == std::end(KNOWN))
            return UsageError("unknown option '" + std::string(name) + "'");
        if (i + 1 >= argc) return UsageError(std::string(name) + " needs a value");
        const std::string_view value = argv[++i];
        int64_t number = 0;
        const auto numeric = [&](int64_t low, int64_t high) {
            return ParseNumber(value, low, high, number);
        };
        const auto outOfRange = [&](int64_t low, int64_t high) {
            return UsageError(std::string(name) + " must be " + std::to_string(low) + ".." + std::to_string(high) +
                              ", got '" + std::string(value) + "'");
        };
        if (name == "--engine") {
            if (options.engines.size() == 2) return UsageError("--engine given more than twice");
            options.engines.emplace_back(value);
        } else if (name == "--games") {
            if (!numeric(1, 1000000)) return outOfRange(1, 1000000);
            options.games = static_cast<int32_t>(number);
        } else if (name == "--size") {
            if (!numeric(MIN_SIZE, MAX_SIZE)) return outOfRange(MIN_SIZE, MAX_SIZE);
            options.size = static_cast<int32_t>(number);
        } else if (name == "--rule") {
            if (value != "free" && value != "exact") return UsageError("--rule must be free or exact");
            options.exactFive = value == "exact";
        } else if (name == "--turn-ms") {
            if (!numeric(1, 3600000)) return outOfRange(1, 3600000);
            options.turnMs = static_cast<int32_t>(number);
        } else if (name == "--match-ms") {
            if (!numeric(1, 2147483647)) return outOfRange(1, 2147483647);
            options.matchMs = number;
        } else if (name == "--margin-ms") {
            if (!numeric(0, 600000)) return outOfRange(0, 600000);
            options.marginMs = static_cast<int32_t>(number);
        } else if (name == "--openings") {
            options.openingsPath = value;
        } else if (name == "--out") {
            options.outPath = value;
        } else {
            options.logPath = value;
        }
    }
    return 0;
}

// Reads and checks the openings: each must leave the game undecided.
int LoadOpenings(const std::string& path, std::vector<tools::Position>& openings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileError("cannot read the openings file '" + path + "'");
    std::stringstream text;
    text << in.rdbuf();
    tools::PositionFile file = tools::ParsePositions(text.str());
    if (!file.error.empty()) return FileError(path + ": " + file.error);
    if (file.positions.empty()) return FileError(path + ": no position in the openings file");
    for (const tools::Position& position : file.positions) {
        RefereeBoard board;
        ResetBoard(board, position.size, position.exactFive);
        for (const int32_t code : position.moves) {
            if (PlayStone(board, code % CODE_STRIDE, code / CODE_STRIDE) == PLAY_FIVE)
                return FileError(path + ": line " + std::to_string(position.lineNumber) +
                                  ": the opening already has a winning five");
        }
    }
    openings = std::move(file.positions);
    return 0;
}

std::string EngineName(int32_t engine) {
    return "engine" + std::to_string(engine + 1);
}

void PrintGame(const GameSetup& setup, const GameOutcome& outcome) {
    const std::string result = outcome.winner < 0 ? "draw" : EngineName(outcome.winner) + " wins";
    std::printf("Game %d (X: %s, O: %s, %dx%d, %s): %s, reason: %s, %zu moves\n", static_cast<int>(setup.number),
                EngineName(setup.firstEngine).c_str(), EngineName(1 - setup.firstEngine).c_str(),
                static_cast<int>(setup.size), static_cast<int>(setup.size), setup.exactFive ? "exact five" : "free",
                result.c_str(), outcome.reason.c_str(), outcome.moves.size());
    if (!outcome.detail.empty()) std::printf("  %s\n", outcome.detail.c_str());
    std::printf("%s\n", FormatBoardText(outcome.board).c_str());
    std::fflush(stdout);
}

void AppendGameLine(std::FILE* out, const GameSetup& setup, const GameOutcome& outcome) {
    std::string reason = outcome.reason;
    std::replace(reason.begin(), reason.end(), ' ', '-');
    std::fprintf(out, "%s # game %d first=%s winner=%s reason=%s moves=%zu\n",
                 tools::FormatPosition(setup.size, setup.exactFive, outcome.moves).c_str(),
                 static_cast<int>(setup.number), EngineName(setup.firstEngine).c_str(),
                 outcome.winner < 0 ? "none" : EngineName(outcome.winner).c_str(), reason.c_str(),
                 outcome.moves.size());
    std::fflush(out);
}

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
        t.moves += g.moves;
        t.totalMs += g.totalMs;
        t.maxMs = std::max(t.maxMs, g.maxMs);
    }
}

void PrintSummary(int32_t games, const Options& options, const MatchSettings& settings, const EngineTotals totals[2]) {
    std::printf("Summary: %d games, ", static_cast<int>(games));
    if (options.openingsPath.empty())
        std::printf("%dx%d %s", static_cast<int>(options.size), static_cast<int>(options.size),
                    options.exactFive ? "exact five" : "free");
    else
        std::printf("openings %s", options.openingsPath.c_str());
    std::printf(", turn %d ms", static_cast<int>(settings.turnMs));
    if (settings.matchMs > 0) std::printf(", match %lld ms", static_cast<long long>(settings.matchMs));
    std::printf(", margin %d ms\n", static_cast<int>(settings.marginMs));
    for (int32_t e = 0; e < 2; ++e) {
        const EngineTotals& t = totals[e];
        std::printf("  %s: %d wins, %d losses, %d draws; time losses %d, illegal moves %d, crashes %d, "
                    "garbage %d; move time max %.1f ms, mean %.1f ms over %d moves  [%s]\n",
                    EngineName(e).c_str(), t.wins, t.losses, t.draws, t.faults[FAULT_TIME],
                    t.faults[FAULT_ILLEGAL_MOVE], t.faults[FAULT_CRASH], t.faults[FAULT_GARBAGE], t.maxMs,
                    t.moves > 0 ? t.totalMs / t.moves : 0.0, t.moves, settings.commands[e].c_str());
    }
}

int Run(int argc, char** argv) {
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != 0) return status;
    std::vector<tools::Position> openings;
    if (!options.openingsPath.empty())
        if (const int status = LoadOpenings(options.openingsPath, openings); status != 0) return status;

    MatchSettings settings;
    for (int32_t e = 0; e < 2; ++e)
        settings.commands[e] = e < static_cast<int32_t>(options.engines.size()) ? options.engines[e] : DefaultEngine();
    settings.turnMs = options.turnMs;
    settings.matchMs = options.matchMs;
    settings.marginMs = options.marginMs;

    std::FILE* out = nullptr;
    std::FILE* log = nullptr;
    if (!options.outPath.empty() && (out = std::fopen(options.outPath.c_str(), "a")) == nullptr)
        return FileError("cannot append to '" + options.outPath + "': " + std::strerror(errno));
    if (!options.logPath.empty() && (log = std::fopen(options.logPath.c_str(), "w")) == nullptr)
        return FileError("cannot write '" + options.logPath + "': " + std::strerror(errno));
    if (log != nullptr)
        std::fprintf(log, "# korvessa-match log: margin_ms=%d; an answer is late after budget_ms + margin_ms\n",
                     static_cast<int>(settings.marginMs));

    InstallStopHandlers();
    for (int32_t e = 0; e < 2; ++e) std::printf("%s: %s\n", EngineName(e).c_str(), settings.commands[e].c_str());
    std::printf("\n");

    EngineTotals totals[2];
    int32_t played = 0;
    for (int32_t g = 0; g < options.games; ++g) {
        GameSetup setup{g + 1, options.size, options.exactFive, {}, g % 2};
        if (!openings.empty()) {
            const tools::Position& opening = openings[static_cast<size_t>(g / 2) % openings.size()];
            setup.size = opening.size;
            setup.exactFive = opening.exactFive;
            setup.opening = opening.moves;
        }
        const GameOutcome outcome = PlayGame(settings, setup, log);
        if (log != nullptr) std::fflush(log);
        if (!outcome.launchError.empty()) {
            std::fprintf(stderr, "korvessa-match: %s\n", outcome.launchError.c_str());
            return EXIT_LAUNCH;
        }
        PrintGame(setup, outcome);
        if (out != nullptr) AppendGameLine(out, setup, outcome);
        AddToTotals(outcome, totals);
        ++played;
    }
    PrintSummary(played, options, settings, totals);
    if (out != nullptr) std::fclose(out);
    if (log != nullptr) std::fclose(log);
    return 0;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    return match::Run(argc, argv);
}
