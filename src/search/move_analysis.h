#pragma once
// The analysis block of a move chosen before or beside the deepening, which has no
// iteration of its own to report it: a win by fours, a forced defence, a move against
// which the opponent's win stands.
#include <cstdint>

#include "board/search_board.h"
#include "search/analysis_lines.h"

namespace search {

// Prints one block for the window move `code` of the side to move. When the move
// begins a win by fours (threat::VcfLine), the line is that win and the result +M with
// its length; when the opponent wins by fours after it, the line is the move and that
// win, and the result -M with the length of both. Otherwise the line is the move alone:
// the result is scoreMate when the caller's score proves one (its plies, as in
// AnalysisFrame::mate), else the static evaluation after the move, as a search of one
// ply would score it. The board is unchanged on return.
void PrintChosenMove(board::SearchBoard& board, int32_t code, const AnalysisOutput& output, int32_t scoreMate = 0);

}  // namespace search
