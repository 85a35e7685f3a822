/*
 * Reads match records line by line and keeps the games whose end can be judged from the board. The
 * part of a line before "# game " is parsed as a position, the rest as the result, and the two are
 * then checked against each other before a game is stored. A line with an unsuitable ending is
 * counted and passed over, while a malformed or contradictory one sets the error and stops the
 * reading.
 */
#include "tune/game_record.h"


#include "common/text_fields.h"
#include "match/result_tally.h"

namespace tune {
namespace {

// The next space-separated word of text, taken off its front; empty at the end.
std::string_view NextWord(std::string_view& text) {
    // Text of nothing but blanks is emptied as well, so a caller looping until an empty word ends
    // cleanly on trailing spaces.
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

// "SIZE RULE x,y ..." in the position file's words, where the moves may fill the board.
std::string ParseMoves(std::string_view head, GameRecord& game) {
    // The size comes first because each later cell is checked against it. On an error the game is
    // left partly filled and the caller drops it.
    const std::string_view sizeWord = NextWord(head);
    if (!tools::ParseInt(sizeWord, game.size) || game.size < 5 || game.size > 20)
        return "board size must be 5..20, got '" + std::string(sizeWord) + "'";
    const std::string_view rule = NextWord(head);
    if (rule == "free") game.rule = tools::Rule::FREE;
    else if (rule == "exact") game.rule = tools::Rule::EXACT;
    else if (rule == "renju") game.rule = tools::Rule::RENJU;
    else return "rule must be 'free', 'exact' or 'renju', got '" + std::string(rule) + "'";
    // Codes are x + 20*y whatever the board's size, so 400 entries cover them all: on a 15x15
    // board the corner 14,14 is 294.
    bool occupied[400] = {};
    for (std::string_view word = NextWord(head); !word.empty(); word = NextWord(head)) {
        int32_t code = 0;
        if (!tools::ParseCell(word, game.size, code)) return "move '" + std::string(word) + "' is not x,y on the board";
        if (occupied[code]) return "move '" + std::string(word) + "' repeats an occupied cell";
        occupied[code] = true;
        game.moves.push_back(code);
    }
    return {};
}

// What is wrong with a five or full-board game line; empty when nothing is.
std::string ReadGame(std::string_view line, size_t hash, const match::GameResultLine& result, GameRecord& game) {
    if (const std::string error = ParseMoves(line.substr(0, hash), game); !error.empty()) return error;
    const auto stones = static_cast<int32_t>(game.moves.size());
    game.opening = result.opening;
    // An opening equal to the whole game is accepted; such a game simply has no later positions to
    // give.
    if (game.opening > stones) return "opening=" + std::to_string(game.opening) + " is more than the game's stones";
    if (result.reason == REASON_FULL_BOARD) {
        // Repeated cells were refused during parsing, so a matching count proves that each cell is
        // filled, for example 225 stones on size 15.
        if (stones != game.size * game.size) return "a full board with empty cells";
        if (result.winner >= 0) return "a full board with a winner";
        game.firstMoverHalves = DRAW_HALVES;
        return {};
    }
    // A five: the winner played the last stone.
    if (result.winner < 0) return "a five without a winner";
    const bool firstMoverWon = result.winner == result.firstEngine;
    // The first mover plays stones 1, 3, 5 and so on, so an odd count means it played last. A five
    // after 9 stones must be the first mover's win, and one after 10 the second's.
    if (stones == 0 || (stones % 2 == 1) != firstMoverWon) return "the five's winner did not play the last stone";
    game.firstMoverHalves = firstMoverWon ? WIN_HALVES : LOSS_HALVES;
    return {};
}

}  // namespace

// Games and skip counts are added to what the reading already holds, and games read before an
// error stay in it.
void ReadRecords(std::string_view text, const std::string& name, RecordReading& reading) {
    int32_t number = 0;
    while (!text.empty() && reading.error.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Lines from files with CRLF ends keep the '\r' after the split at '\n'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string where = name + ": line " + std::to_string(number);
        match::GameResultLine result;
        const auto hash = line.find("# game ");
        if (hash == std::string_view::npos || !match::ParseResultLine(line, result)) {
            reading.error = where + ": not a game line of --out";
            return;
        }
        // The reason is tested before the opening, so a line is counted under one heading only.
        // Skipped lines never have their moves checked.
        if (result.reason != REASON_FIVE && result.reason != REASON_FULL_BOARD) {
            ++reading.skipped[result.reason.empty() ? "no reason" : result.reason];
            continue;
        }
        if (result.opening < 0) {
            ++reading.skipped[std::string(SKIPPED_NO_OPENING)];
            continue;
        }
        GameRecord game;
        game.source = where;
        if (const std::string error = ReadGame(line, hash, result, game); !error.empty()) {
            reading.error = where + ": " + error;
            return;
        }
        reading.games.push_back(std::move(game));
    }
}

}  // namespace tune
