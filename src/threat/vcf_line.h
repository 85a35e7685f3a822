#pragma once
// The whole line of a win by continuous fours, for the analysis lines that show it:
// the attacker's fours and the defender's forced replies, as FindVcf finds them move
// by move, up to the five.
#include <cstdint>
#include <vector>

#include "board/search_board.h"

namespace threat {

// Node polls one line may take: a few threat searches, each finding again what the
// previous one found.
constexpr int64_t VCF_LINE_POLL_LIMIT = 200000;

// The window move codes of a win by fours of the side to move: attacking move, forced
// reply, and so on, ending with the move that completes five (an odd count). Empty when
// FindVcf finds no win within the poll limit. The line is found under its own deadline
// and poll limit; the search clock is as it was on return, and so is the board.
std::vector<int32_t> VcfLine(board::SearchBoard& board);

// Whether a stone of side on the empty cell (x, y) completes five under boardRules.
bool CompletesFive(const board::SearchBoard& board, int32_t x, int32_t y, int32_t side);

}  // namespace threat
