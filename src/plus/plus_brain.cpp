/*
 * Turns a manager's move request into one move code plus the message and analysis lines that go
 * with it. ChooseMoveShowing starts the time manager, answers the simple positions itself, and
 * otherwise rebuilds the board from the move record and hands it to the search. No board is kept
 * between requests: what lasts is the search object and last_, the result of the latest request.
 * The forbidden-point answer rebuilds its board in the same way but runs no search.
 */
#include "plus/plus_brain.h"

#include <algorithm>

#include "platform/console.h"
#include "plus/board/hand_values.h"
#include "platform/tick.h"
#include "protocol/move_request.h"
#include "search/analysis_lines.h"

namespace plus {
namespace {

// The tick counter as a count that never wraps, for the time manager.
TimeManager::Clock TickClock() {
    // Held through a shared pointer, so copies of the returned clock advance one common total.
    struct State {
        uint32_t last = platform::GetTickCount();
        int64_t total = 0;
    };
    auto state = std::make_shared<State>();
    return [state] {
        const uint32_t now = platform::GetTickCount();
        // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 it gives 32.
        // Two calls must lie less than one full wrap apart, or that time is lost.
        state->total += int64_t(uint32_t(now - state->last));
        state->last = now;
        return state->total;
    };
}

}  // namespace

double WinRateScale(bool exactFive) { return board::HandValuesFor(exactFive).winRateScale; }

// MATE - 5 gives 5, and -(MATE - 6) gives -6.
int32_t MatePlies(int32_t score) {
    if (score >= WIN_MIN) return MATE - score;
    if (score <= -WIN_MIN) return -(MATE + score);
    return 0;
}

std::string PlusGreeting() { return std::string("MESSAGE Korvessa Plus ") + KORVESSA_PLUS_VERSION + " is ready."; }

std::string PlusAboutLine() {
    return std::string("name=\"Korvessa Plus\", version=\"") + KORVESSA_PLUS_VERSION +
           "\", author=\"Korvessa developers\", country=\"-\", www=\"-\", email=\"-\"";
}

TimeBudget BudgetFor(const protocol::SessionSettings& settings, const protocol::ManagerOptions& options,
                     int32_t movesPlayed) {
    TimeBudget budget{};
    budget.turnMs = settings.turnBudgetMs;
    int64_t match = NO_MATCH_LIMIT;
    // A time left sent by the manager wins over the match timeout, even when it is zero or
    // negative; the timeout counts only when positive.
    if (options.timeLeftSent) match = options.timeLeftMs;
    else if (options.timeoutMatchMs > 0) match = options.timeoutMatchMs;
    budget.matchLeftMs = match;
    budget.movesPlayed = movesPlayed;
    budget.boardCells = settings.boardSize * settings.boardSize;
    return budget;
}

board::PatternBoard BoardOfRecord(const protocol::GameRecord& record, int32_t boardSize, board::Rule rule) {
    // The record is laid out on a grid first, so that a cell recorded twice is played once, in its
    // final colour. Callers check boardSize against MAX_SIZE before coming here.
    board::Stone cells[board::MAX_SIZE][board::MAX_SIZE] = {};
    for (int32_t i = 0; i < record.count; ++i)
        cells[protocol::CodeX(record.moves[i])][protocol::CodeY(record.moves[i])] = (i % 2 == 0) ? board::BLACK : board::WHITE;
    board::PatternBoard b(boardSize, rule);
    for (int32_t y = 0; y < boardSize; ++y)
        for (int32_t x = 0; x < boardSize; ++x)
            if (cells[x][y] != board::EMPTY) b.PlayAs(board::CellAt(x, y), cells[x][y]);
    // Set from the record, not from the stones: two entries on the same cell leave one white
    // stone, and black is to move.
    b.SetSideToMove(record.count % 2 == 0 ? board::BLACK : board::WHITE);
    return b;
}

board::Rule RequestRule(const protocol::SessionSettings& settings, const protocol::ManagerOptions& options) {
    // Renju is tested first, so it overrides the exact-five setting.
    if (options.renju) return board::Rule::RENJU;
    return settings.exactFive != 0 ? board::Rule::EXACT_FIVE : board::Rule::FREE;
}

std::string ForbidAnswer(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                         const protocol::ManagerOptions& options) {
    std::string answer = "FORBID ";
    const int32_t size = settings.boardSize;
    // The size is checked before the board is built; when the test fails, the answer is just
    // "FORBID ."
    if (options.renju && size >= 5 && size <= board::MAX_SIZE) {
        board::PatternBoard b = BoardOfRecord(record, size, board::Rule::RENJU);
        // Pads to two digits, so that x = 7, y = 12 is written 0712 and the points need no
        // separator.
        const auto twoDigits = [](int32_t n) { return std::string{char('0' + n / 10), char('0' + n % 10)}; };
        for (int32_t x = 0; x < size; ++x)
            for (int32_t y = 0; y < size; ++y)
                if (b.IsForbidden(board::CellAt(x, y))) answer += twoDigits(x) + twoDigits(y);
    }
    return answer + ".";
}

PlusBrain::PlusBrain(protocol::StopSource* stop) : PlusBrain(TickClock(), stop) {}

PlusBrain::PlusBrain(TimeManager::Clock clock, protocol::StopSource* stop)
    : greeting_(PlusGreeting()), about_(PlusAboutLine()), search_(std::move(clock), stop) {}

// Drops the table's entries but leaves the search history, which only ClearMemory clears.
void PlusBrain::BoardSizeChanged(int32_t) { search_.Table().ForgetAll(); }
void PlusBrain::ClearMemory() {
    search_.Table().ForgetAll();
    search_.ClearHistory();
}

int32_t PlusBrain::ChooseMove(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                              const protocol::ManagerOptions& options) {
    return ChooseMoveShowing(record, settings, options, 1);
}

int32_t PlusBrain::ChooseMoveShowing(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                                     const protocol::ManagerOptions& options, int32_t variations) {
    const int32_t size = settings.boardSize;
    TimeManager& time = search_.Time();
    // Started before the early returns, so each request has its own plan and elapsed time.
    time.Start(BudgetFor(settings, options, record.count));
    // Reset here so that a move returned without a search does not leave the previous request's
    // result in LastResult.
    last_ = {SearchOutcome::SEARCH, -1, 0, 0, 0, 0, 0};
    // The first move of a game: the centre.
    if (record.count == 0) return protocol::MoveCode(size / 2, size / 2);

    // Must precede BoardOfRecord, whose grid holds at most MAX_SIZE cells a side.
    if (size < 5 || size > board::MAX_SIZE) return protocol::EmptyRecordMove(size);
    search_.Table().Resize(TableBytesForMemory(options.maxMemoryBytes));
    board::PatternBoard board = BoardOfRecord(record, size, RequestRule(settings, options));
    platform::WriteLine("MESSAGE Expected time=" + std::to_string(std::max<int64_t>(time.Plan().plannedMs, 0)) +
                        "ms");
    if (board.IsFull()) return protocol::EmptyRecordMove(size);
    // A lone stone: its diagonal neighbour toward the centre, which the evaluation, seeing
    // no lines yet, cannot tell from the cells far away.
    if (board.StoneCount() == 1) {
        // With a single stone on the board, the last move is that stone, whatever the record's
        // length.
        const int32_t stone = board.LastMove();
        const int32_t x = board::CellX(stone), y = board::CellY(stone), h = size / 2;
        // On a 15 board h is 7: a stone at (3, 10) is answered at (4, 9), and one at (7, 7) at (6,
        // 6). With at least 5 cells a side, the result stays on the board.
        return protocol::MoveCode(x + (x < h ? 1 : -1), y + (y < h ? 1 : -1));
    }

    SearchLimits limits;
    // Zero or less keeps the default limit.
    if (options.maxDepth > 0) limits.maxDepth = std::min(options.maxDepth, MAX_DEPTH);
    if (options.maxNodes > 0) limits.maxNodes = options.maxNodes;
    limits.variations = variations;
    // show_detail: the analysis block that graphical managers draw, after each finished
    // iteration.
    const bool detail = options.showDetail >= 1;
    // The side to move's rule under renju (black's is exact five).
    const double scale = WinRateScale(board::ExactFiveFor(board.GetRule(), board.SideToMove()));
    if (detail) {
        // The scale is captured by value; the one-cell span points at a local that lives until
        // PrintAnalysis returns.
        limits.onIteration = [scale](const IterationReport& r) {
            const search::BoardCell best{protocol::CodeX(r.move), protocol::CodeY(r.move)};
            search::PrintAnalysis(
                {r.pvIndex, r.pvCount, r.depth, r.score, std::span(&best, 1), scale,
                 MatePlies(r.score)});
        };
    }
    last_ = search_.Think(board, limits);
    // A move the deepening did not choose gets its own block: the move and its value.
    auto printChosen = [&] {
        // Reads last_ when called, so it must run after Think has stored its result.
        if (!detail) return;
        const search::BoardCell cell{protocol::CodeX(last_.move), protocol::CodeY(last_.move)};
        search::PrintAnalysis({0, 1, 1, last_.score, std::span(&cell, 1), scale,
                               MatePlies(last_.score)});
    };
    switch (last_.outcome) {
        case SearchOutcome::WIN:
            platform::WriteLine("MESSAGE Here it is!");
            printChosen();
            return last_.move;
        case SearchOutcome::SINGLE:
            platform::WriteLine("MESSAGE Let me see...");
            printChosen();
            return last_.move;
        case SearchOutcome::NO_DEFENCE:
            // Lost against any reply: the block of one of the fives, the slowest loss.
            platform::WriteLine("MESSAGE Er...");
            printChosen();
            return last_.move;
        case SearchOutcome::SEARCH:
            break;
    }
    // Only a SEARCH outcome gets here; the other cases have returned with their own message.
    platform::WriteLine("MESSAGE Nodes=" + std::to_string(last_.nodes) + ", Time=" + std::to_string(time.Elapsed()) +
                        "ms, Evaluation=" + std::to_string(last_.score));
    return last_.move;
}

}  // namespace plus
