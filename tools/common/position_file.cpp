/*
 * Reads position lists from text and writes single positions back. ParsePositions cuts the text
 * into lines, skips blanks and comments and hands the rest to ParseLine, whose message, if any,
 * gets the line number in front and ends the parse. FormatPosition is the way back, with the rule
 * words that ParseLine accepts.
 */
#include "common/position_file.h"

#include <sstream>

#include "common/text_fields.h"

namespace tools {
namespace {

// Returns an empty string on success. After an error the position may be half filled, and the
// caller drops it.
std::string ParseLine(std::string_view line, int32_t number, Position& position) {
    std::istringstream words{std::string(line)};
    std::string word;
    words >> word;
    if (!ParseInt(word, position.size) || position.size < 5 || position.size > 20)
        return "board size must be 5..20, got '" + word + "'";
    if (!(words >> word) || (word != "free" && word != "exact" && word != "renju"))
        return "rule must be 'free', 'exact' or 'renju', got '" + word + "'";
    position.exactFive = word == "exact";
    position.renju = word == "renju";
    position.lineNumber = number;
    // 400 covers the largest code, 19 + 20*19 = 399. ParseCell has to accept the cell before its
    // code is used as an index.
    bool seen[400] = {};
    while (words >> word) {
        int32_t code = 0;
        if (!ParseCell(word, position.size, code)) return "move '" + word + "' is not x,y on the board";
        if (seen[code]) return "move '" + word + "' repeats an occupied cell";
        seen[code] = true;
        position.moves.push_back(code);
    }
    // A position must leave room for a move: on a 5x5 board 24 stones pass and 25 are refused.
    if (static_cast<int32_t>(position.moves.size()) >= position.size * position.size)
        return "the board has no empty cell";
    return {};
}

}  // namespace

PositionFile ParsePositions(std::string_view text) {
    PositionFile file;
    int32_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Skipped lines are counted too, so the number matches the line in the file.
        ++number;
        // Removed before the blank test, or an empty line ending in "\r\n" would be parsed as a
        // position.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        Position position{};
        const std::string error = ParseLine(line, number, position);
        if (!error.empty()) {
            // Positions read before the bad line stay in the result, so callers must look at the
            // error first.
            file.error = "line " + std::to_string(number) + ": " + error;
            return file;
        }
        file.positions.push_back(std::move(position));
    }
    return file;
}

Rule RuleOf(const Position& position) {
    return position.renju ? Rule::RENJU : position.exactFive ? Rule::EXACT : Rule::FREE;
}

const char* RuleWord(Rule rule) {
    switch (rule) {
        case Rule::EXACT: return "exact";
        case Rule::RENJU: return "renju";
        default: return "free";
    }
}

std::string FormatPosition(int32_t size, Rule rule, const std::vector<int32_t>& moves) {
    std::string text = std::to_string(size) + " " + RuleWord(rule);
    for (const int32_t code : moves)
        text += " " + std::to_string(code % 20) + "," + std::to_string(code / 20);
    return text;
}

}  // namespace tools
