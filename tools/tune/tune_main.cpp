// korvessa-tune: fits Korvessa Plus's tables to the results of its own games. The first
// step reads korvessa-match records into a training set, the second fits the tables to it:
//
//   korvessa-tune positions RECORDS... --out SET [--held-out-share S] [--seed N]
//   korvessa-tune fit SET --out TABLES [options]
//
// (positions_command.h and fit_command.h; the set's format is in training_set.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tune/fit_command.h"
#include "tune/positions_command.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    if (command == "positions") return tune::RunPositions(args, stdout, stderr);
    if (command == "fit") return tune::RunFit(args, stdout, stderr);
    if (command == "--help" || command == "help") {
        std::fputs(tune::POSITIONS_USAGE, stdout);
        std::fputs(tune::FIT_USAGE, stdout);
        return 0;
    }
    const std::string error = command.empty() ? "no command" : "unknown command '" + command + "'";
    std::fprintf(stderr, "korvessa-tune: %s\n%s%s", error.c_str(), tune::POSITIONS_USAGE, tune::FIT_USAGE);
    return tune::EXIT_USAGE;
}
