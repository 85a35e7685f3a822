#include "plus/board/pattern_board.h"

#include <cstring>

#include "plus/board/zobrist.h"

namespace plus::board {
namespace {

int32_t ZobristSide(Stone side) { return side == BLACK ? 1 : -1; }

}  // namespace

int32_t CellSet::First() const {
    for (int32_t w = 0; w < WORDS; ++w)
        if (words_[w] != 0) return w * 64 + __builtin_ctzll(words_[w]);
    return NO_CELL;
}

PatternBoard::PatternBoard(int32_t size, Rule rule)
    : size_(size),
      rule_(rule),
      reach_(RuleReach(rule)),
      lineTable_(&LineTable::Get(rule)),
      cellTables_{&CellTable::Get(rule, BLACK), &CellTable::Get(rule, WHITE)} {
    std::memset(stones_, WALL, sizeof stones_);
    std::memset(keys_, 0, sizeof keys_);
    std::memset(lines_, 0, sizeof lines_);
    std::memset(cellClass_, 0, sizeof cellClass_);
    std::memset(score_, 0, sizeof score_);
    std::memset(value_, 0, sizeof value_);
    std::memset(near_, 0, sizeof near_);
    std::memset(counts_, 0, sizeof counts_);
    valueSum_[0] = valueSum_[1] = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) stones_[CellAt(x, y)] = EMPTY;
    // Every cell's keys see the walls around the board.
    for (int32_t cell = FirstCell(); cell < EndCell(); ++cell) {
        if (stones_[cell] != EMPTY) continue;
        for (int32_t d = 0; d < 4; ++d) keys_[cell][d] = KeyFromStones(cell, d);
        Refresh(cell);
    }
    const ZobristKeys& z = Zobrist();
    key_ = z.boardSize[size] ^ (rule == Rule::RENJU ? z.renju : z.exactFive[rule == Rule::EXACT_FIVE ? 1 : 0]);
}

// The key of a cell's line read from the stones around it (the padding keeps every cell
// within reach of a board cell inside the array).
uint32_t PatternBoard::KeyFromStones(int32_t cell, int32_t direction) const {
    uint32_t key = 0;
    for (int32_t offset = -KEY_REACH; offset <= KEY_REACH; ++offset)
        if (offset != 0) key |= uint32_t(stones_[cell + offset * DIRECTION_STEP[direction]]) << (2 * KeySlot(offset));
    return key;
}

int32_t PatternBoard::FourMakingCount(Stone side) const {
    const int32_t* c = counts_[SideIndex(side)];
    return c[C_FOUR] + c[C_FOUR_PLUS] + c[C_FOUR_THREE] + c[C_OPEN_FOUR] + c[C_FIVE];
}

// Recomputes a cell that has just become empty (or is empty on a new board) from its
// keys, or takes an occupied one out of the counts. An empty cell is always in the set of
// its class; an occupied one in none.
void PatternBoard::Refresh(int32_t cell) {
    for (int32_t s = 0; s < 2; ++s) {
        if (stones_[cell] == EMPTY) {
            const Stone side = s == 0 ? BLACK : WHITE;
            for (int32_t d = 0; d < 4; ++d) lines_[cell][s][d] = lineTable_->Classify(keys_[cell][d], side);
            const CellEntry e = EntryOf(cell, s);
            valueSum_[s] += e.value;
            score_[cell][s] = e.score;
            value_[cell][s] = e.value;
            cellClass_[cell][s] = e.cellClass;
            ++counts_[s][e.cellClass];
            sets_[s][e.cellClass].Insert(cell);
        } else {
            for (int32_t d = 0; d < 4; ++d) lines_[cell][s][d] = DEAD;
            const CellClass oldClass = CellClass(cellClass_[cell][s]);
            valueSum_[s] -= value_[cell][s];
            score_[cell][s] = 0;
            value_[cell][s] = 0;
            cellClass_[cell][s] = C_NONE;
            --counts_[s][oldClass];
            sets_[s][oldClass].Erase(cell);
        }
    }
}

