/*
 * Turns a training set on disk into a source file of tuned tables in one straight run: read the
 * options, load the set, fit each rule on its own samples, round the results and write them all at
 * once. The output is opened only after both rules are fitted, so bad options or an unreadable set
 * leave an existing file as it was. The comment lines are collected along the way, and each rule's
 * line is both printed and stored in the file.
 */
#include "tune/fit_command.h"

#include <cstdlib>
#include <fstream>

#include "common/text_fields.h"
#include "tune/fit.h"
#include "tune/positions_command.h"
#include "tune/training_set.h"
#include "tune/tuned_tables_file.h"

namespace tune {

// The defaults quoted in this text repeat the member initialisers of FitSettings in fit.h, so a
// change to one needs the same change in the other.
const char* const FIT_USAGE =
    "usage: korvessa-tune fit SET --out TABLES [--epochs N] [--batch B] [--rate R] [--l2 L]\n"
    "                         [--patience P] [--scale S] [--temperature T] [--seed N]\n"
    "  SET       a training set written by korvessa-tune positions\n"
    "  --out     the tables to write, as C++ initializers (tuned_tables.inc)\n"
    "  --epochs  at most this many passes over the training part (default 30)\n"
    "  --batch   positions per step (default 256); --rate Adam's step (default 2)\n"
    "  --l2      pull toward the hand-set tables (default 0)\n"
    "  --patience  epochs without a better held-out loss before stopping (default 3)\n"
    "  --scale   hold the evaluation's scale instead of fitting it first\n"
    "  --temperature  order-score units per unit of the move-order softmax (default 50)\n"
    "  --seed    the minibatch order (default 1)\n";

namespace {

// Accepts the text only when strtod stops at its very end, so "12" passes and "12x" does not.
// Empty text needs its own test, since strtod then stops at the start, which is also the end.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

}  // namespace

// Returns 0 on success, EXIT_USAGE for bad options and EXIT_FILE when the set cannot be read or
// parsed or the tables cannot be written. An option given twice keeps its last value.
int RunFit(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string setPath, outPath;
    FitSettings settings;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        double v = 0;
        // An option that needs a value but is the last word fails this test and falls through to
        // the final branch, which reports it.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--out" && hasValue) {
            outPath = args[++i];
        } else if (hasValue && (arg == "--epochs" || arg == "--batch" || arg == "--rate" || arg == "--l2" ||
                                arg == "--patience" || arg == "--scale" || arg == "--temperature" || arg == "--seed")) {
            // The increment moves i to the value while arg still refers to the option's name,
            // which is why the message can show both.
            if (!Number(args[++i], v) || v < 0) {
                std::fprintf(err, "korvessa-tune fit: %s needs a number of 0 or more, got '%s'\n%s", arg.c_str(),
                             args[i].c_str(), FIT_USAGE);
                return EXIT_USAGE;
            }
            // Counts drop any fraction, so 2.9 epochs become 2. Batch and patience are raised to
            // at least 1, so 0 or 0.5 gives 1.
            if (arg == "--epochs") settings.epochs = int32_t(v);
            if (arg == "--batch") settings.batch = std::max(1, int32_t(v));
            if (arg == "--rate") settings.learningRate = v;
            if (arg == "--l2") settings.l2 = v;
            if (arg == "--patience") settings.patience = std::max(1, int32_t(v));
            // A scale of 0 means the same as leaving the option out: the scale is fitted.
            if (arg == "--scale") settings.scale = v;
            // The temperature is given in score units per softmax unit, so 0 has no meaning there
            // and leaves the earlier setting in place.
            if (arg == "--temperature") settings.orderTemperature = v > 0 ? v : settings.orderTemperature;
            if (arg == "--seed") settings.seed = uint32_t(v);
        } else if (setPath.empty() && !arg.empty() && arg[0] != '-') {
            // Only the first bare word is taken as the set; a second one ends in the error branch
            // below.
            setPath = arg;
        } else {
            std::fprintf(err, "korvessa-tune fit: unknown option or missing value: '%s'\n%s", arg.c_str(), FIT_USAGE);
            return EXIT_USAGE;
        }
    }
    if (setPath.empty() || outPath.empty()) {
        std::fprintf(err, "korvessa-tune fit: %s\n%s", setPath.empty() ? "no training set" : "no --out file", FIT_USAGE);
        return EXIT_USAGE;
    }
    std::string text;
    if (!tools::ReadWholeFile(setPath, text)) {
        std::fprintf(err, "korvessa-tune fit: cannot read %s\n", setPath.c_str());
        return EXIT_FILE;
    }
    TrainingSet set;
    const std::string error = ReadTrainingSet(text, set);
    if (!error.empty()) {
        std::fprintf(err, "korvessa-tune fit: %s: %s\n", setPath.c_str(), error.c_str());
        return EXIT_FILE;
    }

    std::string command = "korvessa-tune fit";
    for (const std::string& a : args) command += " " + a;
    // The position counts here cover the whole set, renju included, so they can exceed the sum of
    // the per-rule counts added later.
    std::vector<std::string> comments = {
        "Korvessa Plus's tables fitted by korvessa-tune to the results of its own games.",
        "data: " + setPath + " (" + std::to_string(set.train.size()) + " training positions, " +
            std::to_string(set.heldOut.size()) + " held out)",
        "made by: " + command};
    std::vector<TunedRule> rules;
    // Each pass is independent and starts from its own hand-set tables. Renju positions match
    // neither rule and take no part in the fit. This order is also the order of the rules handed
    // to the writer.
    for (const auto& [rule, name] : {std::pair{tools::Rule::FREE, "free"}, std::pair{tools::Rule::EXACT, "exact"}}) {
        std::vector<EvalSample> evalTrain, evalHeld;
        std::vector<OrderSample> orderTrain, orderHeld;
        EvalSamples(set.train, rule, evalTrain);
        EvalSamples(set.heldOut, rule, evalHeld);
        OrderSamples(set.train, rule, orderTrain);
        OrderSamples(set.heldOut, rule, orderHeld);
        const Tables hand = HandTables(rule == tools::Rule::EXACT);
        FitReport report;
        const Tables fitted = FitTables(hand, evalTrain, evalHeld, orderTrain, orderHeld, settings, report,
                                        [&](const char* what, int32_t epoch, double train, double held) {
                                            std::fprintf(out, "%s %s epoch %d: train %.5f, held-out %.5f\n", name, what,
                                                         epoch, train, held);
                                            // Flushed after each epoch so that a long fit shows
                                            // its progress even when the output goes to a pipe or
                                            // a file.
                                            std::fflush(out);
                                        });
        if (evalTrain.empty()) {
            comments.push_back(std::string(name) + ": no positions, the hand-set tables");
        } else {
            comments.push_back(std::string(name) + ": " + std::to_string(evalTrain.size()) + " / " +
                               std::to_string(evalHeld.size()) + " positions, scale " + Fixed(report.scale) +
                               ", evaluation loss train " + Fixed(report.evalTrainBefore) + " -> " +
                               Fixed(report.evalTrainAfter) + ", held-out " + Fixed(report.evalHeldBefore) + " -> " +
                               Fixed(report.evalHeldAfter) + "; move order train " + Fixed(report.orderTrainBefore) +
                               " -> " + Fixed(report.orderTrainAfter) + ", held-out " + Fixed(report.orderHeldBefore) +
                               " -> " + Fixed(report.orderHeldAfter));
        }
        std::fprintf(out, "%s\n", comments.back().c_str());
        // A rule without training positions gets scale 0, whatever the report holds.
        rules.push_back(RoundTables(name, evalTrain.empty() ? 0 : report.scale, fitted));
    }
    // Binary mode keeps the line ends as formatted on every platform. If the open fails, the
    // stream is already in its failed state and the insertion does nothing, so the test below
    // catches that too.
    std::ofstream file(outPath, std::ios::binary);
    file << FormatTunedTables(comments, rules);
    if (!file) {
        std::fprintf(err, "korvessa-tune fit: cannot write %s\n", outPath.c_str());
        return EXIT_FILE;
    }
    return 0;
}

}  // namespace tune
