/*
 * Runs one position through the Korvessa Plus search and reports it in the same PositionResult as
 * the other brain. Both public functions lead to RunOne, where turnMs selects the mode: above 0
 * the search gets a real clock, at 0 a frozen one and a node limit. The table and the time control
 * are set up before Think is called.
 */
#include "plus_bench_run.h"

#include <chrono>
#include <memory>

#include "common/plus_rule.h"
#include "platform/random.h"
#include "plus/plus_brain.h"
#include "plus/search/search.h"
#include "protocol/session.h"

namespace bench {
namespace {

int64_t ConstantSeconds() { return 0; }

// NO_DEFENCE is printed as "fallback", so that both brains' lines share one set of words.
const char* OutcomeName(plus::SearchOutcome outcome) {
    switch (outcome) {
        case plus::SearchOutcome::WIN: return "win";
        case plus::SearchOutcome::SINGLE: return "single";
        case plus::SearchOutcome::NO_DEFENCE: return "fallback";
        case plus::SearchOutcome::SEARCH: return "search";
    }
    return "?";
}

}  // namespace

namespace {

// A steady clock never goes backwards, so a change of the system time cannot stretch or cut a
// turn.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each position gets a fresh search with its own table, so that no position's figures
// depend on the ones before it. turnMs 0: no clock, the node limit only.
PositionResult RunOne(const tools::Position& position, int64_t nodes, int64_t turnMs) {
    platform::SetSecondsSource(ConstantSeconds);
    const auto start = std::chrono::steady_clock::now();
    PositionResult result{};
    protocol::GameRecord record{};
    for (const int32_t code : position.moves) record.moves[record.count++] = code;

    int32_t code = 0;
    if (record.count == 0) {
        // The first move is the centre, by integer division: 15 / 2 = 7 gives 7,7. No search is
        // made, so the nodes stay 0.
        code = protocol::MoveCode(position.size / 2, position.size / 2);
        result.outcome = "opening";
    } else {
        plus::board::PatternBoard board = plus::BoardOfRecord(record, position.size, tools::PlusRule(position));
        // Without a turn time the clock always answers 0, so the speed of the machine cannot reach
        // the search through it.
        auto search = turnMs > 0 ? std::make_unique<plus::Search>(SteadyMs, nullptr)
                                 : std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
        search->Table().Resize(plus::TableBytesForMemory(turnMs > 0 ? 0 : 16 << 20));
        if (turnMs > 0) {
            search->Time().Start({turnMs, plus::NO_MATCH_LIMIT, int32_t(record.count), position.size * position.size});
        } else {
            search->Time().StartUnlimited();
        }
        plus::SearchLimits limits;
        limits.maxNodes = nodes;
        const plus::SearchResult r = search->Think(board, limits);
        code = r.move;
        result.outcome = OutcomeName(r.outcome);
        result.nodes = r.nodes;
        // The score is copied for every outcome, but this flag decides whether FormatResult prints
        // it or "-".
        result.hasEvaluation = r.outcome == plus::SearchOutcome::SEARCH;
        result.evaluation = r.score;
        // Node-limited runs keep the default depth of -1, which makes FormatResult leave out both
        // depth fields.
        if (turnMs > 0) {
            result.depth = r.depth;
            result.selectiveDepth = r.selectiveDepth;
        }
    }
    result.moveX = code % 20;
    result.moveY = code / 20;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return result;
}

}  // namespace

PositionResult RunPlusPosition(const tools::Position& position, int64_t nodes) { return RunOne(position, nodes, 0); }

// turnMs must be above 0: RunOne would take 0 as the node-limited mode, here with a limit of 0.
// The command line refuses such values.
PositionResult RunPlusPositionTimed(const tools::Position& position, int64_t turnMs) {
    return RunOne(position, 0, turnMs);
}

}  // namespace bench
