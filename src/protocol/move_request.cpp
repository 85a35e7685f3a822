/*
 * Turns the recorded game into one engine move. RequestMove starts the shared search clock,
 * answers an empty record with a fixed cell, and otherwise has the stones copied into a square
 * window, searched there and the result mapped back to a global code. The clock, the board rules,
 * the pattern cache and the candidate table are state shared with the search, so
 * PrepareSearchBoard has to run before SelectRootMove. The caller's limits reach the search
 * through the clock's poll limit and the last iteration.
 */
#include "protocol/move_request.h"

#include <algorithm>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "search/root.h"

namespace protocol {

constexpr int32_t WINDOW_MARGIN = 4;

int64_t RequestBudgetMs(const SessionSettings& settings) {
    const int64_t turn = settings.turnBudgetMs;
    const int64_t match = int64_t(settings.matchBudgetMs) / 20;  // truncates toward zero
    // The initial settings give min(300000, 30000000 / 20 = 1500000) - 100 = 299900 ms.
    return std::min(turn, match) - 100;
}

void StartRequestClock(const SessionSettings& settings) {
    const uint32_t start = platform::GetTickCount();
    const int64_t budget = RequestBudgetMs(settings);
    const int64_t offset = std::clamp(budget, MIN_DEADLINE_OFFSET_MS, MAX_DEADLINE_OFFSET_MS);
    search::searchClock.requestStartTick = start;
    // A negative offset wraps when cast to unsigned, and adding it modulo 2^32 puts the deadline
    // before the start: -100 lands 100 ticks earlier. expectedMs below keeps the unclamped budget.
    search::searchClock.deadlineTick = start + static_cast<uint32_t>(static_cast<int32_t>(offset));
    search::searchClock.expectedMs = budget;
}

namespace {

// One step of squaring along one axis. Odd steps grow toward the lower coordinate,
// even steps toward the higher, each falling back to the other side at an edge.
void WidenOneCell(int32_t& low, int32_t& high, int32_t step, int32_t boardSize) {
    // The axis being grown is shorter than the other, which fits the board, so when one side is at
    // its edge the other still has room.
    if (step % 2 == 1) {
        if (low > 0) --low;
        else ++high;
    } else {
        if (high < boardSize - 1) ++high;
        else --low;
    }
}

}  // namespace

Window CutWindow(const GameRecord& record, int32_t boardSize) {
    if (record.count == 0) return {0, 0, boardSize};

    int32_t minX = CodeX(record.moves[0]), maxX = minX;
    int32_t minY = CodeY(record.moves[0]), maxY = minY;
    for (int32_t i = 1; i < record.count; ++i) {
        const int32_t x = CodeX(record.moves[i]), y = CodeY(record.moves[i]);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }

    const int32_t edge = boardSize - 1;
    int32_t left = minX >= WINDOW_MARGIN ? minX - WINDOW_MARGIN : 0;
    int32_t top = minY >= WINDOW_MARGIN ? minY - WINDOW_MARGIN : 0;
    int32_t right = maxX <= edge - WINDOW_MARGIN ? maxX + WINDOW_MARGIN : edge;
    int32_t bottom = maxY <= edge - WINDOW_MARGIN ? maxY + WINDOW_MARGIN : edge;

    // Only the narrower axis ever grows: it stops as soon as it matches the other.
    for (int32_t step = 1; right - left != bottom - top; ++step) {
        // On a 20-cell board, stones over x 2..5 and y 8..10 widen to x 0..9 and y 4..14. Step 1
        // grows x, whose low side is already 0, so right becomes 10 and the window is {0, 4, 11}.
        if (right - left < bottom - top) WidenOneCell(left, right, step, boardSize);
        else WidenOneCell(top, bottom, step, boardSize);
    }
    return {left, top, right - left + 1};
}

Window PrepareSearchBoard(const GameRecord& record, int32_t boardSize, int32_t exactFive,
                          board::SearchBoard& board) {
    const Window window = CutWindow(record, boardSize);
    board::boardRules.windowSize = window.size;
    board::boardRules.exactFive = exactFive;

    // Only the window's corner is ever read; the clears size themselves by boardRules.
    for (int32_t x = 0; x < window.size; ++x)
        for (int32_t y = 0; y < window.size; ++y) board.cells[x][y] = 0;
    board::ClearPatternCache();
    board::ClearCandidateTable();

    // A cell recorded twice keeps its last colour; stoneCount stays the record's
    // length, whose parity names the side to move.
    for (int32_t i = 0; i < record.count; ++i) {
        const int32_t x = CodeX(record.moves[i]) - window.left;
        const int32_t y = CodeY(record.moves[i]) - window.top;
        board.cells[x][y] = (i % 2 == 0) ? 1 : -1;
    }
    board.stoneCount = record.count;
    return window;
}

int32_t EmptyRecordMove(int32_t boardSize) {
    if (boardSize > 0 && boardSize <= 10) return MoveCode(boardSize / 2, boardSize / 2);
    return MoveCode(10, 10);
}

bool BoardHasEmptyCell(const GameRecord& record, int32_t boardSize) {
    bool taken[MAX_MOVES] = {};
    int32_t distinct = 0;
    for (int32_t i = 0; i < record.count; ++i) {
        const int32_t code = record.moves[i];
        // The range test guards the index into taken, so it uses the largest board's 400 codes
        // whatever boardSize is.
        if (code < 0 || code >= MAX_MOVES || taken[code]) continue;
        taken[code] = true;
        ++distinct;
    }
    return distinct < boardSize * boardSize;
}

int32_t LastIterationForDepth(int32_t maxDepth) {
    if (maxDepth <= 0) return -1;
    // A maxDepth of 5 or 6 gives iteration 2, 1 or 2 gives iteration 0, and 13 or more is capped
    // at 6.
    return std::min((maxDepth - 1) / 2, SEARCH_MAX_DEPTH);
}

int64_t PollLimitForNodes(int64_t maxNodes) {
    return (maxNodes >= 1 && maxNodes <= 0x7fffffff) ? maxNodes : 0;
}

int32_t RequestMove(const RequestLimits& limits) {
    StartRequestClock(sessionSettings);
    search::searchClock.pollCount = 0;
    search::searchClock.pollLimit = limits.pollLimit;
    // Returning only after the clock is set leaves this request's start tick and limits in place
    // for an empty record too.
    if (gameRecord.count == 0) return EmptyRecordMove(sessionSettings.boardSize);

    board::SearchBoard board{};
    const Window window =
        PrepareSearchBoard(gameRecord, sessionSettings.boardSize, sessionSettings.exactFive, board);
    const search::AnalysisOutput analysis{window.left, window.top, WIN_RATE_SCALE};
    const int32_t move =
        search::SelectRootMove(board, SEARCH_MAX_DEPTH, SEARCH_ROOT_CANDIDATES, SEARCH_DECAY_NUM,
                               SEARCH_DECAY_DEN, limits.lastIteration, limits.analysis ? &analysis : nullptr);
    // The search numbers cells by the window's width, not by 20: with window {3, 5, 12}, move 14
    // is window cell (2, 1), board cell (5, 6) and global code 125.
    return WindowToGlobal(window, move);
}

int32_t RequestMove() { return RequestMove(RequestLimits{}); }

}  // namespace protocol
