#include "match/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace match {
namespace {

ResultCounts Games(int32_t w, int32_t d, int32_t l) {
    ResultCounts c;
    c.wins = w;
    c.draws = d;
    c.losses = l;
    return c;
}

ResultCounts Pairs(std::array<int32_t, 5> pairs) {
    ResultCounts c;
    c.pairs = pairs;
    return c;
}

struct TableRow {
    const char* name;
    ResultCounts counts;
    Model model;
    double score, elo, low, high, los, llr;
};

// The reference table: LLR for elo0 = 0, elo1 = 10.
const TableRow TABLE[] = {
    {"W60 D20 L20", Games(60, 20, 20), TRINOMIAL, 0.7000, 147.2, 86.2, 218.3, 1.0000, 1.734},
    {"W120 D60 L100", Games(120, 60, 100), TRINOMIAL, 0.5357, 24.9, -11.1, 61.4, 0.9119, 0.589},
    {"W10 D1 L29", Games(10, 1, 29), TRINOMIAL, 0.2625, -179.5, -332.8, -72.9, 0.0003, -0.752},
    {"pairs 2, 8, 20, 12, 8", Pairs({2, 8, 20, 12, 8}), PENTANOMIAL, 0.5800, 56.1, 5.1, 109.5, 0.9846, 0.763},
};

TEST(Statistics, ReferenceTable) {
    SprtSettings sprt;
    sprt.enabled = true;
    sprt.elo0 = 0;
    sprt.elo1 = 10;
    for (const TableRow& row : TABLE) {
        SCOPED_TRACE(row.name);
        const Estimate e = EstimateStrength(row.counts, row.model);
        ASSERT_FALSE(e.noVariance);
        EXPECT_NEAR(e.score, row.score, 0.00005);
        EXPECT_NEAR(e.elo, row.elo, 0.05);
        EXPECT_NEAR(e.eloLow, row.low, 0.05);
        EXPECT_NEAR(e.eloHigh, row.high, 0.05);
        EXPECT_NEAR(e.los, row.los, 0.00005);
        const SprtState s = Sprt(e, sprt);
        EXPECT_NEAR(s.llr, row.llr, 0.0005);
        EXPECT_EQ(s.decision, SPRT_CONTINUE);
    }
}

TEST(Statistics, PrintedForm) {
    EXPECT_EQ(FormatEstimate(EstimateStrength(Games(60, 20, 20), TRINOMIAL)),
              "Elo +147.2 [+86.2, +218.3], LOS 100.0% (trinomial, 100 games)");
    EXPECT_EQ(FormatEstimate(EstimateStrength(Pairs({2, 8, 20, 12, 8}), PENTANOMIAL)),
              "Elo +56.1 [+5.1, +109.5], LOS 98.5% (pentanomial, 50 pairs)");
    SprtSettings sprt{true, 0, 10, 0.05, 0.05};
    EXPECT_EQ(FormatSprt(Sprt(EstimateStrength(Games(60, 20, 20), TRINOMIAL), sprt)), "LLR +1.73 [-2.94, +2.94]");
}

TEST(Statistics, NoVarianceWhenTheGamesRepeat) {
    // Two copies of a deterministic engine split every pair; a clean sweep has no
    // spread either. Neither gets an interval nor an SPRT decision.
    SprtSettings sprt{true, 0, 10, 0.05, 0.05};
    for (const ResultCounts& counts : {Pairs({0, 0, 40, 0, 0}), Pairs({0, 0, 0, 0, 12})}) {
        const Estimate e = EstimateStrength(counts, PENTANOMIAL);
        EXPECT_TRUE(e.noVariance);
        EXPECT_NE(FormatEstimate(e).find("no variance: the games repeat"), std::string::npos);
        EXPECT_EQ(Sprt(e, sprt).decision, SPRT_NO_VARIANCE);
        EXPECT_STREQ(SprtVerdict(Sprt(e, sprt)), "no variance: the games repeat");
    }
    EXPECT_NEAR(EstimateStrength(Pairs({0, 0, 40, 0, 0}), PENTANOMIAL).score, 0.5, 1e-12);
    // An interval that reaches a score of 1 is open at the top.
    const Estimate sweep = EstimateStrength(Games(9, 1, 0), TRINOMIAL);
    EXPECT_FALSE(sweep.noVariance);
    EXPECT_EQ(FormatElo(sweep.eloHigh), "+inf");
}

TEST(Statistics, BoundsAndParsing) {
    SprtSettings sprt;
    std::string error;
    for (const char* word : {"elo0=0", "elo1=20", "alpha=0.05", "beta=0.1"}) EXPECT_TRUE(ParseSprtWord(word, sprt, error));
    EXPECT_TRUE(sprt.enabled);
    EXPECT_DOUBLE_EQ(sprt.elo1, 20);
    EXPECT_DOUBLE_EQ(sprt.beta, 0.1);
    const SprtState s = Sprt(EstimateStrength(Games(1, 1, 1), TRINOMIAL), SprtSettings{true, 0, 20, 0.05, 0.05});
    EXPECT_NEAR(s.lower, -2.944, 0.0005);
    EXPECT_NEAR(s.upper, 2.944, 0.0005);
    for (const char* bad : {"elo0", "elo0=x", "gamma=1", "alpha=0", "beta=0.7", "elo1=inf"})
        EXPECT_FALSE(ParseSprtWord(bad, sprt, error)) << bad;
}

// Plays a stream of pairs drawn from the given pentanomial probabilities through the
// test until it decides; returns the decision and the pairs it took.
SprtDecision RunStream(const std::array<double, 5>& probabilities, const SprtSettings& sprt, uint64_t seed,
                       int32_t& pairsTaken) {
    std::mt19937_64 random(seed);
    std::discrete_distribution<int32_t> draw(probabilities.begin(), probabilities.end());
    ResultCounts counts;
    for (pairsTaken = 1; pairsTaken <= 100000; ++pairsTaken) {
        ++counts.pairs[static_cast<size_t>(draw(random))];
        const SprtDecision d = Sprt(EstimateStrength(counts, PENTANOMIAL), sprt).decision;
        if (d == SPRT_H0 || d == SPRT_H1) return d;
    }
    return SPRT_CONTINUE;
}

TEST(Sprt, SyntheticStreamsReachTheKnownOutcome) {
    const SprtSettings sprt{true, 0, 20, 0.05, 0.05};
    // Pair scores 0, 1/4, 1/2, 3/4, 1 with these chances; their means are the true scores.
    const std::array<double, 5> weak = {0.30, 0.25, 0.30, 0.10, 0.05};    // s = 0.3375, far below H0
    const std::array<double, 5> strong = {0.02, 0.10, 0.38, 0.30, 0.20};  // s = 0.6400, far above H1
    const std::array<double, 5> equal = {0.10, 0.20, 0.40, 0.20, 0.10};   // s = 0.5 exactly: H0
    struct Case {
        const char* name;
        std::array<double, 5> p;
        SprtDecision want;
        int32_t maxPairs;
    };
    for (const Case& c : {Case{"weak", weak, SPRT_H0, 100}, Case{"strong", strong, SPRT_H1, 150},
                          Case{"equal", equal, SPRT_H0, 5000}}) {
        SCOPED_TRACE(c.name);
        int32_t wrong = 0;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            int32_t pairs = 0;
            const SprtDecision d = RunStream(c.p, sprt, seed, pairs);
            ASSERT_NE(d, SPRT_CONTINUE);
            wrong += d != c.want;
            if (d == c.want) {
                EXPECT_LE(pairs, c.maxPairs) << "seed " << seed;
            }
        }
        // alpha = beta = 0.05: at Elo 0 exactly, about one stream in twenty may err.
        EXPECT_LE(wrong, c.want == SPRT_H0 && c.p == equal ? 3 : 0);
    }
}

TEST(Sprt, TrinomialStreamDecidesToo) {
    // W-D-L as games come: a 3:1 winner (s = 0.75, sigma^2 = 0.1875) gains an LLR of
    // about 0.036 a game against elo1 = 20, so it crosses +2.944 in about 80 games.
    const SprtSettings sprt{true, 0, 20, 0.05, 0.05};
    ResultCounts counts;
    SprtDecision d = SPRT_CONTINUE;
    int32_t games = 0;
    while ((d == SPRT_CONTINUE || d == SPRT_NO_VARIANCE) && games < 1000) {
        AddGame(counts, games % 4 == 3 ? LOSS_HALVES : WIN_HALVES);
        ++games;
        d = Sprt(EstimateStrength(counts, TRINOMIAL), sprt).decision;
        if (games == 1) {
            EXPECT_EQ(d, SPRT_NO_VARIANCE);
        }
    }
    EXPECT_EQ(d, SPRT_H1);
    EXPECT_GT(games, 60);
    EXPECT_LT(games, 100);
}

}  // namespace
}  // namespace match
