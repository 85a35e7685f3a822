/*
 * Runs the step from match records to a training set file: parse the options, read all record
 * files into one reading, build the set, then write it with comment lines that tell how it was
 * made. The first problem in any record file ends the run before the output is opened, so an
 * existing set survives bad input. The same comment lines serve as the printed summary.
 */
#include "tune/positions_command.h"

#include <charconv>

#include "common/text_fields.h"
#include "tune/game_record.h"
#include "tune/position_set.h"
#include "tune/training_set.h"

namespace tune {

// The default share and seed stated here repeat the initialisers of SplitSettings and must change
// with them.
const char* const POSITIONS_USAGE =
    "usage: korvessa-tune positions RECORDS... --out SET [--held-out-share S] [--seed N]\n"
    "  RECORDS  korvessa-match --out files; only games that ended in a five or a full board\n"
    "           and whose lines give opening=K are read\n"
    "  --out    the training set to write\n"
    "  --held-out-share S   the share of games held out, 0..1 (default 0.1)\n"
    "  --seed N             the seed of the split (default 1)\n";

namespace {

struct PositionsOptions {
    std::vector<std::string> records;
    std::string outPath;
    SplitSettings split;
};

// from_chars takes no leading blanks or plus sign and ignores the locale, so "0.1" reads the same
// everywhere. Text left over, as in "0.1x", is refused, and a NaN fails the range test because
// both comparisons are false.
bool ParseShare(const std::string& text, double& share) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), share);
    return ec == std::errc() && end == text.data() + text.size() && share >= 0 && share <= 1;
}

// For an unsigned type from_chars accepts no minus sign, and a value beyond 64 bits gives a range
// error, so neither can wrap into some other seed.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The error, or empty.
std::string ParseArgs(const std::vector<std::string>& args, PositionsOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--out" && hasValue) {
            options.outPath = args[++i];
        } else if (arg == "--held-out-share" && hasValue) {
            // The value is consumed before the check, so args[i] in the message is the refused
            // value.
            if (!ParseShare(args[++i], options.split.heldOutShare))
                return "--held-out-share must be a number from 0 to 1, got '" + args[i] + "'";
        } else if (arg == "--seed" && hasValue) {
            if (!ParseSeed(args[++i], options.split.seed))
                return "--seed must be a non-negative integer, got '" + args[i] + "'";
        } else if (!arg.empty() && arg[0] != '-') {
            // Bare words may stand anywhere among the options, and the files are read in the order
            // given.
            options.records.push_back(arg);
        } else {
            return "unknown option or missing value: '" + arg + "'";
        }
    }
    // Checked after the loop because the files and --out may come in either order.
    if (options.records.empty()) return "no record files";
    if (options.outPath.empty()) return "no --out file";
    return {};
}

// The command must stay the first line, since RunPositions leaves out index 0 when it prints the
// summary. The positions line counts every visit, while the distinct line counts merged positions,
// so the visits that were kept can outnumber the distinct ones.
std::vector<std::string> Comments(const std::vector<std::string>& args, const RecordReading& reading,
                                  const SetCounts& counts, const TrainingSet& set) {
    std::string command = "korvessa-tune positions";
    for (const std::string& arg : args) command += " " + arg;
    std::vector<std::string> lines = {
        "made by: " + command,
        "games: " + std::to_string(counts.trainGames) + " train, " + std::to_string(counts.heldOutGames) +
            " held out",
        "positions after the openings: " + std::to_string(counts.positions) + ", left out: " +
            std::to_string(counts.withFivePoint) + " with a five-point, " + std::to_string(counts.facingFour) +
            " facing a four, " + std::to_string(counts.seenInTraining) + " held out but in the training part",
        "distinct positions: " + std::to_string(set.train.size()) + " train, " + std::to_string(set.heldOut.size()) +
            " held out"};
    std::string skipped = "lines skipped:";
    for (const auto& [reason, count] : reading.skipped) skipped += " " + reason + " " + std::to_string(count) + ";";
    // Each reason ends in a semicolon and the last one is cut off, giving for example "lines
    // skipped: no opening count 4; no reason 1". Reasons come in the map's alphabetical order.
    if (!reading.skipped.empty()) lines.push_back(skipped.substr(0, skipped.size() - 1));
    return lines;
}

}  // namespace

int RunPositions(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    PositionsOptions options;
    if (const std::string error = ParseArgs(args, options); !error.empty()) {
        std::fprintf(err, "korvessa-tune positions: %s\n%s", error.c_str(), POSITIONS_USAGE);
        return EXIT_USAGE;
    }
    // One reading gathers all files, so equal positions merge across them. A file named twice has
    // its games counted twice.
    RecordReading reading;
    for (const std::string& path : options.records) {
        std::string text;
        if (!tools::ReadWholeFile(path, text)) {
            std::fprintf(err, "korvessa-tune positions: cannot read '%s'\n", path.c_str());
            return EXIT_FILE;
        }
        ReadRecords(text, path, reading);
        if (!reading.error.empty()) {
            std::fprintf(err, "korvessa-tune positions: %s\n", reading.error.c_str());
            return EXIT_FILE;
        }
    }
    SetCounts counts;
    const TrainingSet set = BuildTrainingSet(reading.games, options.split, counts);
    const std::vector<std::string> comments = Comments(args, reading, counts, set);

    // Opening for writing empties an existing file, which is why it waits until the whole set is
    // built.
    std::FILE* file = std::fopen(options.outPath.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(err, "korvessa-tune positions: cannot write '%s'\n", options.outPath.c_str());
        return EXIT_FILE;
    }
    const bool written = WriteTrainingSet(file, set, comments);
    // The close comes first in the test so that it runs even after a failed write. Its own result
    // matters too: buffered data may reach the disk only here, and a full disk can show up at this
    // point.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(err, "korvessa-tune positions: cannot write '%s'\n", options.outPath.c_str());
        return EXIT_FILE;
    }
    // Starts at 1 to leave out the command line, which the user has just typed.
    for (size_t i = 1; i < comments.size(); ++i) std::fprintf(out, "%s\n", comments[i].c_str());
    std::fprintf(out, "written: %s\n", options.outPath.c_str());
    return 0;
}

}  // namespace tune
