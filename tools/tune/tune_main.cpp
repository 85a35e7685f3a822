// korvessa-tune: fits Korvessa Plus's tables to the results of its own games. The first
// step reads korvessa-match records into a training set:
//
//   korvessa-tune positions RECORDS... --out SET [--held-out-share S] [--seed N]
//
// (positions_command.h; the set's format is in training_set.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tune/positions_command.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    if (command == "positions") return tune::RunPositions(args, stdout, stderr);
    if (command == "--help" || command == "help") {
        std::fputs(tune::POSITIONS_USAGE, stdout);
        return 0;
    }
    const std::string error = command.empty() ? "no command" : "unknown command '" + command + "'";
    std::fprintf(stderr, "korvessa-tune: %s\n%s", error.c_str(), tune::POSITIONS_USAGE);
    return tune::EXIT_USAGE;
}
