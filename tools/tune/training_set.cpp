/*
 * Turns training positions into lines of text and back, checking on the way in what the format
 * promises. Reading splits the text into lines, a line into words, and then takes the words left
 * to right with one shared index. The first check that fails ends the read with its message; an
 * empty message means success. Both directions share the part words and the 20-wide cell codes, so
 * a change to the layout of a line has to be made in the formatter and the parser together.
 */
#include "tune/training_set.h"

#include <algorithm>

#include "common/text_fields.h"

namespace tune {
namespace {

using tools::ParseCell;
using tools::ParseInt;

constexpr std::string_view PART_TRAIN = "train";
constexpr std::string_view PART_HELD_OUT = "held-out";

// The stride is 20 whatever the board size: 167 gives "7,8", as 167 % 20 is 7 and 167 / 20 is 8.
std::string CellText(int32_t code) {
    return std::to_string(code % 20) + "," + std::to_string(code / 20);
}

// Splits a line into its words.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the caller's line, which must outlive them.
    std::vector<std::string_view> words;
    for (size_t at = 0; at < line.size();) {
        const auto start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; min turns the npos into the line's end.
        const auto end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Reads the stones after a "b" or "w" marker up to the next marker.
std::string ReadStones(const std::vector<std::string_view>& words, size_t& at, int32_t size,
                       std::vector<int32_t>& stones) {
    // A word without a comma ends the list and leaves at on it, for the caller to check as the
    // next marker.
    for (; at < words.size() && words[at].find(',') != std::string_view::npos; ++at) {
        int32_t code = 0;
        if (!ParseCell(words[at], size, code)) return "stone '" + std::string(words[at]) + "' is not x,y on the board";
        // Strictly increasing codes also rule out a stone listed twice.
        if (!stones.empty() && code <= stones.back()) return "stones out of order at '" + std::string(words[at]) + "'";
        stones.push_back(code);
    }
    return {};
}

// The position must come in fresh, because stones and moves are appended to its lists. After an
// error it is partly filled and is to be dropped.
std::string ParsePositionLine(std::string_view line, TrainingPosition& position, bool& heldOut) {
    const std::vector<std::string_view> words = Words(line);
    // Five leading fields and three markers make eight, so words[0] to words[5] can be read below
    // without a further size check.
    if (words.size() < 8) return "too few words";
    if (words[0] == PART_TRAIN) heldOut = false;
    else if (words[0] == PART_HELD_OUT) heldOut = true;
    else return "part must be 'train' or 'held-out', got '" + std::string(words[0]) + "'";
    if (!ParseInt(words[1], position.size) || position.size < 5 || position.size > 20)
        return "board size must be 5..20, got '" + std::string(words[1]) + "'";
    if (words[2] == "free") position.rule = tools::Rule::FREE;
    else if (words[2] == "exact") position.rule = tools::Rule::EXACT;
    else if (words[2] == "renju") position.rule = tools::Rule::RENJU;
    else return "rule must be 'free', 'exact' or 'renju', got '" + std::string(words[2]) + "'";
    if (!ParseInt(words[3], position.games) || position.games < 1)
        return "games must be a positive count, got '" + std::string(words[3]) + "'";
    // A game adds at most 2 half points, so 2 games allow 0..4.
    if (!ParseInt(words[4], position.halves) || position.halves < 0 || position.halves > 2 * position.games)
        return "halves must be 0.." + std::to_string(2 * position.games) + ", got '" + std::string(words[4]) + "'";
    size_t at = 5;
    if (words[at++] != "b") return "no 'b' before black's stones";
    if (std::string error = ReadStones(words, at, position.size, position.black); !error.empty()) return error;
    // The stones may have used up the words, so the size is tested before the marker is read.
    if (at >= words.size() || words[at++] != "w") return "no 'w' before white's stones";
    if (std::string error = ReadStones(words, at, position.size, position.white); !error.empty()) return error;
    if (at >= words.size() || words[at++] != "m") return "no 'm' before the moves";
    const size_t blacks = position.black.size();
    const size_t whites = position.white.size();
    // Alternate play with black first reaches no other counts, and BlackToMove relies on this.
    if (blacks != whites && blacks != whites + 1) return "black must have as many stones as white or one more";
    std::vector<int32_t> all = position.black;
    all.insert(all.end(), position.white.begin(), position.white.end());
    std::sort(all.begin(), all.end());
    // Neither list repeats a cell, so equal neighbours after the sort are a black and a white
    // stone on one cell.
    if (std::adjacent_find(all.begin(), all.end()) != all.end()) return "a cell holds both colours";
    int32_t counted = 0;
    for (; at < words.size(); ++at) {
        const auto colon = words[at].find(':');
        PlayedMove move{};
        if (colon == std::string_view::npos || !ParseCell(words[at].substr(0, colon), position.size, move.code) ||
            !ParseInt(words[at].substr(colon + 1), move.count) || move.count < 1)
            return "move '" + std::string(words[at]) + "' is not x,y:COUNT on the board";
        if (std::binary_search(all.begin(), all.end(), move.code))
            return "move '" + std::string(words[at]) + "' is on a stone";
        if (!position.moves.empty() && move.code <= position.moves.back().code)
            return "moves out of order at '" + std::string(words[at]) + "'";
        counted += move.count;
        position.moves.push_back(move);
    }
    // Each game played one move here: with 3 games, counts 2 and 1 pass, 2 and 2 fail. A line
    // without moves fails too, since games is at least 1.
    if (counted != position.games) return "the moves' counts add up to " + std::to_string(counted) + ", not the games";
    return {};
}

}  // namespace

std::string FormatTrainingPosition(const TrainingPosition& position, bool heldOut) {
    std::string text = std::string(heldOut ? PART_HELD_OUT : PART_TRAIN) + " " + std::to_string(position.size) + " " +
                       tools::RuleWord(position.rule) + " " + std::to_string(position.games) + " " +
                       std::to_string(position.halves) + " b";
    for (const int32_t code : position.black) text += " " + CellText(code);
    text += " w";
    for (const int32_t code : position.white) text += " " + CellText(code);
    text += " m";
    for (const PlayedMove& move : position.moves) text += " " + CellText(move.code) + ":" + std::to_string(move.count);
    return text;
}

// After a failed print ok stays false and the later ones are skipped. A comment must not hold a
// newline, or its rest would be read back as a position.
bool WriteTrainingSet(std::FILE* file, const TrainingSet& set, const std::vector<std::string>& comments) {
    bool ok = std::fprintf(file, "%s\n", std::string(SET_FIRST_LINE).c_str()) > 0;
    for (const std::string& comment : comments) ok = ok && std::fprintf(file, "# %s\n", comment.c_str()) > 0;
    for (const bool heldOut : {false, true})
        for (const TrainingPosition& position : heldOut ? set.heldOut : set.train)
            ok = ok && std::fprintf(file, "%s\n", FormatTrainingPosition(position, heldOut).c_str()) > 0;
    return ok;
}

// After an error the set keeps the positions read before the bad line.
std::string ReadTrainingSet(std::string_view text, TrainingSet& set) {
    set = {};
    int32_t number = 0;
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            // The match is exact and comes before the skipping below, so no comment or blank line
            // may stand ahead of it.
            if (line != SET_FIRST_LINE) return "line 1: not a training set (no '" + std::string(SET_FIRST_LINE) + "')";
            first = false;
            continue;
        }
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        TrainingPosition position;
        bool heldOut = false;
        if (const std::string error = ParsePositionLine(line, position, heldOut); !error.empty())
            return "line " + std::to_string(number) + ": " + error;
        (heldOut ? set.heldOut : set.train).push_back(std::move(position));
    }
    if (first) return "line 1: not a training set (the file is empty)";
    return {};
}

}  // namespace tune
