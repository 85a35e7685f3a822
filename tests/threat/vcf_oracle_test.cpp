// Both threat searches against the searches as first written (reference_vcf.h), on
// random positions of every window size under both rules: the same result, the same
// cache entries and the same flag after every call, and the same answers when the
// deadline cuts the search after any number of node polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "common/random_position.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "threat/keys.h"
#include "threat/reference_vcf.h"
#include "threat/vcf.h"
#include "threat_support.h"

namespace {

using threat_test::ThreatTest;

using CacheMap = std::map<std::u16string, int32_t>;

CacheMap Cache() {
    CacheMap contents;
    for (const auto& [key, entry] : threat::threatCache) contents[std::u16string(key.begin(), key.end())] = entry;
    return contents;
}

CacheMap ReferenceCache() {
    return CacheMap(threat_reference::threatCache.begin(), threat_reference::threatCache.end());
}

// Stones in a square of the window, about as many of each side; a side often has a
// line of three or four, so that wins, blocks and counter-fours are common.
board::SearchBoard RandomPosition(std::mt19937& random, int32_t n) {
    return test_support::RandomStonesInSquare(random, n, {5, 6, 4, 30, 2});
}

struct Outcome {
    int32_t result;
    bool exhaustive;
    bool timedOut;
    CacheMap cache;
};

// side 0: FindVcf; otherwise FindVcfFor with that side. Each starts with its flag
// clear, as a call under a passed deadline leaves it as it was.
Outcome RunFast(board::SearchBoard& b, int32_t side, int32_t request) {
    threat::vcfExhaustive = false;
    const int32_t result = side == 0 ? threat::FindVcf(b, request) : threat::FindVcfFor(b, side, request);
    return {result, threat::vcfExhaustive, search::searchClock.timedOut, Cache()};
}

Outcome RunReference(board::SearchBoard& b, int32_t side, int32_t request) {
    threat_reference::vcfExhaustive = false;
    const int32_t result =
        side == 0 ? threat_reference::FindVcf(b, request) : threat_reference::FindVcfFor(b, side, request);
    return {result, threat_reference::vcfExhaustive, search::searchClock.timedOut, ReferenceCache()};
}

::testing::AssertionResult Same(const Outcome& fast, const Outcome& reference) {
    if (fast.result != reference.result)
        return ::testing::AssertionFailure() << "result " << fast.result << ", want " << reference.result;
    if (fast.exhaustive != reference.exhaustive) return ::testing::AssertionFailure() << "exhaustive flag";
    if (fast.timedOut != reference.timedOut) return ::testing::AssertionFailure() << "timedOut flag";
    if (fast.cache != reference.cache)
        return ::testing::AssertionFailure() << "cache of " << fast.cache.size() << " entries, want "
                                             << reference.cache.size();
    return ::testing::AssertionSuccess();
}

class VcfOracle : public ThreatTest {
protected:
    void SetUp() override {
        ThreatTest::SetUp();
        threat_reference::ClearThreatCache();
        threat_reference::threatSequence.clear();
    }
};

TEST_F(VcfOracle, RandomPositionsEverySideAndRequest) {
    std::mt19937 random(777);
    const int32_t sizes[] = {5, 6, 7, 9, 11, 13, 15, 17, 20};
    int32_t wins = 0;
    for (int32_t trial = 0; trial < 2000 * threat_test::ORACLE_QUARTERS; ++trial) {
        const int32_t n = sizes[trial % 9];
        const bool exactFive = (trial / 9) % 2 == 1;
        SetRules(n, exactFive);
        board::SearchBoard b = RandomPosition(random, n);
        const board::SearchBoard before = b;
        const int32_t request = static_cast<int32_t>(random() % 10);
        for (const int32_t side : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << (exactFive ? " exact" : " free")
                                            << " side " << side << " request " << request << "\n"
                                            << threat_test::BoardText(b, n));
            const Outcome fast = RunFast(b, side, request);
            ASSERT_TRUE(std::equal(&b.cells[0][0], &b.cells[0][0] + 400, &before.cells[0][0]));
            ASSERT_EQ(b.stoneCount, before.stoneCount);
            ASSERT_TRUE(threat::threatSequence.empty());
            const Outcome reference = RunReference(b, side, request);
            ASSERT_TRUE(Same(fast, reference));
            if (fast.result < n * n) ++wins;
        }
    }
    EXPECT_GT(wins, 750 * threat_test::ORACLE_QUARTERS);
}

// A tick that counts the polls: the deadline falls after a given number of them, so
// both searches must poll at the same nodes in the same order to agree.
uint32_t pollsSoFar = 0;
uint32_t CountingTick() { return pollsSoFar++; }

TEST_F(VcfOracle, DeadlineAfterEveryNumberOfPolls) {
    std::mt19937 random(31337);
    for (int32_t trial = 0; trial < 200; ++trial) {
        const int32_t n = 9 + trial % 12;
        const bool exactFive = trial % 2 == 1;
        SetRules(n, exactFive);
        board::SearchBoard b = RandomPosition(random, n);
        const int32_t side = static_cast<int32_t>(random() % 3) - 1;
        const int32_t request = 4 + static_cast<int32_t>(random() % 5);
        // How many polls the whole search takes, to cut it everywhere in between.
        platform::SetTickSource(CountingTick);
        search::searchClock.deadlineTick = 0x40000000u;
        search::searchClock.timedOut = false;
        pollsSoFar = 0;
        RunReference(b, side, request);
        const uint32_t total = pollsSoFar;
        const uint32_t step = std::max<uint32_t>(1, total / 40);
        for (uint32_t allowed = 0; allowed <= total + 1; allowed += step) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " side " << side << " request " << request
                                            << " polls " << allowed << " of " << total << "\n"
                                            << threat_test::BoardText(b, n));
            search::searchClock.deadlineTick = allowed;
            search::searchClock.timedOut = false;
            threat::ClearThreatCache();  // a call under a passed deadline keeps what is there
            threat_reference::ClearThreatCache();
            pollsSoFar = 0;
            const Outcome fast = RunFast(b, side, request);
            const uint32_t fastPolls = pollsSoFar;
            search::searchClock.timedOut = false;
            pollsSoFar = 0;
            const Outcome reference = RunReference(b, side, request);
            ASSERT_EQ(fastPolls, pollsSoFar);
            ASSERT_TRUE(Same(fast, reference));
        }
    }
    platform::SetTickSource(nullptr);
}

}  // namespace
