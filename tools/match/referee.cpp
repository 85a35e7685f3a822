/*
 * Keeps one game's board and decides what each stone does to the game. ResetBoard must run first;
 * after that the side to move follows from stoneCount alone, so stones have to go through
 * PlayStone to keep the turns right. ParseMoveLine checks only the form of a line, which leaves
 * IsOnBoard and then IsEmptyCell to be asked before the move is played.
 */
#include "match/referee.h"

#include <cstdio>

#include "match/renju_fouls.h"

namespace match {
namespace {

constexpr int32_t DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Counts the mover's stones from (x, y) outwards in one direction, (x, y) excluded.
int32_t RunLength(const RefereeBoard& board, int32_t x, int32_t y, int32_t dx, int32_t dy, int8_t stone) {
    int32_t length = 0;
    // The board test comes first so that no cell outside the playing area is read.
    for (x += dx, y += dy; IsOnBoard(board, x, y) && board.cells[x + CODE_STRIDE * y] == stone; x += dx, y += dy)
        ++length;
    return length;
}

// Reads an optionally signed decimal number, skipping spaces and tabs before and after.
// Saturates far beyond any coordinate so that a huge value stays off the board.
bool ReadNumber(std::string_view text, size_t& pos, int32_t& value) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    const size_t digitsStart = pos;
    int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Growth stops at seven digits, so 12345678901 reads as 1234567, but the remaining digits
        // are still consumed and the line keeps its form.
        if (magnitude < 1000000) magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == digitsStart) return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return true;
}

void AppendColumnNumbers(std::string& text, int32_t size) {
    text += "   ";
    for (int32_t x = 0; x < size; ++x) {
        // Twelve bytes hold the longest int32_t, eleven characters with its sign, and the closing
        // zero.
        char cell[12];
        std::snprintf(cell, sizeof cell, "%3d", static_cast<int>(x));
        text += cell;
    }
    text += '\n';
}

}  // namespace

void ResetBoard(RefereeBoard& board, int32_t size, Rule rule) {
    board.size = size;
    board.rule = rule;
    board.stoneCount = 0;
    board.cells.fill(EMPTY);
}

bool IsOnBoard(const RefereeBoard& board, int32_t x, int32_t y) {
    return x >= 0 && x < board.size && y >= 0 && y < board.size;
}

bool IsEmptyCell(const RefereeBoard& board, int32_t x, int32_t y) {
    return board.cells[x + CODE_STRIDE * y] == EMPTY;
}

Stone SideToMove(const RefereeBoard& board) {
    return board.stoneCount % 2 == 0 ? FIRST : SECOND;
}

PlayResult PlayStone(RefereeBoard& board, int32_t x, int32_t y, Foul* foul) {
    const int8_t stone = SideToMove(board);
    const Foul judged = board.rule == Rule::RENJU && stone == FIRST ? RenjuFoul(board, x, y) : FOUL_NONE;
    if (foul != nullptr) *foul = judged;
    board.cells[x + CODE_STRIDE * y] = stone;
    ++board.stoneCount;
    // Returning before the line check loses no win: RenjuFoul reports no foul for a stone that
    // makes exactly five.
    if (judged != FOUL_NONE) return PLAY_FOUL;
    const bool exactFive = board.rule == Rule::EXACT || (board.rule == Rule::RENJU && stone == FIRST);
    for (const auto& d : DIRECTIONS) {
        const int32_t line =
            1 + RunLength(board, x, y, d[0], d[1], stone) + RunLength(board, x, y, -d[0], -d[1], stone);
        // A stone with three on one side and two on the other gives 1 + 3 + 2 = 6: a win under
        // FREE, but under EXACT the loop goes on to the next direction.
        if (exactFive ? line == 5 : line >= 5) return PLAY_FIVE;
    }
    // Reached only when no line won, so a last stone that completes five counts as a win and not
    // as a draw.
    return board.stoneCount == board.size * board.size ? PLAY_FULL : PLAY_ON;
}

bool ParseMoveLine(std::string_view line, int32_t& x, int32_t& y) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t pos = 0;
    if (!ReadNumber(line, pos, x)) return false;
    if (pos >= line.size() || line[pos] != ',') return false;
    ++pos;
    if (!ReadNumber(line, pos, y)) return false;
    // Anything left after the second number, as in "7,8,9", makes the line invalid.
    return pos == line.size();
}

std::string FormatBoardText(const RefereeBoard& board) {
    std::string text;
    AppendColumnNumbers(text, board.size);
    for (int32_t y = 0; y < board.size; ++y) {
        char label[12];
        std::snprintf(label, sizeof label, "%3d", static_cast<int>(y));
        text += label;
        for (int32_t x = 0; x < board.size; ++x) {
            const int8_t stone = board.cells[x + CODE_STRIDE * y];
            // Two blanks and the stone make three characters, the width of a column number, which
            // keeps the columns aligned.
            text += "  ";
            text += stone == FIRST ? 'X' : stone == SECOND ? 'O' : '.';
        }
        text += label;
        text += '\n';
    }
    AppendColumnNumbers(text, board.size);
    return text;
}

}  // namespace match
