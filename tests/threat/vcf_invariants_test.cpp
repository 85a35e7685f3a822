// Properties of both threat searches over many random positions, checked against the
// brute-force judge: the board and the line come back unchanged, the two searches agree
// for the side to move, a win is found exactly when one exists within the iteration
// depth, a settled no-win means no win at any depth, and every reported win plays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "threat/keys.h"
#include "threat/vcf.h"
#include "common/random_position.h"
#include "threat_support.h"

namespace {

using threat_test::IterationsOf;
using threat_test::ThreatTest;

struct Snapshot {
    int32_t cells[board::MAX_WINDOW][board::MAX_WINDOW];
    int32_t stoneCount;
    bool operator==(const Snapshot& o) const {
        return stoneCount == o.stoneCount && std::equal(&cells[0][0], &cells[0][0] + 400, &o.cells[0][0]);
    }
};

Snapshot Take(const board::SearchBoard& b) {
    Snapshot s;
    std::copy(&b.cells[0][0], &b.cells[0][0] + 400, &s.cells[0][0]);
    s.stoneCount = b.stoneCount;
    return s;
}

// The cache as an ordered list, to compare two calls.
std::map<threat::SequenceKey, threat::ThreatCacheEntry> CacheContents() {
    return {threat::threatCache.begin(), threat::threatCache.end()};
}

// Every entry is stored under the canonical key of a line of attacker moves and
// replies, with a remaining depth of an iteration and a result of a known kind.
::testing::AssertionResult CacheIsWellFormed(int32_t n) {
    for (const auto& [key, entry] : threat::threatCache) {
        const auto fail = [&]() {
            ::testing::AssertionResult r = ::testing::AssertionFailure();
            r << "entry " << entry << " under a key of " << key.size() << " units:";
            for (const auto u : key) r << " " << static_cast<int32_t>(u);
            return r;
        };
        if (key.size() % 2 != 0 || key.size() > 8 || threat::CanonicalThreatKey(key) != key) return fail();
        for (const auto unit : key) {
            if (unit < n || unit >= n * n + n) return fail();
        }
        const int32_t depth = threat::EntryDepth(entry);
        if (depth < 1 || depth > 5 || depth + static_cast<int32_t>(key.size()) / 2 > 5) return fail();
        if (threat::EntryResult(entry) > n * n + 1) return fail();
    }
    return ::testing::AssertionSuccess();
}

// Stones dropped into a square of the window, about as many of each side, so that
// lines meet. Positions that already hold a winning row are drawn again, and so are
// seven in eight of those that the side to move wins at once, to favour longer lines.
board::SearchBoard RandomPosition(std::mt19937& random, int32_t n) {
    const threat_test::BruteForce judge = threat_test::Judge();
    for (;;) {
        board::SearchBoard b = test_support::RandomStonesInSquare(random, n, {6, 4, 6, 28, 2});
        if (judge.HasFive(b)) continue;
        if (random() % 8 != 0 && judge.ForcedWin(b, board::SideToMove(b), 0)) continue;
        return b;
    }
}

class VcfInvariants : public ThreatTest {};

TEST_F(VcfInvariants, RandomPositions) {
    std::mt19937 random(1234567);
    const int32_t sizes[] = {5, 6, 8, 10, 12, 15, 20};
    int32_t wins = 0, settled = 0, unsettled = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int32_t n = sizes[trial % 7];
        const bool exactFive = (trial / 7) % 2 == 1;
        SetRules(n, exactFive);
        board::SearchBoard b = RandomPosition(random, n);
        const threat_test::BruteForce judge = threat_test::Judge();
        const int32_t request = static_cast<int32_t>(random() % 10);
        const int32_t toMove = board::SideToMove(b);
        const Snapshot before = Take(b);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << (exactFive ? " exact" : " free")
                                        << " request " << request << "\n" << threat_test::BoardText(b, n));

        const int32_t result = threat::FindVcf(b, request);
        ASSERT_TRUE(Take(b) == before);
        ASSERT_TRUE(threat::threatSequence.empty());
        const auto cache = CacheContents();
        if (request > 0) {
            ASSERT_TRUE(CacheIsWellFormed(n));  // request 0 keeps the last call's entries
        }

        // The named side equal to the side to move: the same result and entries.
        ASSERT_EQ(threat::FindVcfFor(b, toMove, request), result);
        ASSERT_TRUE(Take(b) == before);
        ASSERT_TRUE(threat::threatSequence.empty());
        ASSERT_TRUE(CacheContents() == cache);

        // The side not to move, and the count's parity does not matter to a named side.
        const int32_t other = threat::FindVcfFor(b, -toMove, request);
        ASSERT_TRUE(Take(b) == before);
        ASSERT_TRUE(threat::threatSequence.empty());
        b.stoneCount ^= 1;
        ASSERT_EQ(threat::FindVcfFor(b, -toMove, request), other);
        b.stoneCount ^= 1;

        for (const auto& [side, found] : {std::pair{toMove, result}, std::pair{-toMove, other}}) {
            SCOPED_TRACE(testing::Message() << "attacker " << side << " result " << found);
            if (request == 0) {
                ASSERT_EQ(found, threat::NoWinUnsettled(n));
                continue;
            }
            const int32_t fours = IterationsOf(request) - 1;
            ASSERT_EQ(found < n * n, judge.ForcedWin(b, side, fours));
            if (found == threat::NoWinSettled(n)) {
                ++settled;
                ASSERT_FALSE(judge.ForcedWin(b, side, fours + 2));
            } else if (found < n * n) {
                ++wins;
                ASSERT_TRUE(threat_test::WinIsReal(b, side, found));
                ASSERT_TRUE(Take(b) == before);
            } else {
                ++unsettled;
                ASSERT_EQ(found, threat::NoWinUnsettled(n));
            }
        }
    }
    // The positions reach every kind of result often enough to mean something.
    EXPECT_GT(wins, 100);
    EXPECT_GT(settled, 100);
    EXPECT_GT(unsettled, 100);
}

}  // namespace
