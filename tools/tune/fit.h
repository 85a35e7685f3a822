#pragma once
// korvessa-tune's two fits over a training set, one rule at a time:
//   - the evaluation: sigmoid(value / scale) against the mean result of the side to move,
//     by cross-entropy, each position weighted by its games; the scale first (the tables
//     held), then the tables (the scale held), by minibatch gradient descent with Adam,
//     optional L2 toward the starting tables, stopping on the held-out part;
//   - the move order: a softmax over the candidate cells' static order scores against the
//     moves played, fitted the same way.
// Integer tables come from rounding the fitted ones.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tune/eval_features.h"
#include "tune/training_set.h"

namespace tune {

struct FitSettings {
    int32_t epochs = 30;
    int32_t batch = 256;
    double learningRate = 2.0;    // Adam's step, in table units
    double l2 = 0;                // weight of the pull toward the starting tables
    int32_t patience = 3;         // epochs without a better held-out loss before stopping
    double scale = 0;             // > 0: held at this value instead of fitted
    double orderTemperature = 50; // order-score units per unit of the softmax
    uint32_t seed = 1;            // the minibatch order
};

// One position of a rule's fit, read from the set.
struct EvalSample {
    EvalCounts counts;
    double result;  // mean, from the side to move's view
    double weight;  // games
};
struct OrderSample {
    std::vector<OrderCounts> candidates;
    std::vector<std::pair<int32_t, double>> played;  // index into candidates, games that played it
};

// The set's positions of one rule (FREE or EXACT) as samples, added to out.
void EvalSamples(const std::vector<TrainingPosition>& positions, tools::Rule rule, std::vector<EvalSample>& out);
void OrderSamples(const std::vector<TrainingPosition>& positions, tools::Rule rule, std::vector<OrderSample>& out);

// Mean cross-entropy (per game) of the evaluation samples under the tables and scale.
double EvalLoss(const std::vector<EvalSample>& samples, const Tables& tables, double scale);
// Mean cross-entropy (per game) of the moves played under the order softmax.
double OrderLoss(const std::vector<OrderSample>& samples, const Tables& tables, double temperature);

// The scale that minimises EvalLoss with the tables held.
double FitScale(const std::vector<EvalSample>& samples, const Tables& tables);

struct FitReport {
    double scale = 0;
    double evalTrainBefore = 0, evalTrainAfter = 0, evalHeldBefore = 0, evalHeldAfter = 0;
    double orderTrainBefore = 0, orderTrainAfter = 0, orderHeldBefore = 0, orderHeldAfter = 0;
    int32_t evalEpochs = 0, orderEpochs = 0;
};

// A progress line per epoch: "eval" or "order", the epoch, train loss, held-out loss.
using ProgressLine = std::function<void(const char* what, int32_t epoch, double train, double heldOut)>;

// Fits tables (starting from, and pulled toward, `start`) on the samples; held-out
// samples decide when to stop. Either sample list may be empty: that part is not fitted.
Tables FitTables(const Tables& start, const std::vector<EvalSample>& evalTrain, const std::vector<EvalSample>& evalHeld,
                 const std::vector<OrderSample>& orderTrain, const std::vector<OrderSample>& orderHeld,
                 const FitSettings& settings, FitReport& report, const ProgressLine& progress);

}  // namespace tune
