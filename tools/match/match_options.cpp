/*
 * Turns the command line into an Options value, checking each value as it is read. ParseOptions
 * walks the arguments once, stores plain values directly and holds back those whose meaning
 * depends on other options until the walk is over. The first mistake ends it through UsageError,
 * whose return value is passed up as the exit status. MoveLimit and FileError serve the code that
 * later uses the options.
 */
#include "match/match_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "match/game.h"
#include "match/openings.h"
#include "match/referee.h"

namespace match {
namespace {

// Printed after each usage error and also at the top of the --help output, so it stays short; the
// details belong in the longer text below.
constexpr const char* USAGE =
    "usage: korvessa-match [--engine CMD] [--engine CMD] [--games G] [--concurrency N] [--size S]\n"
    "                      [--rule free|exact|renju] [--max-moves N] [--turn-ms T] [--turn-ms1 T] [--turn-ms2 T] [--match-ms M]\n"
    "                      [--match-ms1 M] [--match-ms2 M] [--margin-ms X] [--start-ms X]\n"
    "                      [--info1 \"KEY VALUE\"] [--info2 \"KEY VALUE\"] [--openings FILE|random:K]\n"
    "                      [--openings-order sequential|random] [--seed S] [--sprt elo0=E0 elo1=E1 ...]\n"
    "                      [--out FILE] [--log FILE] [--psq DIR]\n"
    "       korvessa-match --merge FILE... [--sprt elo0=E0 elo1=E1 [alpha=A beta=B]]\n";

// The ranges and defaults in this text are written out by hand. They do not follow the constants
// used in ParseOptions, so a changed limit or default has to be changed here as well.
constexpr const char* HELP =
    "Plays games between two engines that speak the Gomoku manager protocol on standard\n"
    "input and output, referees every answer, and reports the results with their Elo.\n"
    "\n"
    "  --engine CMD      an engine's command line, run through /bin/sh -c; the first one is\n"
    "                    engine1, the second engine2. Default for each: the pbrain-korvessa\n"
    "                    in the directory of this program.\n"
    "  --games G         games to play, 1..1000000 (default 1, or 20000 with --sprt, which\n"
    "                    then is only a cap: the test stops the match when it decides).\n"
    "                    They come in pairs: games 2k-1 and 2k start from the same opening,\n"
    "                    engine1 moving first in the odd-numbered game, engine2 in the even.\n"
    "  --concurrency N   games at once, 1..256 (default 1). Each game slot has its own two\n"
    "                    engine processes, which it reuses from game to game with START, as\n"
    "                    managers do; an engine that lost by a fault of its own (time, crash,\n"
    "                    illegal move, garbage) is stopped and a fresh process started for the\n"
    "                    slot's next game. No process serves two games at once.\n"
    "  --size S          board size, 5..20 (default 15).\n"
    "  --rule free|exact|renju\n"
    "                    five or more in a row wins (free, the default), or only exactly\n"
    "                    five, or renju: black (the first player) wins only with exactly five\n"
    "                    and loses at once on a forbidden point (an overline, two fours or\n"
    "                    two threes, unless the move makes exactly five), reason \"foul\";\n"
    "                    white wins with five or more. The engines get INFO rule 0, 1 or 4.\n"
    "  --max-moves N     a draw (reason \"move limit\") once the board holds N stones, the\n"
    "                    opening's included, 0..400; 0 for none. Default: 200 under renju, as\n"
    "                    in Gomocup's renju league, none otherwise (a full board is a draw).\n"
    "  --turn-ms T       budget of one move, 1..3600000 ms (default 200), sent as timeout_turn;\n"
    "                    --turn-ms1 / --turn-ms2 set it for one engine.\n"
    "  --match-ms M      budget of each engine over one game, 1..2147483647 ms, sent as\n"
    "                    timeout_match, with the engine's time_left before each request; an\n"
    "                    answer is then due within the smaller of T and the time left.\n"
    "                    Without it the engines are told timeout_match 99999999 and no\n"
    "                    time_left. --match-ms1 / --match-ms2 set it for one engine.\n"
    "  --margin-ms X     slack for process scheduling: an answer is late X ms after its\n"
    "                    budget, 0..600000 (default 1000). An answer's time runs from the\n"
    "                    moment the whole request was written to the engine.\n"
    "  --start-ms X      how long an engine may take to answer START, 1..3600000 ms\n"
    "                    (default 10000); start-up is not charged to any move.\n"
    "  --info1 \"KEY VALUE\", --info2 \"KEY VALUE\"\n"
    "                    an extra line \"INFO KEY VALUE\" for engine1 or engine2, sent after\n"
    "                    the usual INFO lines before every move request; repeatable.\n"
    "  --openings FILE   openings to start the games from, used in turn and cycling, each\n"
    "                    for one pair. The format is told from the content: either the\n"
    "                    bench's \"SIZE RULE x,y x,y ...\" (the line's size and rule replace\n"
    "                    --size and --rule), or Gomocup's \"x,y, x,y, ...\", offsets from the\n"
    "                    centre cell (size/2, size/2), stones alternating from the first\n"
    "                    mover. An offset opening that does not fit the board is skipped with\n"
    "                    a warning; a line that does not parse, or no opening that fits, is an\n"
    "                    error naming the line. '#' comments and blank lines are skipped.\n"
    "  --openings random:K\n"
    "                    one opening per pair, made from --seed: K = 2..6 stones on distinct\n"
    "                    cells of the central 7x7, no four or five on the board, all\n"
    "                    different.\n"
    "  --openings-order sequential|random\n"
    "                    the file's order (default), or shuffled by --seed.\n"
    "  --seed S          the seed of random openings and order, 0..2^64-1 (default: from the\n"
    "                    clock; the seed used is printed).\n"
    "  --sprt elo0=E0 elo1=E1 [alpha=A beta=B]\n"
    "                    a sequential test of H0 (Elo = E0) against H1 (Elo = E1) for\n"
    "                    engine1, alpha and beta 0.05 unless given: stops the match when the\n"
    "                    log-likelihood ratio leaves [log(B/(1-A)), log((1-B)/A)], after the\n"
    "                    pairs in flight, and says \"H1 accepted\", \"H0 accepted\" or\n"
    "                    \"inconclusive\".\n"
    "  --out FILE        append one line per game: the whole game as a position line, then\n"
    "                    \" # game N run=R first=engineK winner=engineK|none opening=K\n"
    "                    reason=WORD moves=N\" (R names the run, so that the pairs of several\n"
    "                    runs stay apart; the first K moves are the opening's).\n"
    "  --log FILE        write one line per move request:\n"
    "                      move game=N ply=P engine=K move=x,y|none elapsed_ms=E budget_ms=T\n"
    "                           result=ok|time|illegal-move|crash|garbage [text=LINE]\n"
    "                    (the answer was due at budget_ms plus the margin), and one per\n"
    "                    informational line: message game=N ply=P engine=K text=LINE.\n"
    "  --psq DIR         write each game to DIR/game-NNNN.psq (Piskvork's record format;\n"
    "                    files of an earlier run there are overwritten).\n"
    "  --merge FILE...   play nothing: read --out files of several runs with the same\n"
    "                    engines and settings and print their combined results (and the\n"
    "                    SPRT state with --sprt).\n"
    "\n"
    "Statistics are engine1's: the score s, the logistic Elo -400 log10(1/s - 1) with its\n"
    "95% interval and the likelihood of superiority; over finished pairs (pentanomial)\n"
    "when every opening is played as a colour-swapped pair, else over games\n"
    "(trinomial). A progress line follows every game.\n"
    "\n"
    "A game is lost on time (no answer in time), an illegal move (off the board or on a\n"
    "stone), a crash (the engine's output closed or it exited) or garbage (any line but a\n"
    "move, \"MESSAGE ...\" and \"DEBUG ...\" lines aside); under renju, black also loses by\n"
    "a foul, which is no fault: the engine keeps its process. Exit status: 0 when the\n"
    "match ran, whatever the results; 1 when an engine cannot be started; 2 on a usage\n"
    "error.\n";

// Returns the exit status instead of leaving the program, so that a caller can report and return
// in one statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "korvessa-match: %s\n%s", message.c_str(), USAGE);
    return EXIT_USAGE;
}

// Accepts a decimal number that fills the whole text and lies within low..high, both included.
// Callers should use value only when the result is true, because a number outside the range has
// already been written to it.
template <typename T>
bool ParseNumber(std::string_view text, T low, T high, T& value) {
    // from_chars skips no blanks and takes no plus sign, and it reports a number too large for the
    // type through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: for "12x" the parse
    // stops at the x and the result is false.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// "KEY VALUE": two words, printable, on one line.
bool IsInfoPair(std::string_view text) {
    // The first space divides key from value, and later spaces belong to the value. "rule 4"
    // passes, while "rule", " 4" and "rule " are refused because one side is missing.
    const auto space = text.find(' ');
    if (space == 0 || space == std::string_view::npos || space + 1 >= text.size()) return false;
    // The pair is sent as one protocol line, and a line break inside it would start a second one.
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative and being taken
    // for control characters.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

// The options that take exactly one value. A new one needs an entry here and its own branch in
// ParseOptions: with the entry alone it would fall into the final else there and be stored as the
// --psq directory.
constexpr std::string_view VALUE_OPTIONS[] = {
    "--engine",    "--games",    "--size",      "--rule",      "--max-moves",      "--turn-ms",          "--turn-ms1",
    "--turn-ms2",  "--match-ms", "--match-ms1", "--match-ms2", "--margin-ms",        "--start-ms",
    "--info1",     "--info2",    "--concurrency", "--openings", "--openings-order", "--seed",
    "--out",       "--log",      "--psq"};

}  // namespace

// The rule is a parameter and not read from the options because an openings file can set another
// rule for a single game.
int32_t MoveLimit(const Options& options, tools::Rule rule) {
    // A negative maxMoves means that the option was not given. An explicit 0 is kept as it is, so
    // --max-moves 0 lifts the limit under renju too.
    if (options.maxMoves >= 0) return options.maxMoves;
    return rule == tools::Rule::RENJU ? RENJU_MOVE_LIMIT : 0;
}

// Gives the same exit status as a usage error but leaves out the usage text, which would not help
// with a file that cannot be read or written.
int FileError(const std::string& message) {
    std::fprintf(stderr, "korvessa-match: %s\n", message.c_str());
    return EXIT_USAGE;
}

// Returns -1 when the program should go on, otherwise the exit status to end with: 0 after --help,
// EXIT_USAGE after an error. On an error the options may be partly filled and are not meant to be
// used.
int ParseOptions(int argc, char** argv, Options& options) {
    // Here -1 marks a value that was not given.
    int32_t turnMs[2] = {-1, -1};  // per-engine values win over the plain flag, in any order
    int64_t matchMs[2] = {-1, -1};
    bool merging = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Help is answered as soon as it is reached, so mistakes further along the command line
        // are not reported.
        if (name == "--help" || name == "-h") {
            std::printf("%s\n%s", USAGE, HELP);
            return 0;
        }
        if (name == "--merge" || name == "--sprt") {
            // A list of words up to the next option.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0)
                return UsageError(std::string(name) + " needs a value");
            // Two dashes end the list, so a word with a single leading dash still belongs to it.
            // The index stops on the last word taken, and the outer loop then steps to the next
            // option.
            for (; i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0; ++i) {
                if (name == "--merge") {
                    options.mergeFiles.emplace_back(argv[i + 1]);
                    continue;
                }
                std::string word;
                // The words may come as separate arguments or together in quotes: "elo0=0 elo1=5"
                // as one argument is split at the space into two settings. Runs of spaces yield
                // empty words, which are skipped.
                for (const char c : std::string_view(argv[i + 1]) ) {
                    if (c != ' ') {
                        word += c;
                        continue;
                    }
                    if (word.empty()) continue;
                    std::string error;
                    if (!ParseSprtWord(word, options.sprt, error)) return UsageError(error);
                    word.clear();
                }
                std::string error;
                // The last word has no space after it, so the loop above leaves it for this check.
                if (!word.empty() && !ParseSprtWord(word, options.sprt, error)) return UsageError(error);
            }
            merging = merging || name == "--merge";
            continue;
        }
        // The name is checked before its value is fetched, so a mistyped last option is called
        // unknown and not said to lack a value.
        if (std::find(std::begin(VALUE_OPTIONS), std::end(VALUE_OPTIONS), name) == std::end(VALUE_OPTIONS))
            return UsageError("unknown option '" + std::string(name) + "'");
        if (i + 1 >= argc) return UsageError(std::string(name) + " needs a value");
        // The value is taken as it stands, even if it begins with two dashes. The index moves past
        // it here, so the loop does not read it as an option.
        const std::string_view value = argv[++i];
        // Both bounds are passed again by each caller, so they have to match the ones given to
        // ParseNumber.
        const auto outOfRange = [&](int64_t low, int64_t high) {
            return UsageError(std::string(name) + " must be " + std::to_string(low) + ".." + std::to_string(high) +
                              ", got '" + std::string(value) + "'");
        };
        // The last character of the option name picks the engine: --turn-ms2 gives 1 and
        // --turn-ms1 gives 0. This is meant for names that end in 1 or 2.
        const auto engineIndex = [&] { return name.back() == '2' ? 1 : 0; };
        int32_t number = 0;
        int64_t wide = 0;
        if (name == "--engine") {
            // The order of the options decides which engine is which, so a third one would have no
            // place.
            if (options.engines.size() == 2) return UsageError("--engine given more than twice");
            options.engines.emplace_back(value);
        } else if (name == "--games") {
            if (!ParseNumber<int32_t>(value, 1, 1000000, number)) return outOfRange(1, 1000000);
            options.games = number;
            // Remembered apart from the number, because --sprt changes the default but must not
            // override a count the user chose.
            options.gamesGiven = true;
        } else if (name == "--concurrency") {
            if (!ParseNumber<int32_t>(value, 1, MAX_CONCURRENCY, number)) return outOfRange(1, MAX_CONCURRENCY);
            options.concurrency = number;
        } else if (name == "--size") {
            if (!ParseNumber<int32_t>(value, MIN_SIZE, MAX_SIZE, number)) return outOfRange(MIN_SIZE, MAX_SIZE);
            options.size = number;
        } else if (name == "--rule") {
            if (value != "free" && value != "exact" && value != "renju")
                return UsageError("--rule must be free, exact or renju");
            options.rule = value == "renju"   ? tools::Rule::RENJU
                           : value == "exact" ? tools::Rule::EXACT
                                              : tools::Rule::FREE;
        } else if (name == "--max-moves") {
            // The top of the range is the cell count of the largest board, since no game can hold
            // more stones than that.
            if (!ParseNumber<int32_t>(value, 0, MAX_SIZE * MAX_SIZE, number)) return outOfRange(0, MAX_SIZE * MAX_SIZE);
            options.maxMoves = number;
        } else if (name.rfind("--turn-ms", 0) == 0) {
            // The prefix test catches --turn-ms, --turn-ms1 and --turn-ms2; other names with this
            // beginning were already refused as unknown.
            if (!ParseNumber<int32_t>(value, 1, 3600000, number)) return outOfRange(1, 3600000);
            // The plain flag sets both engines at once, while a per-engine value waits in the
            // local array. So --turn-ms2 50 followed by --turn-ms 200 still ends as 200 and 50.
            if (name == "--turn-ms")
                options.turnMs[0] = options.turnMs[1] = number;
            else
                turnMs[engineIndex()] = number;
        } else if (name.rfind("--match-ms", 0) == 0) {
            // Parsed as 64 bits because the options hold match times in that width, though the
            // largest accepted value fits in 32.
            if (!ParseNumber<int64_t>(value, 1, 2147483647, wide)) return outOfRange(1, 2147483647);
            if (name == "--match-ms")
                options.matchMs[0] = options.matchMs[1] = wide;
            else
                matchMs[engineIndex()] = wide;
        } else if (name == "--margin-ms") {
            if (!ParseNumber<int32_t>(value, 0, 600000, number)) return outOfRange(0, 600000);
            options.marginMs = number;
        } else if (name == "--start-ms") {
            if (!ParseNumber<int32_t>(value, 1, 3600000, number)) return outOfRange(1, 3600000);
            options.startMs = number;
        } else if (name == "--info1" || name == "--info2") {
            // A bad pair is refused here, before any engine is started.
            if (!IsInfoPair(value)) return UsageError(std::string(name) + " takes \"KEY VALUE\", got '" +
                                                      std::string(value) + "'");
            options.info[engineIndex()].emplace_back(value);
        } else if (name == "--openings") {
            // Both sources are cleared first, so the last --openings wins and a file and random
            // stones are never set together.
            options.openingsPath.clear();
            options.randomStones = 0;
            if (value.rfind("random:", 0) == 0) {
                // Seven is the length of "random:", so only the text after the colon is parsed,
                // and "random:" alone fails as an empty number.
                if (!ParseNumber<int32_t>(value.substr(7), MIN_RANDOM_STONES, MAX_RANDOM_STONES, number))
                    return UsageError("--openings random:K takes K = 2..6, got '" + std::string(value) + "'");
                options.randomStones = number;
            } else {
                options.openingsPath = value;
            }
        } else if (name == "--openings-order") {
            if (value != "sequential" && value != "random")
                return UsageError("--openings-order must be sequential or random");
            options.randomOrder = value == "random";
        } else if (name == "--seed") {
            // The range covers the whole type, so only text that is no number, or a number too
            // large for 64 bits, is refused. The seed is written straight into the options.
            if (!ParseNumber<uint64_t>(value, 0, UINT64_MAX, options.seed))
                return UsageError("--seed must be a number 0..2^64-1, got '" + std::string(value) + "'");
            // Needed because 0 is a valid seed and so cannot stand for a missing one.
            options.seedGiven = true;
        } else if (name == "--out") {
            options.outPath = value;
        } else if (name == "--log") {
            options.logPath = value;
        } else {
            // The one name left at this point is --psq, since all others in the table have a
            // branch above.
            options.psqDir = value;
        }
    }
    for (int32_t e = 0; e < 2; ++e) {
        // Accepted times start at 1, so a value above 0 was really given. Applying it after the
        // loop lets it win over the plain flag whatever their order.
        if (turnMs[e] > 0) options.turnMs[e] = turnMs[e];
        if (matchMs[e] > 0) options.matchMs[e] = matchMs[e];
    }
    // Checked after the loop because the two bounds arrive as separate words. Written as a negated
    // comparison, it refuses equal bounds, which would leave nothing to tell apart, and also a
    // bound that is not a number.
    if (options.sprt.enabled && !(options.sprt.elo1 > options.sprt.elo0))
        return UsageError("--sprt needs elo0 and elo1 with elo1 > elo0");
    // This also waits for the end of the loop, since --games may come after --sprt.
    if (options.sprt.enabled && !options.gamesGiven) options.games = SPRT_DEFAULT_GAMES;
    if (merging && options.mergeFiles.empty()) return UsageError("--merge needs files");
    // Exit statuses are 0 or more, so -1 cannot be mistaken for one.
    return -1;
}

}  // namespace match
