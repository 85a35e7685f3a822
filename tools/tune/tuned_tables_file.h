#pragma once
// The fitted tables as the C++ source that Korvessa Plus compiles in: per rule, the win-rate
// scale and the integer tables, each entry an initializer of the form
//
//   {"free", 412.5,
//    {line values}, {cell values}, {threat values}, {line scores}, {cell scores}},
//
// after comment lines naming the data and the command that made them. ReadTunedTables reads
// the entries back (comments skipped), so a written file can be checked.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tune/eval_features.h"

namespace tune {

struct TunedRule {
    std::string rule;  // "free" or "exact"
    double scale = 0;
    std::array<int32_t, LINE_ENTRIES> lineValue{};
    std::array<int32_t, CELL_ENTRIES> cellValue{};
    std::array<int32_t, THREAT_ENTRIES> threatValue{};
    std::array<int32_t, LINE_ENTRIES> lineScore{};
    std::array<int32_t, CELL_ENTRIES> cellScore{};
    bool operator==(const TunedRule&) const = default;
};

// The fitted doubles rounded to the integers the board keeps.
TunedRule RoundTables(const std::string& rule, double scale, const Tables& tables);

// The file's text: the comment lines (each given without its "// "), then the entries.
std::string FormatTunedTables(const std::vector<std::string>& comments, const std::vector<TunedRule>& rules);

// Reads the entries of a file's text; the error ("entry N: what") or empty.
std::string ReadTunedTables(std::string_view text, std::vector<TunedRule>& rules);

}  // namespace tune
