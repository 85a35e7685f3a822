#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tick.h"
#include "search/clock.h"
#include "threat/keys.h"
#include "threat/vcf.h"
#include "threat/vcf_line.h"
#include "threat_support.h"

namespace {

using threat_test::Code;
using threat_test::IterationsOf;
using threat_test::TextBoard;
using threat_test::ThreatTest;
using threat_test::WinIsReal;

const std::vector<int32_t> REQUESTS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 40};

class VcfTest : public ThreatTest {
protected:
    // Loads a position and checks that the side to move is the one the case means.
    board::SearchBoard Position(const std::vector<std::string>& rows, int32_t sideToMove = 1) {
        board::SearchBoard b = TextBoard(rows);
        EXPECT_EQ(board::SideToMove(b), sideToMove);
        return b;
    }
    static int32_t Settled() { return threat::NoWinSettled(board::boardRules.windowSize); }
    static int32_t Unsettled() { return threat::NoWinUnsettled(board::boardRules.windowSize); }
    static threat::ThreatCacheEntry RootEntry() {
        const auto entry = threat::LookUpThreat(threat::SequenceKey());
        EXPECT_TRUE(entry.has_value());
        return entry.value_or(-1);
    }
};

// X completes five at (6, 1).
const std::vector<std::string> COMPLETION = {
    "..........", ".OXXXX....", "..........", "...O......", "..........",
    "..........", "..........", "O.........", "..........", ".........O",
};

TEST_F(VcfTest, CompletionAtEveryRequest) {
    for (const int32_t request : REQUESTS) {
        board::SearchBoard b = Position(COMPLETION);
        EXPECT_EQ(threat::FindVcf(b, request), Code(6, 1)) << request;
        // Found by the first iteration's root, which stores it with depth 1.
        EXPECT_EQ(threat::threatCache.size(), 1u);
        EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(1, Code(6, 1)));
    }
}

TEST_F(VcfTest, CompletionIsTheCellScanFoursReports) {
    // Two fours: (1, 6) is met first in the scan, (8, 8) later and is reported.
    board::SearchBoard b = Position({
        "...O..O..O", ".O........", ".X........", ".X.O......", ".X........",
        ".X........", ".........O", "..........", "...OXXXX..", "O.........",
    });
    for (const int32_t request : REQUESTS) EXPECT_EQ(threat::FindVcf(b, request), Code(8, 8)) << request;
}

TEST_F(VcfTest, RequestZeroRunsNothing) {
    board::SearchBoard b = Position(COMPLETION);
    threat::ThreatCacheSlot({30, 41}) = threat::MakeThreatCacheEntry(2, 7);
    threat::vcfExhaustive = true;
    EXPECT_EQ(threat::FindVcf(b, 0), Unsettled());
    EXPECT_FALSE(threat::vcfExhaustive);
    EXPECT_EQ(threat::threatCache.size(), 1u);  // not emptied, nothing stored
    threat::vcfExhaustive = true;
    EXPECT_EQ(threat::FindVcfFor(b, -1, 0), Unsettled());
    EXPECT_FALSE(threat::vcfExhaustive);
    EXPECT_EQ(threat::threatCache.size(), 1u);
}

TEST_F(VcfTest, DefenderDoubleThreatIsSettledInTheFirstIteration) {
    const std::vector<std::vector<std::string>> positions = {
        // An open four of O, reported at (1, 5), where X would make an open four.
        {"..........", "..........", ".X........", ".X........", ".X........",
         "..OOOO....", "..........", "..........", "........X.", "X........O"},
        // Two closed fours of O with different completing cells.
        {"XOOOO.....", "..........", ".XXX......", ".......X..", "..........",
         ".....X....", "...X.....O", ".........O", ".........O", "X........O"},
    };
    for (const auto& rows : positions) {
        for (const int32_t request : REQUESTS) {
            board::SearchBoard b = Position(rows);
            EXPECT_EQ(threat::FindVcf(b, request), Settled()) << request;
            // No deeper iteration ran: the cache holds the first iteration's root alone.
            EXPECT_EQ(threat::threatCache.size(), 1u);
            EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(1, Settled()));
        }
    }
}

