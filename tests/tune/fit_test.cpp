// korvessa-tune's fits: the counts reproduce Korvessa Plus's own evaluation and order
// scores, a fit recovers the tables a synthetic set was drawn from, and the written tables
// read back as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "plus/eval/evaluation.h"
#include "tune/eval_features.h"
#include "tune/fit.h"
#include "tune/tuned_tables_file.h"

namespace tune {
namespace {

using plus::board::PatternBoard;

// Positions of random play around the stones, none with a five-point for either side.
std::vector<PatternBoard> RandomPositions(int32_t count, bool exactFive, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<PatternBoard> out;
    while (int32_t(out.size()) < count) {
        PatternBoard b(15, exactFive);
        const int32_t stones = 4 + int32_t(rng() % 36);
        b.Play(plus::board::CellAt(7, 7));
        for (int32_t i = 1; i < stones; ++i) {
            std::vector<int32_t> cells;
            b.ForEachCandidate([&](int32_t c) { cells.push_back(c); });
            b.Play(cells[rng() % cells.size()]);
            if (b.Count(plus::board::BLACK, plus::board::C_FIVE) + b.Count(plus::board::WHITE, plus::board::C_FIVE) > 0)
                break;
        }
        if (b.Count(plus::board::BLACK, plus::board::C_FIVE) + b.Count(plus::board::WHITE, plus::board::C_FIVE) == 0)
            out.push_back(b);
    }
    return out;
}

TEST(TuneModel, CountsGiveTheEvaluationAndOrderScoresOfTheBoard) {
    for (const bool exactFive : {false, true}) {
        const Tables hand = HandTables(exactFive);
        for (PatternBoard& b : RandomPositions(200, exactFive, exactFive ? 2 : 1)) {
            EXPECT_EQ(Dot(CountEvaluation(b), hand.eval), plus::eval::Evaluate(b));
            const plus::board::Stone me = b.SideToMove();
            b.ForEachCandidate([&](int32_t cell) {
                EXPECT_EQ(Dot(CountOrder(b, cell), hand.order),
                          2 * b.ScoreOf(cell, me) + b.ScoreOf(cell, plus::board::Opponent(me)));
            });
        }
    }
}

// A table drawn from the hand-set one: every fitted entry moved by a third of its size and
// at least 12 units either way.
Tables Perturbed(const Tables& hand, uint32_t seed) {
    std::mt19937 rng(seed);
    Tables t = hand;
    for (int32_t i = 0; i < EVAL_ENTRIES; ++i) {
        if (!FittedEvalEntry(i)) continue;
        const double step = std::max(12.0, std::abs(hand.eval[size_t(i)]) / 3);
        t.eval[size_t(i)] += (rng() % 2 ? step : -step);
    }
    for (int32_t i = 0; i < ORDER_ENTRIES; ++i) {
        if (!FittedOrderEntry(i)) continue;
        const double step = std::max(12.0, std::abs(hand.order[size_t(i)]) / 3);
        t.order[size_t(i)] += (rng() % 2 ? step : -step);
    }
    return t;
}

TEST(TuneFit, RecoversTheTablesOfASyntheticSet) {
    const Tables hand = HandSetTables();
    const Tables truth = Perturbed(hand, 7);
    constexpr double SCALE = 300;
    constexpr double TEMPERATURE = 50;
    std::vector<PatternBoard> boards = RandomPositions(1500, false, 11);
    // The results are the truth's own probabilities, and each move is played as often as the
    // truth's softmax says.
    std::vector<EvalSample> evalTrain, evalHeld;
    std::vector<OrderSample> orderTrain, orderHeld;
    std::array<int32_t, EVAL_ENTRIES> seen{};
    std::array<int32_t, ORDER_ENTRIES> seenOrder{};
    for (size_t i = 0; i < boards.size(); ++i) {
        const EvalCounts counts = CountEvaluation(boards[i]);
        const double p = 1 / (1 + std::exp(-Dot(counts, truth.eval) / SCALE));
        OrderSample s;
        boards[i].ForEachCandidate([&](int32_t cell) { s.candidates.push_back(CountOrder(boards[i], cell)); });
        std::vector<double> z;
        double top = -1e300, sum = 0;
        for (const OrderCounts& c : s.candidates) top = std::max(top, z.emplace_back(Dot(c, truth.order) / TEMPERATURE));
        for (double& v : z) sum += v = std::exp(v - top);
        for (size_t c = 0; c < z.size(); ++c) s.played.push_back({int32_t(c), z[c] / sum});
        const bool held = i % 10 == 0;
        (held ? evalHeld : evalTrain).push_back({counts, p, 1.0});
        if (!held)
            for (int32_t e = 0; e < EVAL_ENTRIES; ++e) seen[size_t(e)] += counts[size_t(e)] != 0;
        // The move order's fit costs a candidate list a position: one position in four.
        if (i % 4 != 1 && i % 10 != 0) continue;
        (held ? orderHeld : orderTrain).push_back(s);
        if (held) continue;
        // Only a candidate in contention (neither all but certain nor all but never chosen)
        // tells the fit something of its scores.
        for (size_t c = 0; c < z.size(); ++c) {
            if (z[c] / sum < 0.01 || z[c] / sum > 0.99) continue;
            for (int32_t e = 0; e < ORDER_ENTRIES; ++e) seenOrder[size_t(e)] += s.candidates[c][size_t(e)] != 0;
        }
    }
    FitSettings settings;
    settings.scale = SCALE;
    settings.orderTemperature = TEMPERATURE;
    settings.epochs = 100;
    settings.patience = 100;
    settings.batch = 64;
    settings.learningRate = 5.0;
    FitReport report;
    // The tables of the part held out are worse than the fitted ones there too; the fit
    // itself stops on the training part, whose best tables are the truth.
    const Tables fitted = FitTables(hand, evalTrain, {}, orderTrain, {}, settings, report, nullptr);
    EXPECT_LT(EvalLoss(evalHeld, fitted, SCALE), EvalLoss(evalHeld, hand, SCALE));
    EXPECT_LT(OrderLoss(orderHeld, fitted, TEMPERATURE), OrderLoss(orderHeld, hand, TEMPERATURE));
    // Every entry seen in at least 50 positions (for the order, in 50 candidates in
    // contention): within 6 units of the truth, which the hand-set start (at least 12 away)
    // is not.
    int32_t checked = 0;
    for (int32_t e = 0; e < EVAL_ENTRIES; ++e) {
        if (!FittedEvalEntry(e) || seen[size_t(e)] < 50) continue;
        ++checked;
        ASSERT_GT(std::abs(hand.eval[size_t(e)] - truth.eval[size_t(e)]), 6.0);
        EXPECT_NEAR(fitted.eval[size_t(e)], truth.eval[size_t(e)], 6.0) << "evaluation entry " << e;
    }
    for (int32_t e = 0; e < ORDER_ENTRIES; ++e) {
        if (!FittedOrderEntry(e) || seenOrder[size_t(e)] < 50) continue;
        ++checked;
        ASSERT_GT(std::abs(hand.order[size_t(e)] - truth.order[size_t(e)]), 6.0);
        EXPECT_NEAR(fitted.order[size_t(e)], truth.order[size_t(e)], 6.0) << "order entry " << e << " seen " << seenOrder[size_t(e)];
    }
    EXPECT_GE(checked, 30);
}

TEST(TuneFit, TheScaleFitFindsTheScaleOfItsData) {
    const Tables hand = HandSetTables();
    std::vector<EvalSample> samples;
    for (const PatternBoard& b : RandomPositions(300, false, 5)) {
        const EvalCounts counts = CountEvaluation(b);
        samples.push_back({counts, 1 / (1 + std::exp(-Dot(counts, hand.eval) / 250.0)), 1.0});
    }
    EXPECT_NEAR(FitScale(samples, hand), 250.0, 2.5);
}

TEST(TunedTablesFile, WrittenTablesReadBack) {
    Tables t = Perturbed(HandSetTables(), 3);
    t.eval[size_t(THREAT_OFFSET + 5)] = -1234.6;
    const std::vector<TunedRule> rules = {RoundTables("free", 412.46, HandSetTables()), RoundTables("exact", 87.0, t)};
    const std::string text = FormatTunedTables({"data: set.txt {with braces} and \"quotes\"", "made by: a command"}, rules);
    std::vector<TunedRule> read;
    ASSERT_EQ(ReadTunedTables(text, read), "");
    EXPECT_EQ(read, rules);
    EXPECT_EQ(read[1].threatValue[5], -1235);
    EXPECT_DOUBLE_EQ(read[0].scale, 412.5);
    // A table one value short is refused.
    std::string shortened = text;
    const size_t list = shortened.find("{0, ");
    ASSERT_NE(list, std::string::npos);
    shortened.erase(list + 1, 3);
    EXPECT_NE(ReadTunedTables(shortened, read), "");
    EXPECT_NE(ReadTunedTables("// nothing\n", read), "");
}

}  // namespace
}  // namespace tune
