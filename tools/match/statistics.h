#pragma once
// Match statistics from engine1's point of view: the score, the logistic Elo with its
// 95% interval, the likelihood of superiority and the sequential probability ratio
// test, under the trinomial model (one sample per game) or the pentanomial model (one
// sample per colour-swapped pair of games).
//
//   E(s)  = -400 log10(1/s - 1)
//   s     = mean x, sigma^2 = mean (x - s)^2 over the n samples
//   95%   = E(s -/+ 1.96 sigma / sqrt(n))
//   LOS   = Phi((s - 1/2) / (sigma / sqrt(n)))
//   LLR   = n (s1 - s0)(2s - s0 - s1) / (2 sigma^2), s_i = 1 / (1 + 10^(-elo_i / 400))
//   bounds log(beta / (1 - alpha)) and log((1 - beta) / alpha)
// With sigma = 0 there is no interval and no decision: the games repeat.
#include <array>
#include <cstdint>
#include <string>

namespace match {

// Points of engine1 in one game, counted in halves: 2 a win, 1 a draw, 0 a loss.
constexpr int32_t WIN_HALVES = 2;
constexpr int32_t DRAW_HALVES = 1;
constexpr int32_t LOSS_HALVES = 0;

enum Model : int32_t { TRINOMIAL = 0, PENTANOMIAL = 1 };

struct ResultCounts {
    int32_t wins = 0, draws = 0, losses = 0;  // engine1's games
    // Finished pairs by engine1's points in halves over both games: 0, 1, 2, 3, 4.
    std::array<int32_t, 5> pairs{};
};

void AddGame(ResultCounts& counts, int32_t halves);
void AddPair(ResultCounts& counts, int32_t halvesFirst, int32_t halvesSecond);
int32_t GameCount(const ResultCounts& counts);
int32_t PairCount(const ResultCounts& counts);

struct Estimate {
    Model model;
    int32_t samples;     // n: games or pairs
    double score;        // s
    double sigma;        // standard deviation of one sample
    bool noVariance;     // sigma == 0 (or no sample): no interval, no LOS, no decision
    double elo, eloLow, eloHigh;  // +-infinity at a score of 1 or 0
    double los;
};

Estimate EstimateStrength(const ResultCounts& counts, Model model);

double LogisticElo(double score);
double ScoreOfElo(double elo);
double NormalCdf(double z);

struct SprtSettings {
    bool enabled = false;
    double elo0 = 0, elo1 = 0;
    double alpha = 0.05, beta = 0.05;
};

enum SprtDecision : int32_t { SPRT_CONTINUE = 0, SPRT_H0 = 1, SPRT_H1 = 2, SPRT_NO_VARIANCE = 3 };

struct SprtState {
    double llr;
    double lower, upper;
    SprtDecision decision;  // SPRT_CONTINUE while the LLR is between the bounds
};

SprtState Sprt(const Estimate& estimate, const SprtSettings& settings);

// Reads "elo0=E0 elo1=E1 [alpha=A beta=B]" (the words may come as one or several
// arguments); false with a reason for anything else.
bool ParseSprtWord(const std::string& word, SprtSettings& settings, std::string& error);

// "+147.2", "-inf".
std::string FormatElo(double elo);

// One line of statistics: "Elo +24.9 [-11.1, +61.4], LOS 91.2% (trinomial, 200 games)"
// or "no variance: the games repeat (pentanomial, 40 pairs)".
std::string FormatEstimate(const Estimate& estimate);

// "LLR 0.59 [-2.94, +2.94]" with the decision when there is one.
std::string FormatSprt(const SprtState& state);

// "H1 accepted", "H0 accepted", "inconclusive" or the no-variance text.
const char* SprtVerdict(const SprtState& state);

}  // namespace match