// An empty cell whose line in one direction may have changed.
void PatternBoard::RefreshLine(int32_t cell, int32_t direction) {
    const uint32_t key = keys_[cell][direction];
    for (int32_t s = 0; s < 2; ++s) {
        const uint8_t c = lineTable_->Classify(key, s == 0 ? BLACK : WHITE);
        if (c == lines_[cell][s][direction]) continue;
        const LineClass oldLine = LineClass(lines_[cell][s][direction]);
        lines_[cell][s][direction] = c;
        // Only one line changed: the sums move by its values and by the cell class's.
        const CellTable& table = *cellTables_[s];
        const CellClass oldClass = CellClass(cellClass_[cell][s]);
        const CellClass newClass = table.ClassAt(CombinationOf(cell, s));
        const int32_t valueChange = table.LineValue(LineClass(c)) - table.LineValue(oldLine) +
                                    table.CellValue(newClass) - table.CellValue(oldClass);
        valueSum_[s] += valueChange;
        value_[cell][s] = int16_t(value_[cell][s] + valueChange);
        score_[cell][s] = int16_t(score_[cell][s] + table.LineScore(LineClass(c)) - table.LineScore(oldLine) +
                                  table.CellScore(newClass) - table.CellScore(oldClass));
        if (newClass == oldClass) continue;
        --counts_[s][oldClass];
        sets_[s][oldClass].Erase(cell);
        cellClass_[cell][s] = newClass;
        ++counts_[s][newClass];
        sets_[s][newClass].Insert(cell);
    }
}

void PatternBoard::ChangeNear(int32_t cell, int32_t delta) {
    for (int32_t dy = -3; dy <= 3; ++dy)
        for (int32_t dx = -3; dx <= 3; ++dx) near_[cell + dy * STRIDE + dx] = uint8_t(near_[cell + dy * STRIDE + dx] + delta);
    for (int32_t d = 0; d < 4; ++d) {
        near_[cell + 4 * DIRECTION_STEP[d]] = uint8_t(near_[cell + 4 * DIRECTION_STEP[d]] + delta);
        near_[cell - 4 * DIRECTION_STEP[d]] = uint8_t(near_[cell - 4 * DIRECTION_STEP[d]] + delta);
    }
}

void PatternBoard::SetStone(int32_t cell, uint8_t stone) {
    stones_[cell] = stone;
    for (int32_t d = 0; d < 4; ++d) {
        const int32_t step = DIRECTION_STEP[d];
        for (int32_t offset = 1; offset <= KEY_REACH; ++offset) {
            // The cell is at -offset from the cell after it and at +offset from the one before.
            const int32_t after = cell + offset * step;
            const int32_t before = cell - offset * step;
            const int32_t slotAfter = 2 * KeySlot(-offset);
            const int32_t slotBefore = 2 * KeySlot(offset);
            keys_[after][d] = (keys_[after][d] & ~(3u << slotAfter)) | (uint32_t(stone) << slotAfter);
            keys_[before][d] = (keys_[before][d] & ~(3u << slotBefore)) | (uint32_t(stone) << slotBefore);
        }
    }
    Refresh(cell);
    for (int32_t d = 0; d < 4; ++d) {
        const int32_t step = DIRECTION_STEP[d];
        for (int32_t offset = 1; offset <= reach_; ++offset) {
            const int32_t after = cell + offset * step;
            const int32_t before = cell - offset * step;
            if (stones_[after] == EMPTY) RefreshLine(after, d);
            if (stones_[before] == EMPTY) RefreshLine(before, d);
        }
    }
}

void PatternBoard::Play(int32_t cell) { PlayAs(cell, toMove_); }

void PatternBoard::SetSideToMove(Stone side) {
    if (side == toMove_) return;
    toMove_ = side;
    key_ ^= Zobrist().secondToMove;
}

void PatternBoard::PlayAs(int32_t cell, Stone side) {
    SetStone(cell, side);
    ChangeNear(cell, +1);
    key_ ^= StoneKey(ZobristSide(side), CellX(cell), CellY(cell)) ^ Zobrist().secondToMove;
    moves_[moveCount_] = cell;
    movedSide_[moveCount_] = side;
    ++moveCount_;
    toMove_ = Opponent(toMove_);
}

void PatternBoard::Undo() {
    --moveCount_;
    const int32_t cell = moves_[moveCount_];
    const Stone side = movedSide_[moveCount_];
    toMove_ = Opponent(toMove_);
    key_ ^= StoneKey(ZobristSide(side), CellX(cell), CellY(cell)) ^ Zobrist().secondToMove;
    ChangeNear(cell, -1);
    SetStone(cell, EMPTY);
}

int32_t PatternBoard::FivePointAfter(int32_t cell, int32_t direction, Stone side) const {
    const int32_t step = DIRECTION_STEP[direction];
    for (int32_t k = -4; k <= 4; ++k) {
        const int32_t target = cell + k * step;
        if (k == 0 || stones_[target] != EMPTY) continue;
        const uint32_t key = keys_[target][direction] | (uint32_t(side) << (2 * KeySlot(-k)));
        if (lineTable_->Classify(key, side) == FIVE) return target;
    }
    return NO_CELL;
}

