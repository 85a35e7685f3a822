/*
 * Runs one game record through the engine's own move selection and turns the answer into a line of
 * figures. RunPosition replays the moves into a record, sets the shared search clock, prepares the
 * board window and calls root selection, then reads the outcome, node count and evaluation back
 * from global state. Because of those globals, calls must follow one another and not overlap. The
 * formatters build the text but print nothing.
 */
#include "bench_run.h"

#include <chrono>

#include "board/search_board.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "protocol/move_request.h"
#include "protocol/session.h"
#include "search/clock.h"
#include "search/params.h"
#include "search/root.h"

namespace bench {
namespace {

// The opening chooser reseeds from the seconds clock; a constant keeps its draws
// the same from run to run.
int64_t ConstantSeconds() { return 0; }

// The names are string literals, so the pointer kept in a PositionResult stays valid. "?" is
// reached only by a value outside the listed outcomes.
const char* OutcomeName(search::RootOutcome outcome) {
    switch (outcome) {
        case search::RootOutcome::OPENING: return "opening";
        case search::RootOutcome::WIN: return "win";
        case search::RootOutcome::SINGLE: return "single";
        case search::RootOutcome::FALLBACK: return "fallback";
        case search::RootOutcome::SEARCH: return "search";
    }
    return "?";
}

}  // namespace

PositionResult RunPosition(const tools::Position& position, int32_t depth, int32_t iterations) {
    platform::SetSecondsSource(ConstantSeconds);
    const auto start = std::chrono::steady_clock::now();
    PositionResult result{};

    protocol::GameRecord record{};
    for (const int32_t code : position.moves) record.moves[record.count++] = code;

    int32_t code = 0;
    // An empty record is answered without a search: the nodes stay 0 and the evaluation prints as
    // "-".
    if (record.count == 0) {
        code = protocol::EmptyRecordMove(position.size);
        result.outcome = "opening";
    } else {
        const uint32_t now = platform::GetTickCount();
        search::searchClock.requestStartTick = now;
        // The deadline lies half the 32-bit tick range ahead. The addition is unsigned, so it may
        // wrap without being undefined.
        search::searchClock.deadlineTick = now + 0x7fffffffu;
        search::searchClock.timedOut = false;
        search::searchClock.expectedMs = 0x7fffffff;

        static board::SearchBoard searchBoard;
        const protocol::Window window =
            protocol::PrepareSearchBoard(record, position.size, position.exactFive ? 1 : 0, searchBoard);
        // The whole console is copied and put back after the search; otherwise it would stay muted
        // for whatever runs next.
        platform::Console saved = platform::console;
        platform::console.out = nullptr;  // the message lines are muted
        const int32_t m = search::SelectRootMove(searchBoard, depth, 20, 4, 5, iterations);
        platform::console = saved;
        // The search answers in window coordinates, so its move must be mapped back with the
        // window that prepared this board.
        code = protocol::WindowToGlobal(window, m);
        result.outcome = OutcomeName(search::rootReport.outcome);
        result.nodes = search::searchClock.nodeCount;
        result.hasEvaluation = search::rootReport.outcome == search::RootOutcome::SEARCH;
        result.evaluation = search::ReportedEvaluation(search::rootReport.evaluation);
    }
    // Global codes are x + 20*y for every board size: 149 gives x = 9, y = 7.
    result.moveX = code % 20;
    result.moveY = code / 20;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return result;
}

std::string FormatResult(int32_t index, const PositionResult& r) {
    return "pos=" + std::to_string(index) + " move=" + std::to_string(r.moveX) + "," + std::to_string(r.moveY) +
           " outcome=" + r.outcome + " nodes=" + std::to_string(r.nodes) +
           " eval=" + (r.hasEvaluation ? std::to_string(r.evaluation) : std::string("-")) +
           " ms=" + std::to_string(r.ms) +
           (r.depth >= 0 ? " depth=" + std::to_string(r.depth) + " seldepth=" + std::to_string(r.selectiveDepth)
                         : std::string());
}

std::string FormatTotals(const Totals& t) {
    // A total of 0 ms gives 0 instead of a division by zero. Multiplying first keeps the
    // precision: 500 nodes in 2000 ms give 250, where 500 / 2000 would already be 0.
    const int64_t nps = t.ms == 0 ? 0 : t.nodes * 1000 / t.ms;
    return "total positions=" + std::to_string(t.positions) + " nodes=" + std::to_string(t.nodes) +
           " ms=" + std::to_string(t.ms) + " nps=" + std::to_string(nps);
}

}  // namespace bench