TEST_F(VcfTest, ForcedBlockExcludesEveryOtherMove) {
    // O's four on x = 5 must be blocked at (5, 6).
    const std::vector<std::string> opensFour = {
        "..........", ".....X....", "X....O....", "X....O....", "X....O....",
        ".....O....", "..XXX.....", "..........", ".........O", ".......O.O",
    };
    // The same four, with the block far from X's stones: X's open three on x = 0 does
    // not count, since O would complete five.
    const std::vector<std::string> blockMakesNothing = {
        "..........", ".....X....", "X....O....", "X....O....", "X....O....",
        ".....O....", "..........", "..........", ".........O", ".......OXX",
    };
    for (const int32_t request : REQUESTS) {
        board::SearchBoard open = Position(opensFour);
        EXPECT_EQ(threat::FindVcf(open, request), Code(5, 6)) << request;
        board::SearchBoard nothing = Position(blockMakesNothing);
        EXPECT_EQ(threat::FindVcf(nothing, request), Settled()) << request;
        EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(1, Settled()));
    }
}

TEST_F(VcfTest, DoubleFourAtTheRootIsFoundFromTheSecondIteration) {
    // X at (5, 2) makes fours on y = 2 and on x = 5 and nothing makes an open four.
    const std::vector<std::string> rows = {
        "..........", "..........", ".OXXX.....", ".....X....", ".....X....",
        ".....X....", ".....O....", "..........", "..........", "O......OOO",
    };
    board::SearchBoard b = Position(rows);
    EXPECT_EQ(threat::FindVcf(b, 1), Unsettled());
    for (const int32_t request : REQUESTS) {
        if (request == 1) continue;
        EXPECT_EQ(threat::FindVcf(b, request), Code(5, 2)) << request;
        EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(2, Code(5, 2)));
    }
    EXPECT_TRUE(WinIsReal(b, 1, Code(5, 2)));
}

// Wins that need exactly k plain fours before an open four or a completion. The
// brute-force judge confirms k for each position before the search is asked.
struct ChainCase {
    int32_t fours;
    std::vector<std::string> rows;
};

const ChainCase CHAINS[] = {
    {1, {"..........", "..X.......", "....O..O..", "..........", "..OX.XX...", ".XX..X....",
         "..O.....O.", ".O....X...", ".....OO...", ".........."}},
    {2, {"............", "............", "............", "OO.....X....", ".OO...OX....",
         "..X.O.......", ".XX.OX.O....", "..X....O....", "..O.........", "XX..........",
         ".XO..X......", "............"}},
    {3, {"............", "......O.....", ".....X.X.O..", "....X...OO..", ".....OO.X...",
         ".....O..X...", "...XOO..XX..", "....OX...X..", "............", "............",
         "............", "............"}},
    {4, {"............", "............", "O....XO.....", ".O..........", "..X....O....",
         "....O.......", "X.XX........", ".XX.O.X.....", "XOO...O.....", "O.....X.....",
         "............", "............"}},
};

TEST_F(VcfTest, WinNeedingKFoursNeedsIterationKPlusOne) {
    const auto& cases = CHAINS;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fours << " fours");
        board::SearchBoard b = Position(c.rows);
        const threat_test::BruteForce judge = threat_test::Judge();
        ASSERT_TRUE(judge.ForcedWin(b, 1, c.fours));
        ASSERT_FALSE(judge.ForcedWin(b, 1, c.fours - 1));
        int32_t firstMove = -1;
        for (int32_t request = 1; request <= 8; ++request) {
            const int32_t result = threat::FindVcf(b, request);
            const int32_t iterations = IterationsOf(request);
            if (iterations <= c.fours) {
                EXPECT_EQ(result, Unsettled()) << request;
                continue;
            }
            ASSERT_LT(result, Settled()) << request;
            // The shallowest iteration that wins is the same for every such request.
            EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(c.fours + 1, result)) << request;
            if (firstMove < 0) firstMove = result;
            EXPECT_EQ(result, firstMove) << request;
            EXPECT_TRUE(WinIsReal(b, 1, result)) << request;
        }
        EXPECT_GE(firstMove, 0);
    }
}

