#pragma once
// Game records in Piskvork's .psq format, which Piskvork opens to replay a game:
//   Piskvorky 15x15, 0:0, 0       the board size; zeros so that no computer player
//                                  starts when the file is opened (the last field
//                                  must be 0 or 1)
//   8,8,0                         one line per stone: x,y 1-based, then the answer
//   ...                           time in ms (0 for the opening's stones)
//   NAME1                         the engine that played the first stone
//   NAME2                         the other one
//   0
#include <cstdint>
#include <string>
#include <vector>

namespace match {

// moves are codes x + 20*y in playing order, moveMs their answer times.
std::string FormatPsq(int32_t size, const std::vector<int32_t>& moves, const std::vector<int32_t>& moveMs,
                      const std::string& firstName, const std::string& secondName);

// A short name for an engine's command line: the last path part of its first word,
// e.g. "pbrain-korvessa" for "'build/pbrain-korvessa' --x".
std::string EngineShortName(const std::string& command);

}  // namespace match
