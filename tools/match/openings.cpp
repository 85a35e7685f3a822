/*
 * Turns opening text, or a seed, into lists of starting positions for games. ParseOpenings picks
 * the format from the first content line, and on both paths an opening is kept only after
 * CheckPlayable has replayed it on a fresh referee board. RandomOpenings draws its own stones and
 * filters them with HasFourOrFive instead. Stones travel as codes x + CODE_STRIDE*y, and a stone's
 * index gives its colour, even for the first mover. A bad file is reported through the set's
 * error, which has to be read before openings, since earlier good lines may already be stored
 * there.
 */
#include "match/openings.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <set>

#include "match/referee.h"
#include "match/renju_fouls.h"

namespace match {
namespace {

constexpr int32_t DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Returns a view into the caller's text, without copying. The carriage return counts as blank so
// that files with CRLF line ends parse like the others.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole trimmed text must be one number: from_chars stops at the first foreign character, so
// "3x" leaves end short of the text's end and fails, as does a value too large for int32_t.
// from_chars does not accept a plus sign, hence its removal beforehand.
bool ParseInt(std::string_view text, int32_t& value) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Each content line with its 1-based number.
struct Line {
    // Points into the text given to ContentLines, which must outlive the line.
    std::string_view text;
    int32_t number;
};

std::vector<Line> ContentLines(std::string_view text) {
    std::vector<Line> lines;
    int32_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and '#' lines are dropped, so messages give the line's real place
        // in the file.
        ++number;
        if (!line.empty() && line[0] != '#') lines.push_back({line, number});
    }
    return lines;
}

std::string LineError(int32_t number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

tools::Position PositionOf(int32_t size, Rule rule, std::vector<int32_t> moves, int32_t lineNumber) {
    return {size, rule == Rule::EXACT, std::move(moves), lineNumber, rule == Rule::RENJU};
}

// Plays the stones on a referee board: an error text for a repeated cell, a five or
// a foul.
std::string CheckPlayable(int32_t size, Rule rule, const std::vector<int32_t>& moves) {
    RefereeBoard board;
    ResetBoard(board, size, rule);
    for (const int32_t code : moves) {
        const int32_t x = code % CODE_STRIDE;
        const int32_t y = code / CODE_STRIDE;
        const std::string stone = "stone " + std::to_string(x) + "," + std::to_string(y);
        // Has to come before PlayStone, which writes the cell without looking at what it holds.
        if (!IsEmptyCell(board, x, y)) return stone + " is placed twice";
        Foul foul = FOUL_NONE;
        const PlayResult result = PlayStone(board, x, y, &foul);
        if (result == PLAY_FIVE) return "the opening already has a winning five";
        if (result == PLAY_FOUL) return stone + " is forbidden for black (" + FoulName(foul) + ")";
    }
    // A last stone that fills the board gives PLAY_FULL, which the loop lets through; it is caught
    // here because a game needs room for at least one move.
    if (board.stoneCount >= size * size) return "the board has no empty cell";
    return {};
}

OpeningSet ParseOffsetLines(const std::vector<Line>& lines, int32_t size, Rule rule) {
    OpeningSet set;
    set.offsetFormat = true;
    const int32_t centre = size / 2;
    for (const Line& line : lines) {
        std::vector<int32_t> numbers;
        std::string_view rest = line.text;
        if (!rest.empty() && rest.back() == ',') rest.remove_suffix(1);  // a trailing comma is harmless
        while (true) {
            const auto comma = rest.find(',');
            int32_t value = 0;
            // An empty piece, as between the commas of "1,,2", fails here too. The MAX_SIZE bound
            // keeps the sums with centre small.
            if (!ParseInt(rest.substr(0, comma), value) || value < -MAX_SIZE || value > MAX_SIZE) {
                set.error = LineError(line.number, "'" + std::string(line.text) +
                                                       "' is not a list of offsets x,y, x,y, ...");
                return set;
            }
            numbers.push_back(value);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (numbers.size() % 2 != 0) {
            set.error = LineError(line.number, "an odd count of numbers: offsets come as x,y pairs");
            return set;
        }
        tools::Position position = PositionOf(size, rule, {}, line.number);
        bool fits = true;
        for (size_t i = 0; i < numbers.size(); i += 2) {
            // On a 15x15 board centre is 7, so the pair -1,2 becomes x 6, y 9 and code 6 + 20*9 =
            // 186. On an even size such as 20, centre is 10 and offsets run from -10 to 9.
            const int32_t x = centre + numbers[i];
            const int32_t y = centre + numbers[i + 1];
            if (x < 0 || y < 0 || x >= size || y >= size) fits = false;
            position.moves.push_back(x + CODE_STRIDE * y);
        }
        // Must precede CheckPlayable: a stone off the board has a code that may name another cell
        // or lie outside the cell array.
        if (!fits) {
            set.warnings.push_back(LineError(line.number, "the opening does not fit the " + std::to_string(size) +
                                                              "x" + std::to_string(size) + " board, skipped"));
            continue;
        }
        if (const std::string error = CheckPlayable(size, rule, position.moves); !error.empty()) {
            set.error = LineError(line.number, error);
            return set;
        }
        set.openings.push_back(std::move(position));
    }
    if (set.openings.empty())
        set.error = set.warnings.empty() ? "no opening in the file"
                                         : "no opening fits the " + std::to_string(size) + "x" +
                                               std::to_string(size) + " board (last: " + set.warnings.back() + ")";
    return set;
}

}  // namespace

OpeningSet ParseOpenings(std::string_view text, int32_t size, Rule rule) {
    const std::vector<Line> lines = ContentLines(text);
    if (lines.empty()) return OpeningSet{{}, {}, "no opening in the file", false};
    // The bench's format starts with the board size, a number with no comma after it.
    const std::string_view first = lines.front().text;
    // With no blank in the line this is npos, and the whole line counts as the first word. "15
    // ..." leads to the positions format, "-1,0, 2,3" to offsets.
    const auto firstWordEnd = first.find_first_of(" \t");
    if (first.substr(0, firstWordEnd).find(',') != std::string_view::npos)
        return ParseOffsetLines(lines, size, rule);

    OpeningSet set;
    tools::PositionFile file = tools::ParsePositions(text);
    if (!file.error.empty()) {
        set.error = file.error;
        return set;
    }
    for (const tools::Position& position : file.positions) {
        // Each position is judged on the size and rule it carries; the size and rule arguments
        // serve only the offsets format.
        if (const std::string error = CheckPlayable(position.size, tools::RuleOf(position), position.moves);
            !error.empty()) {
            set.error = LineError(position.lineNumber, error);
            return set;
        }
    }
    set.openings = std::move(file.positions);
    if (set.openings.empty()) set.error = "no opening in the file";
    return set;
}

// Slides a window of five cells from every cell in four directions and counts its contents by
// stone value. X X . X X gives four FIRST and no SECOND, so a four with a gap is found as well as
// a solid one. Windows that leave the board are skipped, and the codes must lie on the board.
bool HasFourOrFive(int32_t size, const std::vector<int32_t>& moves) {
    std::vector<int8_t> cells(CODE_STRIDE * CODE_STRIDE, EMPTY);
    for (size_t i = 0; i < moves.size(); ++i) cells[static_cast<size_t>(moves[i])] = i % 2 == 0 ? FIRST : SECOND;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            for (const auto& d : DIRECTIONS) {
                const int32_t endX = x + 4 * d[0];
                const int32_t endY = y + 4 * d[1];
                if (endX < 0 || endX >= size || endY < 0 || endY >= size) continue;
                int32_t count[3] = {0, 0, 0};
                for (int32_t k = 0; k < 5; ++k)
                    ++count[cells[static_cast<size_t>(x + k * d[0] + CODE_STRIDE * (y + k * d[1]))]];
                if ((count[FIRST] >= 4 && count[SECOND] == 0) || (count[SECOND] >= 4 && count[FIRST] == 0))
                    return true;
            }
        }
    }
    return false;
}

