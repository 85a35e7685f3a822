#pragma once
// korvessa-tune positions RECORDS... --out SET [--held-out-share S] [--seed N]
//
// Reads korvessa-match --out record files (game_record.h), builds the training set
// (position_set.h) and writes it to SET (training_set.h), with the command and the counts as
// comment lines. Prints what it read and kept. The held-out share is 0.1 and the seed 1
// unless given; the same records, share and seed give the same set.
#include <cstdio>
#include <string>
#include <vector>

namespace tune {

constexpr int EXIT_FILE = 1;
constexpr int EXIT_USAGE = 2;

extern const char* const POSITIONS_USAGE;

// args are the words after "positions". Returns the exit status.
int RunPositions(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tune
