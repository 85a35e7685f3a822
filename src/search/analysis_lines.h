#pragma once
// The analysis lines that graphical managers draw from while a search deepens:
// Yixin-Board moves its best-move marker on "MESSAGE REALTIME BEST x,y" and tags the
// first point of a principal variation from the "INFO PV" block. Every INFO line
// carries a value, since Yixin-Board reads one after every key. Coordinates are the
// manager's, as the move lines print them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace search {

struct BoardCell {
    int32_t x;
    int32_t y;
};

// One principal variation at one depth.
struct AnalysisFrame {
    int32_t pvIndex;                // 0-based
    int32_t pvCount;                // principal variations shown at this depth
    int32_t depth;                  // look-ahead in plies
    int32_t evaluation;             // as the statistics line reports it
    std::span<const BoardCell> line;  // the best move first; not empty
    double winRateScale = 1;        // the brain's scale of the win-rate curve (WinRate)
    // A proven result: n > 0 wins, n < 0 loses, |n| plies from this position to the
    // five, the five included; 0 when the result is not proven.
    int32_t mate = 0;
};

// "MESSAGE REALTIME BEST x,y" for the first move of the first variation, then the
// block INFO PV, NUMPV, DEPTH, BESTLINE, EVAL, WINRATE and "INFO PV DONE". A proven
// result reads "INFO EVAL +M<n>" (or -M<n>) with the win rate 1 (or 0), which
// Yixin-Board shows as W<n> (or L<n>); any other the evaluation and its win rate.
std::vector<std::string> AnalysisLines(const AnalysisFrame& frame);

// Writes AnalysisLines(frame), one line each, through platform::WriteLine.
void PrintAnalysis(const AnalysisFrame& frame);

// Writes "MESSAGE REALTIME BEST x,y" alone, for a move chosen without a search.
void PrintRealtimeBest(BoardCell cell);

// How root selection reports its analysis: the board cell of window cell (0, 0), and
// the scale of the brain's win-rate curve.
struct AnalysisOutput {
    int32_t windowLeft;
    int32_t windowTop;
    double winRateScale;
};

}  // namespace search
