#pragma once
// korvessa-tune fit SET --out TABLES [--epochs N] [--batch B] [--rate R] [--l2 L]
//                      [--patience P] [--scale S] [--temperature T] [--seed N]
//
// Fits the evaluation and the move order of each rule found in the training set (free,
// exact five) from Korvessa Plus's hand-set tables (fit.h), printing a progress line per
// epoch, and writes them to TABLES as the source Korvessa Plus compiles in
// (tuned_tables_file.h), with comment lines naming the set, the command and the losses. A
// rule with no positions keeps its hand-set tables.
#include <cstdio>
#include <string>
#include <vector>

namespace tune {

extern const char* const FIT_USAGE;

// args are the words after "fit". Returns the exit status.
int RunFit(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tune
