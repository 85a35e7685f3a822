/*
 * Scores finished games one at a time, joins the two games of a colour-swapped pair, and writes
 * and reads the text tail that carries one result. Each game enters the win, draw and loss counts
 * at once, while its halves wait under the run and pair index until the partner arrives and the
 * pair can be counted. The writer and the reader share no format table, so field names and engine
 * words must be changed in both together.
 */
#include "match/result_tally.h"

#include <charconv>

namespace match {
namespace {

std::string EngineWord(int32_t engine) {
    return "engine" + std::to_string(engine + 1);
}

// The value of " key=VALUE" in the text, up to the next space; empty when absent.
std::string_view FieldValue(std::string_view text, std::string_view key) {
    const std::string pattern = " " + std::string(key) + "=";
    const auto at = text.find(pattern);
    if (at == std::string_view::npos) return {};
    std::string_view value = text.substr(at + pattern.size());
    return value.substr(0, value.find(' '));
}

bool ReadEngine(std::string_view word, int32_t& engine) {
    if (word == "engine1") engine = 0;
    else if (word == "engine2") engine = 1;
    else if (word == "none") engine = -1;
    else return false;
    return true;
}

}  // namespace

void AddResult(ResultTally& tally, const std::string& run, int32_t gameNumber, int32_t winner) {
    const int32_t halves = winner < 0 ? DRAW_HALVES : winner == 0 ? WIN_HALVES : LOSS_HALVES;
    AddGame(tally.counts, halves);
    // Games 1 and 2 share index 0, games 3 and 4 index 1. Each number may be added once per run,
    // since a repeat would be taken for the partner.
    const auto key = std::make_pair(run, (gameNumber - 1) / 2);
    const auto partner = tally.waiting.find(key);
    if (partner == tally.waiting.end()) {
        tally.waiting.emplace(key, halves);
        return;
    }
    AddPair(tally.counts, partner->second, halves);
    tally.waiting.erase(partner);
}

Model ChooseModel(const ResultTally& tally, bool paired) {
    return paired && tally.waiting.empty() ? PENTANOMIAL : TRINOMIAL;
}

std::string FormatResultTail(const std::string& run, int32_t number, int32_t firstEngine, int32_t winner,
                             size_t opening, const std::string& reason, size_t moves) {
    // FieldValue stops at the first space, so a reason of several words has to become a single one
    // to be read back whole.
    std::string word = reason;
    for (char& c : word)
        if (c == ' ') c = '-';
    return "# game " + std::to_string(number) + " run=" + run + " first=" + EngineWord(firstEngine) +
           " winner=" + (winner < 0 ? "none" : EngineWord(winner)) + " opening=" + std::to_string(opening) +
           " reason=" + word + " moves=" + std::to_string(moves);
}

bool ParseResultLine(std::string_view line, GameResultLine& result) {
    const auto hash = line.find("# game ");
    if (hash == std::string_view::npos) return false;
    std::string_view tail = line.substr(hash + 7);
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), result.number);
    if (ec != std::errc() || result.number < 1) return false;
    tail = line.substr(hash + 6);
    result.run = std::string(FieldValue(tail, "run"));
    result.reason = std::string(FieldValue(tail, "reason"));
    result.opening = -1;
    // A missing opening is accepted and stays -1, but one that is present must be a whole
    // non-negative number: "opening=5x" rejects the line.
    if (tail.find(" opening=") != std::string_view::npos) {
        const std::string_view opening = FieldValue(tail, "opening");
        const auto read = std::from_chars(opening.data(), opening.data() + opening.size(), result.opening);
        if (read.ec != std::errc() || read.ptr != opening.data() + opening.size() || result.opening < 0) return false;
    }
    // "none" reads as -1, which is a valid winner but not a valid first engine. On failure the
    // result may already be partly filled.
    return ReadEngine(FieldValue(tail, "first"), result.firstEngine) && result.firstEngine >= 0 &&
           ReadEngine(FieldValue(tail, "winner"), result.winner);
}

}  // namespace match
