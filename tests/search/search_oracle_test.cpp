// Root selection and the negamax against the search as first written
// (reference_search.h): on random positions of every window size under both rules, with
// the threat checks at every interior node, the same move, node count, report, printed
// lines and score table; and the same again when the deadline falls after any number
// of clock polls, which holds only if both poll at the same nodes in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "common/random_position.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "search/reference_search.h"
#include "search/root.h"
#include "search_fixture.h"
#include "threat/keys.h"

namespace {

using ScoreMap = std::map<std::u16string, int32_t>;

int64_t ConstantSeconds() { return 0; }

struct SelectionRun {
    int32_t move;
    int32_t nodes;
    int32_t outcome;
    int32_t evaluation;
    bool timedOut;
    std::string output;  // the printed lines, without the elapsed time
    ScoreMap scores;
    bool operator==(const SelectionRun&) const = default;
};

// One root selection from fresh request state: the caches cleared as a move request
// does, the opening chooser's draws fixed, the printed lines caught.
template <typename Select>
SelectionRun RunSelection(uint32_t deadline, Select select) {
    board::ClearPatternCache();
    board::ClearCandidateTable();
    platform::SetSecondsSource(ConstantSeconds);
    search::searchClock.requestStartTick = 0;
    search::searchClock.deadlineTick = deadline;
    search::searchClock.timedOut = false;
    search::searchClock.expectedMs = 1000;
    std::ostringstream out;
    const platform::Console saved = platform::console;
    platform::console.out = &out;
    SelectionRun run{};
    run.move = select(run);
    platform::console = saved;
    platform::SetSecondsSource(nullptr);
    run.nodes = search::searchClock.nodeCount;
    run.timedOut = search::searchClock.timedOut;
    run.output = std::regex_replace(out.str(), std::regex("Time=[0-9]+ms"), "Time=");
    return run;
}

SelectionRun Fast(board::SearchBoard& b, uint32_t deadline, int32_t maxDepth, int32_t lastIteration) {
    return RunSelection(deadline, [&](SelectionRun& run) {
        const int32_t move = search::SelectRootMove(b, maxDepth, 20, 4, 5, lastIteration);
        run.outcome = static_cast<int32_t>(search::rootReport.outcome);
        run.evaluation = search::rootReport.evaluation;
        for (const auto& [key, value] : *threat::scoreTable) run.scores[std::u16string(key.begin(), key.end())] = value;
        return move;
    });
}

SelectionRun Reference(board::SearchBoard& b, uint32_t deadline, int32_t maxDepth, int32_t lastIteration) {
    return RunSelection(deadline, [&](SelectionRun& run) {
        const int32_t move = search_reference::SelectRootMove(b, maxDepth, 20, 4, 5, lastIteration);
        run.outcome = static_cast<int32_t>(search_reference::rootReport.outcome);
        run.evaluation = search_reference::rootReport.evaluation;
        run.scores = ScoreMap(threat_reference::scoreTable->begin(), threat_reference::scoreTable->end());
        return move;
    });
}

::testing::AssertionResult Same(const SelectionRun& fast, const SelectionRun& reference) {
    if (fast == reference) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "move " << fast.move << " / " << reference.move << ", nodes "
                                         << fast.nodes << " / " << reference.nodes << ", outcome " << fast.outcome
                                         << " / " << reference.outcome << ", evaluation " << fast.evaluation
                                         << " / " << reference.evaluation << ", table " << fast.scores.size()
                                         << " / " << reference.scores.size() << " entries, output\n"
                                         << fast.output << "want\n" << reference.output;
}

// Stones in a square of the window, the side to move given by the count's parity.
board::SearchBoard RandomPosition(std::mt19937& random, int32_t n) {
    return test_support::RandomStonesInSquare(random, n, {5, 5, 2, 16, 3});
}

class SearchOracle : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetTickSource(nullptr);
        threat::searchPath.clear();
        threat_reference::searchPath.clear();
    }
};

// maxDepth 1, 2 and 3 put the threat checks at every interior node (and the restricted
// replies wherever the mover threatens); maxDepth 6 capped at iteration 1 or 2 is the
// real play's first iterations. The deeper runs stay on the smaller windows, where the
// first-written threat search is quick enough.
TEST_F(SearchOracle, RandomPositions) {
    std::mt19937 random(8086);
    const int32_t sizes[] = {7, 9, 11, 13, 15, 17, 20};
    const int32_t depths[][2] = {{6, 1}, {6, 2}, {1, -1}, {2, -1}, {3, -1}};
    int32_t searched = 0;
    for (int32_t trial = 0; trial < 20 * search_test::ORACLE_QUARTERS; ++trial) {
        const int32_t n = sizes[trial % 7];
        board::boardRules.windowSize = n;
        board::boardRules.exactFive = (trial / 7) % 2;
        board::SearchBoard b = RandomPosition(random, n);
        const board::SearchBoard before = b;
        const auto& depth = depths[trial % (n <= 9 ? 5 : (n <= 13 ? 3 : 2))];
        SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n
                                        << (board::boardRules.exactFive ? " exact" : " free") << " depth "
                                        << depth[0] << "/" << depth[1]);
        const SelectionRun fast = Fast(b, 0x7fffffffu, depth[0], depth[1]);
        ASSERT_TRUE(search_test::SameCells(b, before));
        const SelectionRun reference = Reference(b, 0x7fffffffu, depth[0], depth[1]);
        ASSERT_TRUE(Same(fast, reference));
        if (fast.outcome == static_cast<int32_t>(search::RootOutcome::SEARCH)) ++searched;
    }
    EXPECT_GT(searched, 10 * search_test::ORACLE_QUARTERS);
}

uint32_t pollsSoFar = 0;
uint32_t CountingTick() { return pollsSoFar++; }

TEST_F(SearchOracle, DeadlineAfterEveryNumberOfPolls) {
    std::mt19937 random(6502);
    platform::SetTickSource(CountingTick);
    for (int32_t trial = 0; trial < 16; ++trial) {
        const int32_t n = 7 + trial % 4;
        board::boardRules.windowSize = n;
        board::boardRules.exactFive = (trial / 4) % 2;
        board::SearchBoard b = RandomPosition(random, n);
        // The threat checks at every node, or real play's first iterations.
        const int32_t maxDepth = trial % 2 == 0 ? 1 : 6;
        const int32_t lastIteration = trial % 2 == 0 ? -1 : 2;
        pollsSoFar = 0;
        Reference(b, 0x40000000u, maxDepth, lastIteration);
        const uint32_t total = pollsSoFar;
        const uint32_t step = std::max<uint32_t>(1, total / 12);
        for (uint32_t allowed = 0; allowed <= total + 1; allowed += step) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " polls " << allowed << " of " << total);
            pollsSoFar = 0;
            const SelectionRun fast = Fast(b, allowed, maxDepth, lastIteration);
            const uint32_t fastPolls = pollsSoFar;
            pollsSoFar = 0;
            const SelectionRun reference = Reference(b, allowed, maxDepth, lastIteration);
            ASSERT_EQ(fastPolls, pollsSoFar);
            ASSERT_TRUE(Same(fast, reference));
        }
    }
}

}  // namespace
