// korvessa-bench: a deterministic fixed-depth search over a list of positions. Its total
// node count on the built-in suite is the search's signature.
//
//   korvessa-bench [--depth D] [--iterations K] [FILE]
//   korvessa-bench --brain plus [--nodes N] [FILE]
//   korvessa-bench --brain plus --turn-ms T [FILE]   (depth and speed on the clock)
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "bench_run.h"
#include "plus_bench_run.h"
#include "common/position_file.h"

// Declared outside the unnamed namespace so that it refers to the program-wide definition; inside,
// it would name a separate, internal variable.
extern const char* const BUILTIN_SUITE;

namespace {

// Returns the exit code 2, so that main can refuse a command line with a single return statement.
// A malformed position list exits with 1 instead.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "korvessa-bench: %s\nusage: korvessa-bench [--depth D] [--iterations K] [FILE]\n"
                 "       korvessa-bench --brain plus [--nodes N | --turn-ms T] [FILE]\n",
                 problem.c_str());
    return 2;
}

// The whole text must be a number that fits: "12x" stops before its end, and an overflow sets ec.
// A minus sign is accepted, so the callers check the range themselves.
bool ParseCount(std::string_view text, int32_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    int32_t depth = bench::DEFAULT_DEPTH;
    // -1 stands for "not given". The default depends on the depth, which may come later on the
    // command line, so it is filled in after the loop.
    int32_t iterations = -1;
    std::string path;
    bool plusBrain = false;
    int64_t plusNodes = bench::PLUS_DEFAULT_NODES;
    int32_t plusTurnMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--brain") {
            if (i + 1 >= argc) return Usage("--brain needs a value");
            const std::string_view brain = argv[++i];
            if (brain != "plus" && brain != "korvessa")
                return Usage("--brain must be korvessa or plus, got '" + std::string(brain) + "'");
            plusBrain = brain == "plus";
        } else if (arg == "--nodes") {
            int32_t value = 0;
            // The bound is tested first, so argv[i + 1] is read only when it exists. The value is
            // parsed as 32 bits and widened afterwards, which caps the limit at 2147483647.
            if (i + 1 >= argc || !ParseCount(argv[i + 1], value) || value <= 0)
                return Usage("--nodes needs a number above 0");
            ++i;
            plusNodes = value;
        } else if (arg == "--turn-ms") {
            if (i + 1 >= argc || !ParseCount(argv[i + 1], plusTurnMs) || plusTurnMs <= 0)
                return Usage("--turn-ms needs a number above 0");
            ++i;
        } else if (arg == "--depth" || arg == "--iterations") {
            if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
            int32_t value = 0;
            // The increment in the condition is complete before the message is built, so argv[i]
            // there is the rejected value and not the option.
            if (!ParseCount(argv[++i], value)) return Usage(std::string(arg) + " needs a number, got '" + argv[i] + "'");
            (arg == "--depth" ? depth : iterations) = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to count as an option and is taken as a path below.
            return Usage("unknown option '" + std::string(arg) + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return Usage("only one position file may be given");
        }
    }
    if (depth < 0 || depth > 6) return Usage("--depth must be 0..6, got " + std::to_string(depth));
    // With the cap at 4, a depth of 6 gives 4 iterations and a depth of 3 gives 3. An explicit
    // --iterations may go beyond the cap, up to the depth.
    if (iterations < 0) iterations = depth < bench::ITERATION_CAP ? depth : bench::ITERATION_CAP;
    if (iterations > depth)
        return Usage("--iterations must be 0.." + std::to_string(depth) + ", got " + std::to_string(iterations));

    std::string text = BUILTIN_SUITE;
    if (!path.empty()) {
        // Binary mode leaves line ends as they are; ParsePositions strips a trailing '\r' itself.
        std::ifstream file(path, std::ios::binary);
        if (!file) return Usage("cannot read '" + path + "'");
        std::ostringstream contents;
        contents << file.rdbuf();
        text = contents.str();
    }
    const tools::PositionFile parsed = tools::ParsePositions(text);
    // One malformed line stops the run before any position is searched, so no total is printed for
    // part of a list.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "korvessa-bench: %s: %s\n", path.empty() ? "built-in suite" : path.c_str(),
                     parsed.error.c_str());
        return 1;
    }

    bench::Totals totals{};
    for (size_t i = 0; i < parsed.positions.size(); ++i) {
        // A turn time takes precedence over the node limit, and both are ignored unless the plus
        // brain was chosen.
        const bench::PositionResult result =
            !plusBrain        ? bench::RunPosition(parsed.positions[i], depth, iterations)
            : plusTurnMs > 0 ? bench::RunPlusPositionTimed(parsed.positions[i], plusTurnMs)
                             : bench::RunPlusPosition(parsed.positions[i], plusNodes);
        std::printf("%s\n", bench::FormatResult(static_cast<int32_t>(i + 1), result).c_str());
        // Flushed for each position, so that progress shows during a long run even when the output
        // goes to a pipe or a file.
        std::fflush(stdout);
        totals.positions += 1;
        totals.nodes += result.nodes;
        totals.ms += result.ms;
    }
    std::printf("%s\n", bench::FormatTotals(totals).c_str());
    return 0;
}
