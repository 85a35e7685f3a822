#include "plus/plus_brain.h"

#include <algorithm>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/quick_value.h"
#include "board/rules.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "protocol/move_request.h"
#include "search/analysis_lines.h"
#include "search/move_analysis.h"
#include "search/params.h"

namespace plus {
namespace {

// The tick counter as a count that never wraps, for the time manager.
TimeManager::Clock TickClock() {
    struct State {
        uint32_t last = platform::GetTickCount();
        int64_t total = 0;
    };
    auto state = std::make_shared<State>();
    return [state] {
        const uint32_t now = platform::GetTickCount();
        state->total += int64_t(uint32_t(now - state->last));
        state->last = now;
        return state->total;
    };
}

// The statistics line's evaluation, as Korvessa prints its own.
int32_t Reported(int32_t score) { return search::ReportedEvaluation(score); }

}  // namespace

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
    if (options.timeLeftSent) match = options.timeLeftMs;
    else if (options.timeoutMatchMs > 0) match = options.timeoutMatchMs;
    budget.matchLeftMs = match;
    budget.movesPlayed = movesPlayed;
    budget.boardCells = settings.boardSize * settings.boardSize;
    return budget;
}

void PrepareWholeBoard(const protocol::GameRecord& record, int32_t boardSize, bool exactFive,
                       board::SearchBoard& board) {
    board::boardRules.windowSize = boardSize;
    board::boardRules.exactFive = exactFive ? 1 : 0;
    board = board::SearchBoard{};
    board::ClearPatternCache();
    board::ClearCandidateTable();
    for (int32_t i = 0; i < record.count; ++i)
        board.cells[protocol::CodeX(record.moves[i])][protocol::CodeY(record.moves[i])] = (i % 2 == 0) ? 1 : -1;
    board.stoneCount = record.count;
}

PlusBrain::PlusBrain(protocol::StopSource* stop) : PlusBrain(TickClock(), stop) {}

PlusBrain::PlusBrain(TimeManager::Clock clock, protocol::StopSource* stop)
    : greeting_(PlusGreeting()), about_(PlusAboutLine()), search_(std::move(clock), stop) {}

void PlusBrain::BoardSizeChanged(int32_t) { search_.Table().ForgetAll(); }
void PlusBrain::ClearMemory() { search_.Table().ForgetAll(); }

int32_t PlusBrain::ChooseMove(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                              const protocol::ManagerOptions& options) {
    const int32_t size = settings.boardSize;
    const bool exactFive = settings.exactFive != 0;
    TimeManager& time = search_.Time();
    time.Start(BudgetFor(settings, options, record.count));
    last_ = {SearchOutcome::SEARCH, -1, 0, 0, 0, 0};
    // The first move of a game: the centre.
    if (record.count == 0) return protocol::MoveCode(size / 2, size / 2);

    search_.Table().Resize(TableBytesForMemory(options.maxMemoryBytes));
    board::SearchBoard board;
    PrepareWholeBoard(record, size, exactFive, board);
    platform::WriteLine("MESSAGE Expected time=" + std::to_string(std::max<int64_t>(time.Plan().plannedMs, 0)) +
                        "ms");
    if (board.stoneCount <= 1) {
        const int32_t code = board::ChooseOpeningMove(board);
        return protocol::MoveCode(code % size, code / size);
    }

    SearchLimits limits;
    if (options.maxDepth > 0) limits.maxDepth = std::min(options.maxDepth, MAX_DEPTH);
    if (options.maxNodes > 0) limits.maxNodes = options.maxNodes;
    limits.threes = options.threesSearch;
    // show_detail: the analysis block that graphical managers draw, after each finished
    // iteration.
    const bool detail = options.showDetail >= 1;
    if (detail) {
        limits.onIteration = [](const IterationReport& r) {
            const search::BoardCell best{protocol::CodeX(r.move), protocol::CodeY(r.move)};
            search::PrintAnalysis(
                {0, 1, r.depth, Reported(r.score), std::span(&best, 1), PLUS_WIN_RATE_SCALE, MatePlies(r.score)});
        };
    }
    last_ = search_.Think(board, size, exactFive, limits);
    // A move the deepening did not choose gets its own block.
    const search::AnalysisOutput wholeBoard{0, 0, PLUS_WIN_RATE_SCALE};
    const int32_t code = protocol::CodeX(last_.move) + size * protocol::CodeY(last_.move);
    switch (last_.outcome) {
        case SearchOutcome::WIN:
            platform::WriteLine("MESSAGE Here it is!");
            if (detail) search::PrintChosenMove(board, code, wholeBoard, MatePlies(last_.score));
            return last_.move;
        case SearchOutcome::SINGLE:
            platform::WriteLine("MESSAGE Let me see...");
            if (detail) search::PrintChosenMove(board, code, wholeBoard);
            return last_.move;
        case SearchOutcome::NO_DEFENCE: {
            // Lost against any reply: Korvessa's choice in its own window.
            platform::WriteLine("MESSAGE Er...");
            const protocol::Window window = protocol::PrepareSearchBoard(record, size, exactFive ? 1 : 0, board);
            const int32_t choice = board::ChooseOpeningMove(board);
            if (detail) search::PrintChosenMove(board, choice, {window.left, window.top, PLUS_WIN_RATE_SCALE});
            return protocol::WindowToGlobal(window, choice);
        }
        case SearchOutcome::SEARCH:
            break;
    }
    platform::WriteLine("MESSAGE Nodes=" + std::to_string(last_.nodes) + ", Time=" + std::to_string(time.Elapsed()) +
                        "ms, Evaluation=" + std::to_string(Reported(last_.score)));
    return last_.move;
}

}  // namespace plus
