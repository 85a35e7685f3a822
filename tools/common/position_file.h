#pragma once
// The position format shared by the bench and the match runner: one position per
// line, "SIZE RULE MOVE MOVE ...", e.g. "15 free 7,7 8,8 7,8". SIZE is 5..20, RULE is
// "free", "exact" (exact five) or "renju" (black, the first mover, wins only with
// exactly five and has forbidden points; white wins with five or more), each MOVE is
// "x,y" on the board in playing order, the first mover's move first. Blank lines and
// lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class Rule : int32_t { FREE, EXACT, RENJU };

struct Position {
    int32_t size;
    bool exactFive;              // "exact"; false under renju, whose fives differ by colour
    std::vector<int32_t> moves;  // global move codes x + 20*y
    int32_t lineNumber;          // 1-based line of the file
    bool renju = false;          // "renju"
};

Rule RuleOf(const Position& position);

// "free", "exact" or "renju".
const char* RuleWord(Rule rule);

struct PositionFile {
    std::vector<Position> positions;
    std::string error;  // empty when every line parsed; else "line N: what is wrong"
};

// Parses a whole file's text; stops at the first malformed line.
PositionFile ParsePositions(std::string_view text);

// Writes a position back in the same format.
std::string FormatPosition(int32_t size, Rule rule, const std::vector<int32_t>& moves);

}  // namespace tools