CellClass PatternBoard::ClassAfter(int32_t target, int32_t stoneCell, int32_t direction, Stone stoneSide,
                                   Stone forSide) const {
    const int32_t s = SideIndex(forSide);
    const int32_t k = (target - stoneCell) / DIRECTION_STEP[direction];
    const uint32_t key = keys_[target][direction] | (uint32_t(stoneSide) << (2 * KeySlot(-k)));
    LineClass l[4];
    for (int32_t d = 0; d < 4; ++d) l[d] = LineClass(lines_[target][s][d]);
    l[direction] = lineTable_->Classify(key, forSide);
    return cellTables_[s]->ClassAt(CombinationIndex(l[0], l[1], l[2], l[3]));
}

bool PatternBoard::MayBeForbidden(int32_t cell) const {
    if (rule_ != Rule::RENJU || stones_[cell] != EMPTY) return false;
    return cellClass_[cell][0] == C_FORBIDDEN || cellTables_[0]->MayBeDoubleThreeAt(CombinationOf(cell, 0));
}

// A cell that may be a double three: it is forbidden when at least two of its three lines
// are real, that is when, with black's stone on the cell, the line has an open-four point
// that is not forbidden itself. Each level of the test has one more stone on the board, so
// it ends.
bool PatternBoard::IsForbidden(int32_t cell) {
    if (!MayBeForbidden(cell)) return false;
    if (cellClass_[cell][0] == C_FORBIDDEN) return true;
    int32_t threeLines[4], count = 0;
    for (int32_t d = 0; d < 4; ++d) {
        const LineClass l = LineOf(cell, d, BLACK);
        if (l == OPEN_THREE || l == THREE_DOUBLE) threeLines[count++] = d;
    }
    PlayAs(cell, BLACK);
    int32_t real = 0;
    for (int32_t i = 0; i < count && real < 2; ++i) {
        if (HasLegalOpenFourPoint(cell, threeLines[i])) ++real;
        // Two lines can no longer be real when too few are left to test.
        if (real + (count - 1 - i) < 2) break;
    }
    Undo();
    return real >= 2;
}

// The open four must be made of the cell's stone: the point's straight four runs through
// the cell when every cell between them is black.
bool PatternBoard::HasLegalOpenFourPoint(int32_t cell, int32_t direction) {
    const int32_t step = DIRECTION_STEP[direction];
    for (int32_t k = -4; k <= 4; ++k) {
        const int32_t point = cell + k * step;
        if (k == 0 || stones_[point] != EMPTY || LineOf(point, direction, BLACK) != OPEN_FOUR) continue;
        bool through = true;
        for (int32_t between = point + (k < 0 ? step : -step); between != cell; between += (k < 0 ? step : -step))
            through = through && stones_[between] == BLACK;
        if (through && !IsForbidden(point)) return true;
    }
    return false;
}

bool PatternBoard::MatchesScratch() const {
    PatternBoard fresh(size_, rule_);
    for (int32_t i = 0; i < moveCount_; ++i) fresh.PlayAs(moves_[i], movedSide_[i]);
    fresh.SetSideToMove(toMove_);
    // The fresh board's keys are built one stone at a time too; check them against the
    // stones directly, then compare everything else with the fresh board.
    for (int32_t cell = FirstCell(); cell < EndCell(); ++cell) {
        if (stones_[cell] == WALL) continue;
        for (int32_t d = 0; d < 4; ++d)
            if (KeyFromStones(cell, d) != keys_[cell][d]) return false;
    }
    if (std::memcmp(keys_, fresh.keys_, sizeof keys_) != 0) return false;
    if (std::memcmp(lines_, fresh.lines_, sizeof lines_) != 0) return false;
    if (std::memcmp(cellClass_, fresh.cellClass_, sizeof cellClass_) != 0) return false;
    if (std::memcmp(score_, fresh.score_, sizeof score_) != 0) return false;
    if (std::memcmp(value_, fresh.value_, sizeof value_) != 0) return false;
    if (std::memcmp(near_, fresh.near_, sizeof near_) != 0) return false;
    if (std::memcmp(counts_, fresh.counts_, sizeof counts_) != 0) return false;
    if (std::memcmp(sets_, fresh.sets_, sizeof sets_) != 0) return false;
    if (valueSum_[0] != fresh.valueSum_[0] || valueSum_[1] != fresh.valueSum_[1]) return false;
    return key_ == fresh.key_;
}

}  // namespace plus::board
