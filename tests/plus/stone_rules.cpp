#include "stone_rules.h"

#include <algorithm>

namespace plus_test {

using plus::board::CELLS;
using plus::board::CellAt;
using plus::board::DIRECTION_STEP;
using plus::board::EMPTY;
using plus::board::NO_CELL;
using plus::board::Opponent;
using plus::board::PatternBoard;

Stones::Stones(const PatternBoard& board) : size_(board.Size()), exactFive_(board.ExactFive()) {
    std::fill(stones_, stones_ + CELLS, uint8_t(plus::board::WALL));
    for (int32_t y = 0; y < size_; ++y)
        for (int32_t x = 0; x < size_; ++x) stones_[size_t(CellAt(x, y))] = board.At(CellAt(x, y));
}

std::vector<int32_t> Stones::Empties() const {
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < size_; ++y)
        for (int32_t x = 0; x < size_; ++x)
            if (At(CellAt(x, y)) == EMPTY) cells.push_back(CellAt(x, y));
    return cells;
}

bool Stones::FiveAlong(int32_t cell, int32_t d, Stone side) const {
    const int32_t step = DIRECTION_STEP[d];
    int32_t row = 1;
    for (int32_t c = cell + step; At(c) == side; c += step) ++row;
    for (int32_t c = cell - step; At(c) == side; c -= step) ++row;
    return exactFive_ ? row == 5 : row >= 5;
}

bool Stones::MakesFive(int32_t cell, Stone side) const {
    for (int32_t d = 0; d < 4; ++d)
        if (FiveAlong(cell, d, side)) return true;
    return false;
}

std::vector<int32_t> Stones::FivePoints(Stone side) const {
    std::vector<int32_t> cells;
    for (const int32_t cell : Empties())
        if (MakesFive(cell, side)) cells.push_back(cell);
    return cells;
}

int32_t Stones::CountFivePointsThrough(int32_t cell, Stone side) const {
    int32_t count = 0;
    for (int32_t d = 0; d < 4; ++d)
        for (const int32_t step : {DIRECTION_STEP[d], -DIRECTION_STEP[d]}) {
            int32_t c = cell + step;
            while (At(c) == side) c += step;
            if (At(c) == EMPTY && FiveAlong(c, d, side)) ++count;
        }
    return count;
}

bool Stones::MakesFour(int32_t cell, Stone side) {
    Put(cell, side);
    const bool four = CountFivePointsThrough(cell, side) >= 1;
    Clear(cell);
    return four;
}

bool Stones::IsOpenFourPoint(int32_t cell, Stone side) {
    Put(cell, side);
    const bool open = CountFivePointsThrough(cell, side) >= 2;
    Clear(cell);
    return open;
}

std::vector<int32_t> Stones::FourMakingCells(Stone side) {
    std::vector<int32_t> cells;
    for (const int32_t cell : Empties())
        if (MakesFour(cell, side)) cells.push_back(cell);
    return cells;
}

std::vector<int32_t> Stones::OpenFourPoints(Stone side) {
    std::vector<int32_t> cells;
    for (const int32_t cell : Empties())
        if (IsOpenFourPoint(cell, side)) cells.push_back(cell);
    return cells;
}

bool Stones::HasOpenFourPoint(Stone side, const std::vector<int32_t>& first) {
    for (const int32_t cell : first)
        if (At(cell) == EMPTY && IsOpenFourPoint(cell, side)) return true;
    for (const int32_t cell : Empties())
        if (IsOpenFourPoint(cell, side)) return true;
    return false;
}

// Two facts about stones carry every shortcut below. A stone of one side never gives the
// other side a five-point, a four-making cell or an open-four point it did not have: the
// other side's rows are its own stones, which the stone neither adds to nor lengthens
// (under the exact-five rule it cannot turn a row of five into six either). And a stone
// takes a five-point away from the other side only by standing on it.

bool AttackerWins(Stones& stones, Stone attacker, int32_t plies, int32_t firstTry) {
    if (plies < 1) return false;
    if (!stones.FivePoints(attacker).empty()) return true;
    if (plies < 3) return false;
    const Stone defender = Opponent(attacker);
    const std::vector<int32_t> theirs = stones.FivePoints(defender);
    // The attacker can block one five-point only.
    if (theirs.size() >= 2) return false;
    if (plies == 3) {
        // A win in three is a stone that leaves two five-points while the defender has
        // none left: with one five-point of the defender's, the stone must go there (and
        // the defender has none after it); with none, any open-four point. A stone that
        // leaves one five-point is blocked, and the attacker has none for its third ply.
        if (theirs.size() == 1) return stones.IsOpenFourPoint(theirs[0], attacker);
        return stones.HasOpenFourPoint(attacker, {});
    }
    if (AttackerWins(stones, attacker, plies - 2)) return true;
    std::vector<int32_t> moves;
    if (theirs.size() == 1) {
        moves = theirs;  // anything else lets the defender's five in
    } else {
        // Fours first, and firstTry before everything.
        std::vector<int32_t> quiet;
        if (firstTry != NO_CELL && stones.At(firstTry) == EMPTY) moves.push_back(firstTry);
        for (const int32_t cell : stones.Empties()) {
            if (cell == firstTry) continue;
            (stones.MakesFour(cell, attacker) ? moves : quiet).push_back(cell);
        }
        moves.insert(moves.end(), quiet.begin(), quiet.end());
    }
    for (const int32_t cell : moves) {
        stones.Put(cell, attacker);
        const bool wins = DefenderLoses(stones, attacker, plies - 1);
        stones.Clear(cell);
        if (wins) return true;
    }
    return false;
}