TEST_F(VcfTest, ScanOrderDecidesBetweenWinsOfOneIteration) {
    struct OrderCase {
        const char* name;
        std::vector<std::string> rows;
        int32_t x, y;
    };
    const OrderCase cases[] = {
        // Open-four cells (2, 0), (6, 0), (2, 3), (2, 7): equal x, the smaller y.
        {"equal x", {"...XXX....", "..........", "..........", "..........", "..X.......",
                     "..X.......", "..X.......", "..........", "O.....O...", "O.O.....OO"},
         2, 0},
        // (1, 5) on x = 1 comes before (2, 0), whatever their y.
        {"x first", {"...XXX....", "..........", "..........", "..........", "..........",
                     "..........", ".X........", ".X........", ".X........", "O.O.O.O.OO"},
         1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board::SearchBoard b = Position(c.rows);
        for (const int32_t request : REQUESTS) EXPECT_EQ(threat::FindVcf(b, request), Code(c.x, c.y)) << request;
    }
}

// Two copies of the double-four shape: at (5, 9) and at (12, 2) in a 15-wide window.
std::vector<std::string> TwoDoubleFours() {
    std::vector<std::string> rows(15, std::string(15, '.'));
    const auto shape = [&](int32_t ox, int32_t oy) {
        rows[oy + 2][ox + 1] = 'O';
        for (int32_t i = 2; i <= 4; ++i) rows[oy + 2][ox + i] = 'X';
        for (int32_t i = 3; i <= 5; ++i) rows[oy + i][ox + 5] = 'X';
        rows[oy + 6][ox + 5] = 'O';
    };
    shape(7, 0);
    shape(0, 7);
    for (const int32_t x : {0, 2, 4, 6, 8, 10, 12, 14}) rows[14][x] = 'O';
    return rows;
}

TEST_F(VcfTest, FoursOfOneIterationAreTriedInScanOrder) {
    board::SearchBoard b = Position(TwoDoubleFours());
    EXPECT_EQ(threat::FindVcf(b, 1), Unsettled());
    for (const int32_t request : REQUESTS) {
        if (request > 1) {
            EXPECT_EQ(threat::FindVcf(b, request), Code(5, 9)) << request;
        }
    }
}

TEST_F(VcfTest, AnEarlierIterationBeatsTheScanOrder) {
    // The double four at (5, 9) comes first in the scan but needs iteration 2; the open
    // three on x = 13 gives an open four at (13, 5) in iteration 1.
    std::vector<std::string> rows = TwoDoubleFours();
    for (int32_t y = 0; y <= 6; ++y) rows[y] = std::string(15, '.');  // drop the shape at (12, 2)
    for (int32_t y = 6; y <= 8; ++y) rows[y][13] = 'X';
    rows[14][14] = '.';
    board::SearchBoard b = Position(rows);
    for (const int32_t request : REQUESTS) EXPECT_EQ(threat::FindVcf(b, request), Code(13, 5)) << request;
}

TEST_F(VcfTest, FindVcfForLetsTheNamedSideMoveFirst) {
    // X to move; O has a closed four on y = 3 and X has no stone near its completing cell.
    const std::vector<std::string> rows = {
        "..........", "..........", "..........", "XOOOO.....", "..........",
        "..........", "..X.......", "..........", "X.....X...", "..........",
    };
    for (const int32_t request : REQUESTS) {
        board::SearchBoard b = Position(rows);
        EXPECT_EQ(threat::FindVcfFor(b, -1, request), Code(5, 3)) << request;
        EXPECT_EQ(threat::FindVcf(b, request), Settled()) << request;  // X must block and gains nothing
        // The parity of the count does not matter to a named side.
        ++b.stoneCount;
        EXPECT_EQ(threat::FindVcfFor(b, -1, request), Code(5, 3)) << request;
        EXPECT_EQ(threat::FindVcf(b, request), Code(5, 3)) << request;  // now O is to move
        EXPECT_EQ(threat::FindVcfFor(b, 1, request), Settled()) << request;
        EXPECT_EQ(threat::threatCache.size(), 1u);  // O's four is settled at the first root
        --b.stoneCount;
    }
}

class DeadlineTest : public VcfTest {
protected:
    static uint32_t FixedTick() { return 5000u; }
    static inline uint32_t polls = 0;
    static inline uint32_t pollsAllowed = 0;
    static uint32_t CountingTick() { return polls++ < pollsAllowed ? 0u : 5000u; }
};

TEST_F(DeadlineTest, PassedDeadlineAnswersAtOnceAndKeepsTheCache) {
    platform::SetTickSource(FixedTick);
    for (const uint32_t deadline : {5000u, 4000u, 5000u - 0x7fffffffu}) {
        for (const bool exhaustive : {false, true}) {
            board::SearchBoard b = Position(COMPLETION);
            const board::SearchBoard before = b;
            search::searchClock.deadlineTick = deadline;
            search::searchClock.timedOut = false;
            threat::ClearThreatCache();
            threat::ThreatCacheSlot({30, 41}) = threat::MakeThreatCacheEntry(2, 7);
            threat::vcfExhaustive = exhaustive;
            EXPECT_EQ(threat::FindVcf(b, 8), Unsettled());
            EXPECT_TRUE(search::searchClock.timedOut);
            EXPECT_EQ(threat::FindVcfFor(b, -1, 3), Unsettled());
            EXPECT_EQ(threat::threatCache.size(), 1u);
            EXPECT_EQ(threat::LookUpThreat({30, 41}), threat::MakeThreatCacheEntry(2, 7));
            EXPECT_EQ(threat::vcfExhaustive, exhaustive);
            EXPECT_EQ(b.stoneCount, before.stoneCount);
        }
    }
    // Once timed out, every call answers at once even before the deadline.
    search::searchClock.deadlineTick = 6000u;
    search::searchClock.timedOut = true;
    board::SearchBoard b = Position(COMPLETION);
    EXPECT_EQ(threat::FindVcf(b, 8), Unsettled());
}

TEST_F(DeadlineTest, DeadlineAcrossTheTickWrapIsStillAhead) {
    static constexpr uint32_t NEAR_WRAP = 0xfffffff0u;
    platform::SetTickSource([] { return NEAR_WRAP; });
    search::searchClock.deadlineTick = 0x10u;  // 32 ms ahead, past the wrap
    board::SearchBoard b = Position(COMPLETION);
    EXPECT_EQ(threat::FindVcf(b, 8), Code(6, 1));
    EXPECT_FALSE(search::searchClock.timedOut);
}

TEST_F(DeadlineTest, DeadlineDuringTheSearchRestoresEverything) {
    // A deadline after any number of polls leaves the board and the line as they were,
    // and a win reported before or despite it is still a real one. A root whose nodes
    // are all cut can still report a win that needs no descent: the open four.
    const std::vector<std::vector<std::string>> positions = {
        {"............", "............", "O....XO.....", ".O..........", "..X....O....", "....O.......",
         "X.XX........", ".XX.O.X.....", "XOO...O.....", "O.....X.....", "............", "............"},
        {"...XXX....", "..........", "..........", "..........", "..X.......", "..X.......", "..X.......",
         "..........", "O.....O...", "O.O.....OO"},
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        platform::SetTickSource(CountingTick);
        search::searchClock.deadlineTick = 5000u;
        board::SearchBoard b = Position(positions[i]);
        const board::SearchBoard before = b;
        int32_t winsAfterTheDeadline = 0;
        for (pollsAllowed = 0; pollsAllowed < 240; pollsAllowed += 3) {
            polls = 0;
            search::searchClock.timedOut = false;
            threat::vcfExhaustive = false;
            const int32_t result = threat::FindVcf(b, 8);
            SCOPED_TRACE(testing::Message() << "position " << i << ", " << pollsAllowed << " polls");
            EXPECT_TRUE(std::equal(&b.cells[0][0], &b.cells[0][0] + 400, &before.cells[0][0]));
            EXPECT_EQ(b.stoneCount, before.stoneCount);
            EXPECT_TRUE(threat::threatSequence.empty());
            EXPECT_EQ(search::searchClock.timedOut, polls > pollsAllowed);
            if (result >= Settled()) continue;
            if (search::searchClock.timedOut) ++winsAfterTheDeadline;
            platform::SetTickSource(nullptr);
            search::searchClock.deadlineTick = platform::GetTickCount() + 0x7fffffffu;
            search::searchClock.timedOut = false;
            EXPECT_TRUE(WinIsReal(b, 1, result));
            platform::SetTickSource(CountingTick);
            search::searchClock.deadlineTick = 5000u;
        }
        if (i == 1) {
            EXPECT_GT(winsAfterTheDeadline, 0);
        }
    }
}

// Every node polls the clock once on entry; a probe in the tick source sees the stone
// count each node runs with: the position's count plus one per unit of the line.
class ProbeTest : public VcfTest {
protected:
    static inline const board::SearchBoard* probed = nullptr;
    static inline int32_t baseCount = 0;
    static inline int32_t polls = 0;
    static inline int32_t mismatches = 0;
    static uint32_t ProbeTick() {
        ++polls;
        const int32_t units = static_cast<int32_t>(threat::threatSequence.size());
        if (units % 2 != 0 || probed->stoneCount != baseCount + units) ++mismatches;
        return 0;
    }
};

TEST_F(ProbeTest, EveryNodeCountsTheStonesOfItsLine) {
    const std::vector<std::string> rows = {
        "............", "............", "O....XO.....", ".O..........", "..X....O....",
        "....O.......", "X.XX........", ".XX.O.X.....", "XOO...O.....", "O.....X.....",
        "............", "............",
    };
    board::SearchBoard b = Position(rows);
    probed = &b;
    baseCount = b.stoneCount;
    search::searchClock.deadlineTick = 0x40000000u;
    platform::SetTickSource(ProbeTick);
    for (const int32_t side : {0, 1, -1}) {
        polls = 0;
        mismatches = 0;
        const int32_t result = side == 0 ? threat::FindVcf(b, 8) : threat::FindVcfFor(b, side, 8);
        EXPECT_GT(polls, side == -1 ? 5 : 100) << side;  // O has little to try
        EXPECT_EQ(mismatches, 0) << side;
        EXPECT_EQ(result < Settled(), side != -1) << side;
    }
    platform::SetTickSource(nullptr);
}

TEST_F(VcfTest, NodeTrustsTheCacheByTheRule) {
    board::SearchBoard b = Position(COMPLETION);
    threat::DirectionBoard dir;
    threat::BuildDirectionBoard(dir, b);
    const threat::SequenceKey root;

    // An unsettled verdict of the same depth is taken over, of another depth not.
    threat::ThreatCacheSlot(root) = threat::MakeThreatCacheEntry(3, Unsettled());
    EXPECT_EQ(threat::VcfNode(b, dir, 3), Unsettled());
    EXPECT_EQ(threat::LookUpThreat(root), threat::MakeThreatCacheEntry(3, Unsettled()));
    EXPECT_EQ(threat::VcfNode(b, dir, 4), Code(6, 1));
    EXPECT_EQ(threat::LookUpThreat(root), threat::MakeThreatCacheEntry(4, Code(6, 1)));

    // Wins and settled no-wins hold at any depth.
    threat::ThreatCacheSlot(root) = threat::MakeThreatCacheEntry(1, Settled());
    EXPECT_EQ(threat::VcfNodeFor(b, dir, 1, 5), Settled());
    threat::ThreatCacheSlot(root) = threat::MakeThreatCacheEntry(4, 7);
    EXPECT_EQ(threat::VcfNode(b, dir, 1), 7);

    // The look-up key is canonical: a transposed line finds the entry.
    threat::ClearThreatCache();
    threat::ThreatCacheSlot(threat::CanonicalThreatKey({30, 41, 25, 52})) = threat::MakeThreatCacheEntry(2, 9);
    threat::threatSequence = {25, 52, 30, 41};
    EXPECT_EQ(threat::VcfNode(b, dir, 2), 9);
    threat::threatSequence.clear();

    // Depth 0: unsettled and a cleared flag, without look-up or store.
    threat::ClearThreatCache();
    threat::vcfExhaustive = true;
    EXPECT_EQ(threat::VcfNode(b, dir, 0), Unsettled());
    EXPECT_FALSE(threat::vcfExhaustive);
    EXPECT_TRUE(threat::threatCache.empty());
    EXPECT_EQ(b.stoneCount, 8);
}

TEST_F(VcfTest, EachCallStartsFromAnEmptyCache) {
    // A win claimed under the root key by an earlier call is not taken over.
    board::SearchBoard b = Position({
        "..........", "..........", "..........", "...X......", "..........",
        "......O...", "..........", "..........", "..........", "..........",
    });
    threat::ThreatCacheSlot(threat::SequenceKey()) = threat::MakeThreatCacheEntry(1, 5);
    EXPECT_EQ(threat::FindVcf(b, 8), Settled());
    EXPECT_EQ(RootEntry(), threat::MakeThreatCacheEntry(1, Settled()));
}

// The line of a win: the attacker's moves and the defender's forced replies (each the
// one cell, or one of the two, where the attacker would complete five), ending with a
// five; k fours come before the last threat, so 2k + 1 to 2k + 3 moves. It is found
// under its own deadline and limit, and leaves the board and the clock as they were.
TEST_F(VcfTest, VcfLineIsAForcedWinEndingInFive) {
    for (const auto& c : CHAINS) {
        SCOPED_TRACE(testing::Message() << c.fours << " fours");
        board::SearchBoard b = Position(c.rows);
        const threat_test::BruteForce judge = threat_test::Judge();
        const board::SearchBoard before = b;
        search::searchClock.deadlineTick = platform::GetTickCount() - 1;  // long passed
        search::searchClock.pollLimit = 3;
        const search::SearchClock clock = search::searchClock;
        const std::vector<int32_t> line = threat::VcfLine(b);
        EXPECT_EQ(search::searchClock.deadlineTick, clock.deadlineTick);
        EXPECT_EQ(search::searchClock.pollLimit, clock.pollLimit);
        EXPECT_EQ(search::searchClock.pollCount, clock.pollCount);
        EXPECT_EQ(search::searchClock.timedOut, clock.timedOut);
        const int32_t size = int32_t(c.rows.size());
        EXPECT_EQ(threat_test::BoardText(b, size), threat_test::BoardText(before, size));
        EXPECT_EQ(b.stoneCount, before.stoneCount);
        ASSERT_GE(line.size(), size_t(2 * c.fours + 1));
        EXPECT_LE(line.size(), size_t(2 * c.fours + 3));
        ASSERT_EQ(line.size() % 2, 1u);
        const int32_t n = board::boardRules.windowSize;
        for (size_t i = 0; i < line.size(); ++i) {
            const int32_t x = line[i] % n, y = line[i] / n;
            ASSERT_EQ(b.cells[x][y], 0) << i;
            if (i % 2 == 1) {
                const std::vector<int32_t> threats = judge.CompletingCells(b, 1);
                EXPECT_NE(std::find(threats.begin(), threats.end(), line[i]), threats.end()) << i;
            }
            if (i % 2 == 0) {
                EXPECT_EQ(judge.MakesFive(b, x, y, 1), i + 1 == line.size()) << i;
            }
            b.cells[x][y] = i % 2 == 0 ? 1 : -1;
            ++b.stoneCount;
        }
    }
    // No win: an empty line.
    board::SearchBoard b = Position({"..........", "....X.....", "..........", "......O...", "..........",
                                     "..........", "..........", "..........", "..........", ".........."});
    EXPECT_TRUE(threat::VcfLine(b).empty());
}

// Under the exact-five rule the line ends with exactly five; an overline does not count.
TEST_F(VcfTest, VcfLineKeepsTheExactFiveRule) {
    // X's four on y = 1 (x = 3 to 6) completes five at (7, 1); (2, 1) would join the two
    // stones before it into seven, which wins only under the free rule.
    const std::vector<std::string> rows = {"..........", "XX.XXXX...", "..........", "...O......", "..........",
                                           "..........", "..........", "O.........", "......O...", ".........O"};
    SetRules(10, true);
    board::SearchBoard b = Position(rows);
    const std::vector<int32_t> exact = threat::VcfLine(b);
    ASSERT_EQ(exact, std::vector<int32_t>{Code(7, 1)});
    SetRules(10, false);
    b = Position(rows);
    EXPECT_EQ(threat::VcfLine(b).size(), 1u);
}

}  // namespace
