/*
 * Turns counts of games or pairs into a score with its error, an Elo interval and a sequential
 * test decision, and formats them as text. EstimateStrength reduces either model to the same three
 * numbers (samples, mean, deviation), so Sprt and the formatters need not know how the samples
 * were made. The noVariance flag it sets must be checked before the interval, the likelihood of
 * superiority or the ratio is used, as those are not computed then.
 */
#include "match/statistics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace match {
namespace {

constexpr double Z95 = 1.96;

// Mean and population deviation of samples valued value[i] with weight count[i].
template <size_t N>
void MeanAndSigma(const std::array<double, N>& value, const std::array<int32_t, N>& count, int32_t& n,
                  double& mean, double& sigma) {
    n = 0;
    double sum = 0;
    for (size_t i = 0; i < N; ++i) {
        n += count[i];
        sum += value[i] * count[i];
    }
    // No samples give an even score, hence an Elo of 0, instead of a division by zero.
    mean = n > 0 ? sum / n : 0.5;
    double squares = 0;
    for (size_t i = 0; i < N; ++i) squares += count[i] * (value[i] - mean) * (value[i] - mean);
    sigma = n > 0 ? std::sqrt(squares / n) : 0;
}

bool ParseDouble(std::string_view text, double& value) {
    if (text.empty()) return false;
    // strtod needs a terminated string, which a view does not promise, hence the copy. The end
    // check then rejects trailing text such as "5x".
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

}  // namespace

void AddGame(ResultCounts& counts, int32_t halves) {
    (halves == WIN_HALVES ? counts.wins : halves == DRAW_HALVES ? counts.draws : counts.losses) += 1;
}

void AddPair(ResultCounts& counts, int32_t halvesFirst, int32_t halvesSecond) {
    // The sum is the index: a win and a draw give 2 + 1 = 3. Both arguments must be halves from 0
    // to 2 to stay within the five slots.
    ++counts.pairs[static_cast<size_t>(halvesFirst + halvesSecond)];
}

int32_t GameCount(const ResultCounts& counts) {
    return counts.wins + counts.draws + counts.losses;
}

int32_t PairCount(const ResultCounts& counts) {
    int32_t n = 0;
    for (const int32_t c : counts.pairs) n += c;
    return n;
}

double LogisticElo(double score) {
    // Scores at or beyond the ends map to infinities. EstimateStrength relies on this, because an
    // interval edge can fall below 0 or above 1.
    if (score <= 0) return -std::numeric_limits<double>::infinity();
    if (score >= 1) return std::numeric_limits<double>::infinity();
    return -400.0 * std::log10(1.0 / score - 1.0);
}

double ScoreOfElo(double elo) {
    return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

double NormalCdf(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// Pair values are scaled to 0..1 like game values, so both models give a score on one scale. Three
// wins and a loss in the trinomial model give a score of 0.75, a sigma of 0.433 and an Elo of
// about +191.
Estimate EstimateStrength(const ResultCounts& counts, Model model) {
    Estimate e{};
    e.model = model;
    if (model == TRINOMIAL)
        MeanAndSigma<3>({1.0, 0.5, 0.0}, {counts.wins, counts.draws, counts.losses}, e.samples, e.score, e.sigma);
    else
        MeanAndSigma<5>({0.0, 0.25, 0.5, 0.75, 1.0}, counts.pairs, e.samples, e.score, e.sigma);
    e.elo = LogisticElo(e.score);
    e.noVariance = e.samples == 0 || e.sigma <= 0;
    if (!e.noVariance) {
        // The interval is taken on the score and its edges are then converted, so it is not
        // symmetric in Elo. For three wins and a loss half is 0.424: the low edge 0.326 gives
        // about -126, the high edge 1.174 gives +infinity.
        const double half = Z95 * e.sigma / std::sqrt(static_cast<double>(e.samples));
        e.eloLow = LogisticElo(e.score - half);
        e.eloHigh = LogisticElo(e.score + half);
        e.los = NormalCdf((e.score - 0.5) / (e.sigma / std::sqrt(static_cast<double>(e.samples))));
    }
    return e;
}

SprtState Sprt(const Estimate& estimate, const SprtSettings& settings) {
    SprtState state{};
    // With alpha and beta at 0.05 the bounds are log(0.05 / 0.95) = -2.94 and log(0.95 / 0.05) =
    // +2.94. The bounds are set before the variance check because FormatSprt prints them in either
    // case.
    state.lower = std::log(settings.beta / (1 - settings.alpha));
    state.upper = std::log((1 - settings.beta) / settings.alpha);
    if (estimate.noVariance) {
        state.decision = SPRT_NO_VARIANCE;
        return state;
    }
    const double s0 = ScoreOfElo(settings.elo0);
    const double s1 = ScoreOfElo(settings.elo1);
    // The ratio is zero when the score lies midway between s0 and s1 and grows towards the nearer
    // hypothesis. Equal elo0 and elo1 make it zero whatever the score, so the test stays
    // inconclusive.
    state.llr = estimate.samples * (s1 - s0) * (2 * estimate.score - s0 - s1) /
                (2 * estimate.sigma * estimate.sigma);
    state.decision = state.llr >= state.upper   ? SPRT_H1
                     : state.llr <= state.lower ? SPRT_H0
                                                : SPRT_CONTINUE;
    return state;
}

// Handles one key=value word per call and leaves the settings untouched on failure. An alpha or
// beta outside (0, 0.5) falls through to the last branch and gets the same error as an unknown
// key. That range keeps the lower bound negative and the upper one positive.
bool ParseSprtWord(const std::string& word, SprtSettings& settings, std::string& error) {
    const auto eq = word.find('=');
    double value = 0;
    if (eq == std::string::npos || !ParseDouble(std::string_view(word).substr(eq + 1), value)) {
        error = "--sprt takes elo0=E0 elo1=E1 [alpha=A beta=B], got '" + word + "'";
        return false;
    }
    const std::string key = word.substr(0, eq);
    if (key == "elo0") {
        settings.elo0 = value;
    } else if (key == "elo1") {
        settings.elo1 = value;
    } else if ((key == "alpha" || key == "beta") && value > 0 && value < 0.5) {
        (key == "alpha" ? settings.alpha : settings.beta) = value;
    } else {
        error = "--sprt: '" + word + "' is not elo0=, elo1=, alpha= or beta= (alpha and beta in (0, 0.5))";
        return false;
    }
    settings.enabled = true;
    return true;
}

std::string FormatElo(double elo) {
    if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", elo);
    return text;
}

std::string FormatEstimate(const Estimate& e) {
    const std::string model = e.model == PENTANOMIAL ? "pentanomial, " + std::to_string(e.samples) + " pairs"
                                                     : "trinomial, " + std::to_string(e.samples) + " games";
    // This case comes before the variance one because EstimateStrength sets noVariance for zero
    // samples too, and an empty match should not be reported as repeating games.
    if (e.samples == 0) return std::string("no result yet (") + (e.model == PENTANOMIAL ? "pentanomial, 0 pairs)" : "trinomial, 0 games)");
    if (e.noVariance) return "no variance: the games repeat (" + model + ")";
    char los[32];
    std::snprintf(los, sizeof los, "%.1f%%", 100 * e.los);
    return "Elo " + FormatElo(e.elo) + " [" + FormatElo(e.eloLow) + ", " + FormatElo(e.eloHigh) + "], LOS " + los +
           " (" + model + ")";
}

std::string FormatSprt(const SprtState& state) {
    char text[96];
    if (state.decision == SPRT_NO_VARIANCE)
        std::snprintf(text, sizeof text, "LLR - [%+.2f, %+.2f]", state.lower, state.upper);
    else
        std::snprintf(text, sizeof text, "LLR %+.2f [%+.2f, %+.2f]", state.llr, state.lower, state.upper);
    return text;
}

const char* SprtVerdict(const SprtState& state) {
    switch (state.decision) {
        case SPRT_H0: return "H0 accepted";
        case SPRT_H1: return "H1 accepted";
        case SPRT_NO_VARIANCE: return "no variance: the games repeat";
        default: return "inconclusive";
    }
}

}  // namespace match
