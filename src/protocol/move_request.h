#pragma once
// The move request: turns the game record into the engine's next move. It starts
// the request's clock, cuts a square window of the board around the stones, builds
// the search board of that window and hands it to root move selection.
#include <cstdint>

#include "board/search_board.h"
#include "protocol/session.h"

namespace protocol {

// A square of the board: board cell (x, y) is window cell (x - left, y - top).
struct Window {
    int32_t left;
    int32_t top;
    int32_t size;  // N, the width and height
};

// The fixed search parameters of every request.
constexpr int32_t SEARCH_MAX_DEPTH = 6;
constexpr int32_t SEARCH_ROOT_CANDIDATES = 20;
constexpr int32_t SEARCH_DECAY_NUM = 4;
constexpr int32_t SEARCH_DECAY_DEN = 5;

// The scale of Korvessa's win-rate curve (search::WinRate) in the analysis lines: its
// evaluation as reported. An even game reads about 0.5, an open three of the side to
// move (-2500: it becomes an open four) 0.002 and an open four of the side that moved
// (+42000) 1.000, with a double open three (+840) at 0.89 between.
constexpr double WIN_RATE_SCALE = 400;

// The deadline is min(turn, match / 20) - 100 ms after the start tick. The budget is
// clamped to this range before it is added to the tick, so that any negative budget
// is a deadline already passed and no budget wraps past the signed tick comparison.
constexpr int64_t MIN_DEADLINE_OFFSET_MS = -1000;
constexpr int64_t MAX_DEADLINE_OFFSET_MS = 0x7fffffff;

// The request's budget in milliseconds, computed in 64 bits so that no setting overflows.
int64_t RequestBudgetMs(const SessionSettings& settings);

// Sets searchClock's requestStartTick, deadlineTick and expectedMs from the tick now.
void StartRequestClock(const SessionSettings& settings);

// The bounding box of the recorded stones, widened by four cells on each side,
// clamped to the board and grown to a square. Precondition: every recorded move
// lies on a board of boardSize (1..20) cells. An empty record gives the whole board.
Window CutWindow(const GameRecord& record, int32_t boardSize);

// Builds the search board of the record's window, with no output and without
// touching the clock: cuts the window, sets board::boardRules (window size and
// rule), clears the window's corner of the board, the pattern cache and the
// candidate table, and writes the stones (+1 for the first player) and stoneCount.
Window PrepareSearchBoard(const GameRecord& record, int32_t boardSize, int32_t exactFive,
                          board::SearchBoard& board);

// Global move code of a window move code.
inline int32_t WindowToGlobal(const Window& window, int32_t windowCode) {
    return MoveCode(windowCode % window.size + window.left, windowCode / window.size + window.top);
}

// The answer on an empty record: cell (10, 10), or the centre of a board narrower
// than 11 cells, where (10, 10) does not exist.
int32_t EmptyRecordMove(int32_t boardSize);

// True while some cell of the board holds no recorded stone. Cells are counted once
// however often they were recorded.
bool BoardHasEmptyCell(const GameRecord& record, int32_t boardSize);

// What a manager may ask of one request beyond its time budget.
struct RequestLimits {
    int64_t pollLimit = 0;        // > 0: the search stops after this many node polls
    int32_t lastIteration = -1;   // < 0: deepen up to SEARCH_MAX_DEPTH
    bool analysis = false;        // print the analysis lines as the search deepens
};

// The last deepening iteration that INFO max_depth allows: the last one whose look-
// ahead, 2k + 1 plies for iteration k, is at most maxDepth; iteration 0 always runs.
// maxDepth <= 0 sets no limit (-1).
int32_t LastIterationForDepth(int32_t maxDepth);

// The poll limit of INFO max_node: the value itself from 1 to 2^31 - 1, otherwise none (0).
int64_t PollLimitForNodes(int64_t maxNodes);

// The engine's move for gameRecord and sessionSettings, as a global move code.
// Preconditions (checked by the command loop): a non-empty record lies on an
// accepted board that still has an empty cell. The poll counter restarts at 0 and
// the poll limit is the request's, on every request.
int32_t RequestMove(const RequestLimits& limits);
int32_t RequestMove();  // with no limits

}  // namespace protocol