std::vector<tools::Position> RandomOpenings(int32_t stones, int32_t count, int32_t size, Rule rule,
                                            uint64_t seed) {
    // For size 15, area is 7 and low is 7 - 3 = 4, so coordinates run from 4 to 10. For size 5,
    // area is 5 and low is 0, the whole board.
    const int32_t area = std::min(RANDOM_AREA, size);
    const int32_t low = size / 2 - area / 2;
    std::mt19937_64 random(seed);
    std::vector<tools::Position> openings;
    // An opening is the same as another when each colour has the same cells.
    std::set<std::pair<std::vector<int32_t>, std::vector<int32_t>>> seen;
    // Bounds the search, since rejected and repeated draws would otherwise loop forever once the
    // area has no new opening left. A count of 10 allows 1200 draws.
    const int64_t attempts = int64_t{count} * 20 + 1000;
    for (int64_t attempt = 0; attempt < attempts && static_cast<int32_t>(openings.size()) < count; ++attempt) {
        std::vector<int32_t> moves;
        while (static_cast<int32_t>(moves.size()) < stones) {
            // Plain modulo on the engine's output keeps the list the same everywhere; the
            // standard's distributions may differ between libraries. Drawing x before y is part of
            // that fixed sequence.
            const auto x = low + static_cast<int32_t>(random() % static_cast<uint64_t>(area));
            const auto y = low + static_cast<int32_t>(random() % static_cast<uint64_t>(area));
            const int32_t code = x + CODE_STRIDE * y;
            if (std::find(moves.begin(), moves.end(), code) == moves.end()) moves.push_back(code);
        }
        if (HasFourOrFive(size, moves)) continue;
        std::vector<int32_t> colours[2];
        for (size_t i = 0; i < moves.size(); ++i) colours[i % 2].push_back(moves[i]);
        // Sorting makes the key independent of playing order within a colour; moves itself keeps
        // the order drawn, which is the order stored.
        for (auto& c : colours) std::sort(c.begin(), c.end());
        if (!seen.insert({colours[0], colours[1]}).second) continue;
        openings.push_back(PositionOf(size, rule, std::move(moves), 0));
    }
    return openings;
}

void ShuffleOpenings(std::vector<tools::Position>& openings, uint64_t seed) {
    std::mt19937_64 random(seed);
    // Each step settles the last unsettled slot with a pick from the slots up to and including it.
    // With three openings, slot 2 swaps with one of 0 to 2, then slot 1 with one of 0 to 1. An
    // empty or single list draws nothing.
    for (size_t i = openings.size(); i > 1; --i) std::swap(openings[i - 1], openings[random() % i]);
}

}  // namespace match
