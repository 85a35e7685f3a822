/*
 * Fits the evaluation and move order tables to training positions by gradient descent. EvalSamples
 * and OrderSamples first turn the positions of one rule into counts, so the fit itself works on
 * linear dot products and never touches a board. FitTables then runs two independent descents
 * through the shared Descend loop, one with a logistic loss against game results and one with a
 * softmax loss against the moves played. Descend returns the tables with the best held-out loss,
 * not the last ones.
 */
#include "tune/fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "common/plus_rule.h"
#include "plus/board/pattern_board.h"

namespace tune {
namespace {

using plus::board::PatternBoard;

// All black stones go down before the white ones, not in game order, so the side to move is set
// from the position at the end.
PatternBoard BoardOf(const TrainingPosition& p) {
    PatternBoard b(p.size, tools::PlusRule(p.rule));
    for (const int32_t code : p.black) b.PlayAs(plus::board::CodeToCell(code), plus::board::BLACK);
    for (const int32_t code : p.white) b.PlayAs(plus::board::CodeToCell(code), plus::board::WHITE);
    b.SetSideToMove(p.BlackToMove() ? plus::board::BLACK : plus::board::WHITE);
    return b;
}

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// Cross-entropy of a predicted probability against a result, kept finite.
double CrossEntropy(double p, double result) {
    // Without the clamp a saturated sigmoid would give log(0). It caps the cost of a fully wrong
    // prediction at about 27.6.
    p = std::clamp(p, 1e-12, 1 - 1e-12);
    return -(result * std::log(p) + (1 - result) * std::log(1 - p));
}

using EvalTable = std::array<double, EVAL_ENTRIES>;
using OrderTable = std::array<double, ORDER_ENTRIES>;

// The softmax of the order scores of a sample's candidates.
std::vector<double> Softmax(const OrderSample& s, const OrderTable& order, double temperature) {
    std::vector<double> z(s.candidates.size());
    // Subtracting the largest score makes the biggest exponent 0, so exp cannot overflow and the
    // sum is at least 1. Scores 2 and 0 at temperature 1 become 1 and 0.135, then 0.88 and 0.12.
    double top = -1e300;
    for (size_t i = 0; i < z.size(); ++i) top = std::max(top, z[i] = Dot(s.candidates[i], order) / temperature);
    double sum = 0;
    for (double& v : z) sum += v = std::exp(v - top);
    for (double& v : z) v /= sum;
    return z;
}

// Gradient steps scaled per parameter by running means of the gradient (m) and of its square (v).
// The state belongs to one parameter vector, so each descent makes its own.
struct Adam {
    std::vector<double> m, v;
    int64_t t = 0;
    explicit Adam(size_t n) : m(n, 0), v(n, 0) {}
    void Step(double* params, const std::vector<double>& grad, const std::vector<bool>& fitted, double rate) {
        ++t;
        const double b1 = 0.9, b2 = 0.999;
        for (size_t i = 0; i < grad.size(); ++i) {
            // Entries outside the mask are skipped entirely, so neither the loss gradient nor the
            // pull towards the anchor can move them.
            if (!fitted[i]) continue;
            m[i] = b1 * m[i] + (1 - b1) * grad[i];
            v[i] = b2 * v[i] + (1 - b2) * grad[i] * grad[i];
            // The means start at zero and are too small at first; the division corrects that. At t
            // = 1 it gives back the gradient itself, so the first step has a size of about the
            // learning rate, whatever the gradient's scale.
            const double mh = m[i] / (1 - std::pow(b1, double(t)));
            const double vh = v[i] / (1 - std::pow(b2, double(t)));
            params[i] -= rate * mh / (std::sqrt(vh) + 1e-9);
        }
    }
};

// Which of a table's entries the descent moves (the others keep their start values).
std::vector<bool> FittedMask(int32_t entries, bool (*fitted)(int32_t)) {
    std::vector<bool> mask(static_cast<size_t>(entries));
    for (int32_t i = 0; i < entries; ++i) mask[size_t(i)] = fitted(i);
    return mask;
}

// The shared loop of both fits: epochs of shuffled minibatches, the best held-out tables kept.
template <typename Sample, size_t N, typename Gradient, typename Loss>
void Descend(std::array<double, N>& params, const std::array<double, N>& anchor, const std::vector<bool>& fitted,
             const std::vector<Sample>& train, const std::vector<Sample>& held, const FitSettings& settings,
             const char* what, Gradient gradient, Loss loss, const ProgressLine& progress, int32_t& epochs) {
    // A fixed seed makes the shuffles, and so the fit, repeatable with the same library and data.
    std::mt19937 rng(settings.seed);
    std::vector<size_t> order(train.size());
    std::iota(order.begin(), order.end(), size_t(0));
    Adam adam(N);
    std::array<double, N> best = params;
    // The start tables are the first candidate for best, so the result is never worse than them on
    // the loss used for choosing. With no held-out samples the training set does the choosing.
    double bestHeld = loss(held.empty() ? train : held, params);
    int32_t worse = 0;
    epochs = 0;
    for (int32_t epoch = 1; epoch <= settings.epochs; ++epoch) {
        std::shuffle(order.begin(), order.end(), rng);
        // The last batch may be short: 10 samples in batches of 4 give 4, 4 and 2. The batch size
        // must be positive, or the loop would not advance.
        for (size_t from = 0; from < order.size(); from += size_t(settings.batch)) {
            std::vector<double> grad(N, 0.0);
            double weight = 0;
            const size_t to = std::min(order.size(), from + size_t(settings.batch));
            for (size_t k = from; k < to; ++k) weight += gradient(train[order[k]], params, grad);
            // A batch without weight has no mean gradient; skipping it avoids dividing by zero and
            // leaves the step count alone.
            if (weight <= 0) continue;
            // Dividing by the weight makes the step independent of batch size. The second term is
            // the derivative of l2 x (param - anchor)^2, which pulls towards the start tables
            // rather than zero; the reported losses leave this penalty out.
            for (size_t i = 0; i < N; ++i) grad[i] = grad[i] / weight + 2 * settings.l2 * (params[i] - anchor[i]);
            adam.Step(params.data(), grad, fitted, settings.learningRate);
        }
        const double trainLoss = loss(train, params);
        const double heldLoss = loss(held.empty() ? train : held, params);
        if (progress) progress(what, epoch, trainLoss, heldLoss);
        epochs = epoch;
        // Only a gain above 1e-9 counts as progress, so rounding noise cannot reset the patience.
        // The epoch count includes the epochs run after the best one.
        if (heldLoss < bestHeld - 1e-9) {
            bestHeld = heldLoss;
            best = params;
            worse = 0;
        } else if (++worse >= settings.patience) {
            break;
        }
    }
    params = best;
}

}  // namespace

// Appends to out without clearing it, one sample per position of the rule. The number of games is
// the weight, so a position seen often counts for more.
void EvalSamples(const std::vector<TrainingPosition>& positions, tools::Rule rule, std::vector<EvalSample>& out) {
    for (const TrainingPosition& p : positions) {
        if (p.rule != rule) continue;
        const PatternBoard b = BoardOf(p);
        out.push_back({CountEvaluation(b), p.MeanResult(), double(p.games)});
    }
}

void OrderSamples(const std::vector<TrainingPosition>& positions, tools::Rule rule, std::vector<OrderSample>& out) {
    for (const TrainingPosition& p : positions) {
        if (p.rule != rule) continue;
        const PatternBoard b = BoardOf(p);
        OrderSample s;
        std::vector<int32_t> cells;
        // The cells list runs parallel to the candidates, so an index found in it is also the
        // index of the counts, and of the probability in Softmax.
        b.ForEachCandidate([&](int32_t cell) {
            cells.push_back(cell);
            s.candidates.push_back(CountOrder(b, cell));
        });
        for (const PlayedMove& m : p.moves) {
            const auto it = std::find(cells.begin(), cells.end(), plus::board::CodeToCell(m.code));
            // A played move that is not a candidate has no score to raise, so it is dropped. A
            // position left with no played move is dropped as well.
            if (it != cells.end()) s.played.push_back({int32_t(it - cells.begin()), m.count});
        }
        if (!s.played.empty()) out.push_back(std::move(s));
    }
}

namespace {

double EvalLossOf(const std::vector<EvalSample>& samples, const EvalTable& eval, double scale) {
    double sum = 0, weight = 0;
    for (const EvalSample& s : samples) {
        sum += s.weight * CrossEntropy(Sigmoid(Dot(s.counts, eval) / scale), s.result);
        weight += s.weight;
    }
    return weight > 0 ? sum / weight : 0;
}

double OrderLossOf(const std::vector<OrderSample>& samples, const OrderTable& order, double temperature) {
    double sum = 0, weight = 0;
    for (const OrderSample& s : samples) {
        const std::vector<double> p = Softmax(s, order, temperature);
        for (const auto& [index, count] : s.played) {
            // Scores far below the top can underflow to a probability of 0; the floor keeps the
            // logarithm finite.
            sum -= count * std::log(std::max(p[size_t(index)], 1e-300));
            weight += count;
        }
    }
    return weight > 0 ? sum / weight : 0;
}

}  // namespace

double EvalLoss(const std::vector<EvalSample>& samples, const Tables& tables, double scale) {
    return EvalLossOf(samples, tables.eval, scale);
}

double OrderLoss(const std::vector<OrderSample>& samples, const Tables& tables, double temperature) {
    return OrderLossOf(samples, tables.order, temperature);
}

// Golden-section search on the logarithm of the scale.
double FitScale(const std::vector<EvalSample>& samples, const Tables& tables) {
    double lo = std::log(10.0), hi = std::log(100000.0);
    const double g = (std::sqrt(5.0) - 1) / 2;
    auto loss = [&](double x) { return EvalLoss(samples, tables, std::exp(x)); };
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = loss(a), fb = loss(b);
    for (int32_t i = 0; i < 60; ++i) {
        if (fa < fb) {
            // The golden ratio puts one old inner point exactly where a new one is needed, so each
            // round costs one loss evaluation. The assignments depend on their order: hi takes the
            // old b before b is overwritten, and a is computed from the new hi.
            hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = loss(a);
        } else {
            lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = loss(b);
        }
    }
    return std::exp((lo + hi) / 2);
}

Tables FitTables(const Tables& start, const std::vector<EvalSample>& evalTrain, const std::vector<EvalSample>& evalHeld,
                 const std::vector<OrderSample>& orderTrain, const std::vector<OrderSample>& orderHeld,
                 const FitSettings& settings, FitReport& report, const ProgressLine& progress) {
    // A part without training samples is skipped: its tables come back as they started and its
    // report fields are not written.
    Tables t = start;
    if (!evalTrain.empty()) {
        // The scale is chosen once on the start tables and then held, so the losses before and
        // after the fit are comparable.
        report.scale = settings.scale > 0 ? settings.scale : FitScale(evalTrain, start);
        const double scale = report.scale;
        report.evalTrainBefore = EvalLoss(evalTrain, t, scale);
        // An empty held-out set makes this 0, which means no data rather than a perfect fit.
        report.evalHeldBefore = EvalLoss(evalHeld, t, scale);
        const std::vector<bool> fitted = FittedMask(EVAL_ENTRIES, FittedEvalEntry);
        auto gradient = [scale](const EvalSample& s, const EvalTable& params, std::vector<double>& grad) {
            const double p = Sigmoid(Dot(s.counts, params) / scale);
            // For a logistic loss the slope by the evaluation is (p - result) / scale. With weight
            // 2, p 0.7, result 0.5 and scale 100 it is 0.004, and an entry counted 3 times gets
            // 0.012. Returning the weight lets Descend average over the batch.
            const double g = s.weight * (p - s.result) / scale;
            for (size_t i = 0; i < grad.size(); ++i) grad[i] += g * s.counts[i];
            return s.weight;
        };
        auto loss = [scale](const std::vector<EvalSample>& samples, const EvalTable& params) {
            return EvalLossOf(samples, params, scale);
        };
        Descend(t.eval, start.eval, fitted, evalTrain, evalHeld, settings, "eval", gradient, loss, progress,
                report.evalEpochs);
        report.evalTrainAfter = EvalLoss(evalTrain, t, scale);
        report.evalHeldAfter = EvalLoss(evalHeld, t, scale);
    }
    if (!orderTrain.empty()) {
        const double temperature = settings.orderTemperature;
        report.orderTrainBefore = OrderLoss(orderTrain, t, temperature);
        report.orderHeldBefore = OrderLoss(orderHeld, t, temperature);
        // A constant added to every score changes no softmax: the dead line and the empty
        // class stay as they are (and the fours' lines, as in the evaluation).
        const std::vector<bool> fitted = FittedMask(ORDER_ENTRIES, FittedOrderEntry);
        auto gradient = [temperature](const OrderSample& s, const OrderTable& params, std::vector<double>& grad) {
            const std::vector<double> p = Softmax(s, params, temperature);
            // The gradient of the moves' cross-entropy: (total x p - count) per candidate.
            std::vector<double> coefficient(s.candidates.size());
            double weight = 0;
            for (const auto& [index, count] : s.played) {
                coefficient[size_t(index)] -= count;
                weight += count;
            }
            // With moves played 3 and 1 times and probabilities 0.5, 0.3 and 0.2, the factors
            // before the temperature are -1, 0.2 and 0.8. They sum to zero: raising the played
            // moves' scores means lowering others. Candidates that were never played still take
            // part through their probability.
            for (size_t c = 0; c < s.candidates.size(); ++c) {
                const double k = (coefficient[c] + weight * p[c]) / temperature;
                if (k == 0) continue;
                for (size_t i = 0; i < grad.size(); ++i) grad[i] += k * s.candidates[c][i];
            }
            return weight;
        };
        auto loss = [temperature](const std::vector<OrderSample>& samples, const OrderTable& params) {
            return OrderLossOf(samples, params, temperature);
        };
        Descend(t.order, start.order, fitted, orderTrain, orderHeld, settings, "order", gradient, loss, progress,
                report.orderEpochs);
        report.orderTrainAfter = OrderLoss(orderTrain, t, temperature);
        report.orderHeldAfter = OrderLoss(orderHeld, t, temperature);
    }
    return t;
}

}  // namespace tune
