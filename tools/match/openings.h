#pragma once
// The openings a match starts its games from, in either of two file formats, told
// apart by the first line that is not blank or a '#' comment:
//   positions  "SIZE RULE x,y x,y ..." per line, as the bench reads them: each line
//              carries its own board size and rule;
//   offsets    "x,y, x,y, ..." per line, as in Gomocup's and Piskvork's opening files:
//              offsets from the centre cell (size/2, size/2), stones alternating from
//              the first mover, on the match's board size and rule.
// Under renju an opening in which a black stone stands on a point that was forbidden
// when it was placed (in the opening's order) is an error too.
// An offset opening that does not fit the board is skipped with a warning naming its
// line; a line that does not parse, an opening with a stone twice or already won, and
// a file in which no opening fits are errors naming the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/position_file.h"

namespace match {

struct OpeningSet {
    std::vector<tools::Position> openings;
    std::vector<std::string> warnings;  // "line N: ..." for each opening skipped
    std::string error;                  // empty when the file is usable
    bool offsetFormat = false;
};

OpeningSet ParseOpenings(std::string_view text, int32_t size, tools::Rule rule);

// Distinct cells of the central 7x7 (or the whole of a smaller board).
constexpr int32_t RANDOM_AREA = 7;
constexpr int32_t MIN_RANDOM_STONES = 2;
constexpr int32_t MAX_RANDOM_STONES = 6;

// Up to count openings of the given number of stones (2..6) on distinct cells of the
// central 7x7, with no four or five of either colour, all different from each other;
// the same seed gives the same list. Fewer come back only when the area holds fewer.
std::vector<tools::Position> RandomOpenings(int32_t stones, int32_t count, int32_t size, tools::Rule rule,
                                            uint64_t seed);

// Whether either colour has four or more stones among five cells in a line with no
// stone of the other colour (a four, a five, or more).
bool HasFourOrFive(int32_t size, const std::vector<int32_t>& moves);

// The same order for the same seed on every platform.
void ShuffleOpenings(std::vector<tools::Position>& openings, uint64_t seed);

}  // namespace match