bool DefenderLoses(Stones& stones, Stone attacker, int32_t plies) {
    const Stone defender = Opponent(attacker);
    const std::vector<int32_t> empties = stones.Empties();
    if (empties.empty() || plies < 2) return false;  // a full board is a draw
    if (!stones.FivePoints(defender).empty()) return false;
    const std::vector<int32_t> ours = stones.FivePoints(attacker);
    if (ours.size() >= 2) return true;
    std::vector<int32_t> replies;
    if (ours.size() == 1) {
        // Any other reply lets the five in at once, within plies.
        replies = ours;
    } else {
        // The attacker has no five-point, and the defender's stone will give it none.
        if (plies - 1 < 3) return false;
        const std::vector<int32_t> points = stones.OpenFourPoints(attacker);
        // Without an open-four point now none comes after a defender's stone, and a win
        // in three needs one.
        if (plies - 1 == 3 && points.empty()) return false;
        if (points.empty()) {
            replies = empties;
        } else {
            // A reply that is not a four for the defender and stays off the open-four
            // point p, its four lines within 4 of p (where p's five-points are), leaves p
            // as it is and the defender without a five-point: p then wins in three more
            // plies. So only the defender's fours and the cells near every such p remain.
            std::vector<int32_t> near(size_t(CELLS), 0);
            for (const int32_t p : points) {
                ++near[size_t(p)];
                for (int32_t d = 0; d < 4; ++d)
                    for (int32_t offset = -4; offset <= 4; ++offset) {
                        const int32_t cell = p + offset * DIRECTION_STEP[d];
                        if (offset != 0 && cell >= 0 && cell < CELLS && stones.At(cell) == EMPTY) ++near[size_t(cell)];
                    }
            }
            for (const int32_t cell : empties)
                if (near[size_t(cell)] == int32_t(points.size()) || stones.MakesFour(cell, defender))
                    replies.push_back(cell);
        }
    }
    for (const int32_t cell : replies) {
        stones.Put(cell, defender);
        const bool wins = AttackerWins(stones, attacker, plies - 1);
        stones.Clear(cell);
        if (!wins) return false;
    }
    return true;
}

bool WinsWithin(Stones& stones, int32_t cell, Stone attacker, int32_t plies) {
    if (stones.At(cell) != EMPTY || plies < 1) return false;
    if (stones.MakesFive(cell, attacker)) return true;
    stones.Put(cell, attacker);
    const bool wins = DefenderLoses(stones, attacker, plies - 1);
    stones.Clear(cell);
    return wins;
}

std::unique_ptr<PatternBoard> BoardFromRows(const std::vector<std::string>& rows, bool exactFive, Stone toMove) {
    const int32_t size = int32_t(rows.size());
    auto board = std::make_unique<PatternBoard>(size, exactFive);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size && x < int32_t(rows[size_t(y)].size()); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == 'X') board->PlayAs(CellAt(x, y), plus::board::BLACK);
            if (c == 'O') board->PlayAs(CellAt(x, y), plus::board::WHITE);
        }
    board->SetSideToMove(toMove);
    return board;
}

std::string BoardText(const PatternBoard& board) {
    std::string text;
    for (int32_t y = 0; y < board.Size(); ++y) {
        text += "\"";
        for (int32_t x = 0; x < board.Size(); ++x) {
            const Stone s = board.At(CellAt(x, y));
            text += s == plus::board::BLACK ? 'X' : s == plus::board::WHITE ? 'O' : '.';
        }
        text += "\",\n";
    }
    return text + (board.SideToMove() == plus::board::BLACK ? "X" : "O") + " to move" + (board.ExactFive() ? ", exact five" : ", free");
}

std::string CellName(int32_t cell) {
    return std::to_string(plus::board::CellX(cell)) + "," + std::to_string(plus::board::CellY(cell));
}

std::string CellNames(const std::vector<int32_t>& cells) {
    std::vector<int32_t> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const int32_t cell : sorted) text += (text.empty() ? "" : " ") + CellName(cell);
    return text.empty() ? "(none)" : text;
}

}  // namespace plus_test
