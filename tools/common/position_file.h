#pragma once
// The position format shared by the bench and the match runner: one position per
// line, "SIZE RULE MOVE MOVE ...", e.g. "15 free 7,7 8,8 7,8". SIZE is 5..20, RULE is
// "free" or "exact" (exact five), each MOVE is "x,y" on the board in playing order,
// the first mover's move first. Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct Position {
    int32_t size;
    bool exactFive;
    std::vector<int32_t> moves;  // global move codes x + 20*y
    int32_t lineNumber;          // 1-based line of the file
};

struct PositionFile {
    std::vector<Position> positions;
    std::string error;  // empty when every line parsed; else "line N: what is wrong"
};

// Parses a whole file's text; stops at the first malformed line.
PositionFile ParsePositions(std::string_view text);

// Writes a position back in the same format.
std::string FormatPosition(int32_t size, bool exactFive, const std::vector<int32_t>& moves);

}  // namespace tools
