// Claimed wins on 9 x 9 boards, played out against every defence: positions from quick
// self-play games, 4 to 10 moves before their end, and random boards, under both rules.
// The work is bounded by counts of games, boards and checked positions, not by time.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "board/quick_value.h"
#include "common/random_position.h"
#include "threat/vct.h"
#include "threat_support.h"
#include "vct_checker.h"

namespace {

using threat_test::ThreatTest;

constexpr int32_t N = 9;

// A game between two greedy players: complete five, else stop the opponent's five, else
// the best cell by QuickCellValue, with a random pick among the best three. Returns the
// moves up to the first five (or a full board).
std::vector<int32_t> SelfPlayGame(std::mt19937& random) {
    const threat_test::BruteForce judge = threat_test::Judge();
    board::SearchBoard b{};
    std::vector<int32_t> moves;
    for (;;) {
        const int32_t side = board::SideToMove(b);
        std::vector<int32_t> pick = judge.CompletingCells(b, side);
        bool wins = !pick.empty();
        if (!wins) pick = judge.CompletingCells(b, -side);
        if (pick.empty()) {
            std::vector<std::pair<int32_t, int32_t>> scored;
            for (int32_t code = 0; code < N * N; ++code) {
                if (b.cells[code % N][code / N] != 0) continue;
                const int32_t value = moves.empty() ? -std::abs(code % N - 4) - std::abs(code / N - 4)
                                                    : board::QuickCellValue(b, code % N, code / N, side);
                scored.push_back({-value, code});
            }
            if (scored.empty()) return moves;
            std::sort(scored.begin(), scored.end());
            const size_t choice = random() % std::min<size_t>(3, scored.size());
            pick = {scored[choice].second};
        }
        const int32_t move = pick[0];
        b.cells[move % N][move / N] = side;
        ++b.stoneCount;
        moves.push_back(move);
        if (wins || judge.MakesFive(b, move % N, move / N, side)) return moves;
    }
}

board::SearchBoard BoardOf(const std::vector<int32_t>& moves, size_t count) {
    board::SearchBoard b{};
    for (size_t i = 0; i < count; ++i) {
        b.cells[moves[i] % N][moves[i] / N] = board::SideToMove(b);
        ++b.stoneCount;
    }
    return b;
}

class VctClaims : public ThreatTest {
protected:
    threat::VctSearch search{18};
    threat::VctLimits limits;
    int32_t claims = 0;
    int32_t verified = 0;

    // Searches for the side to move and plays a claim out.
    void Check(board::SearchBoard& b) {
        if (threat_test::Judge().HasFive(b)) return;
        const int32_t side = board::SideToMove(b);
        const threat::VctResult r = search.Find(b, side, limits);
        if (!r.Won()) return;
        ++claims;
        const threat_test::ClaimCheck check = threat_test::CheckClaim(b, side, r.move, search, limits, 20000);
        EXPECT_TRUE(check.held) << "claim " << r.move % N << "," << r.move / N << ": " << check.failure << "\n"
                                << threat_test::BoardText(b, N);
        if (check.held && check.complete) ++verified;
    }
};

TEST_F(VctClaims, EveryClaimHoldsAgainstEveryDefence) {
    limits.maxDepth = 6;
    limits.nodeBudget = 20000;
    std::mt19937 random(9);
    const int32_t rounds = 10 * threat_test::ORACLE_QUARTERS;
    for (int32_t round = 0; round < rounds; ++round) {
        for (const bool exactFive : {false, true}) {
            SetRules(N, exactFive);
            const std::vector<int32_t> game = SelfPlayGame(random);
            for (size_t before = 4; before <= 10 && before < game.size(); ++before) {
                board::SearchBoard b = BoardOf(game, game.size() - before);
                Check(b);
            }
            for (int32_t k = 0; k < 4; ++k) {
                board::SearchBoard b = test_support::RandomStonesInSquare(random, N, {6, 4, 8, 24, 10});
                Check(b);
            }
        }
    }
    std::printf("VctSearch claims on 9x9 boards: %d, verified against every defence: %d\n", claims, verified);
    EXPECT_GE(verified, 50);
}

}  // namespace
