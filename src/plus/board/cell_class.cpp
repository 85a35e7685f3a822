/*
 * Grades an empty cell by what a stone there would make on its four lines together. The
 * classifying functions hold the rules; the CellTable constructor runs them once over all 13^4 =
 * 28561 combinations, and from then on a cell's class is one array read. Get hands out shared
 * tables that stay unchanged once built. The order of the four lines does not affect a result.
 */
#include "plus/board/cell_class.h"

#include "plus/board/hand_values.h"

namespace plus::board {

// Counts the lines by kind, then returns the first class that fits, strongest first, so the order
// of the tests matters: a BLOCKED_FOUR with an OPEN_THREE must reach C_FOUR_THREE before the tests
// on threes alone. DEAD, BLOCKED_ONE, OPEN_ONE, BLOCKED_TWO and OVERLINE count for nothing.
CellClass ClassifyCell(const LineClass (&lines)[4]) {
    int32_t fives = 0, openFours = 0, fours = 0, openThrees = 0, threes = 0, openTwos = 0;
    for (const LineClass c : lines) {
        switch (c) {
            case FIVE: ++fives; break;
            case OPEN_FOUR: ++openFours; break;
            case BLOCKED_FOUR: ++fours; break;
            case DOUBLE_FOUR: fours += 2; break;
            case OPEN_THREE:
            case THREE_DOUBLE: ++openThrees; break;
            case BLOCKED_THREE: ++threes; break;
            case OPEN_TWO: ++openTwos; break;
            default: break;
        }
    }
    if (fives > 0) return C_FIVE;
    if (openFours > 0 || fours >= 2) return C_OPEN_FOUR;
    if (fours == 1) {
        if (openThrees > 0) return C_FOUR_THREE;
        if (threes > 0 || openTwos > 0) return C_FOUR_PLUS;
        return C_FOUR;
    }
    if (openThrees >= 2) return C_DOUBLE_THREE;
    if (openThrees == 1) return threes > 0 || openTwos > 0 ? C_THREE_PLUS : C_OPEN_THREE;
    if (threes >= 2 || (threes == 1 && openTwos > 0)) return C_BLOCKED_THREES;
    if (openTwos >= 2) return C_DOUBLE_TWO;
    if (threes == 1) return C_BLOCKED_THREE;
    if (openTwos == 1) return C_OPEN_TWO;
    return C_NONE;
}

CellClass ClassifyRenjuBlackCell(const LineClass (&lines)[4]) {
    int32_t fours = 0;
    bool overline = false;
    for (const LineClass c : lines) {
        // A five overrides the ban, so it returns at once even when an earlier line was an
        // OVERLINE.
        if (c == FIVE) return C_FIVE;
        if (c == OVERLINE) overline = true;
        // An open four is one four here: alone it goes on to ClassifyCell and gives C_OPEN_FOUR,
        // but with a BLOCKED_FOUR on another line it makes two and the cell is forbidden.
        if (c == BLOCKED_FOUR || c == OPEN_FOUR) ++fours;
        if (c == DOUBLE_FOUR) fours += 2;
    }
    if (overline || fours >= 2) return C_FORBIDDEN;
    return ClassifyCell(lines);
}

bool MayBeDoubleThree(const LineClass (&lines)[4]) {
    if (ClassifyRenjuBlackCell(lines) == C_FORBIDDEN) return false;
    int32_t threes = 0;
    for (const LineClass c : lines) {
        if (c == FIVE) return false;
        if (c == OPEN_THREE || c == THREE_DOUBLE) ++threes;
    }
    // Independent of the cell class: a BLOCKED_FOUR with two OPEN_THREE lines is C_FOUR_THREE and
    // still gives true.
    return threes >= 2;
}

CellTable::CellTable(Rule rule, Stone side) {
    const bool renjuBlack = rule == Rule::RENJU && side == BLACK;
    const HandValues& values = HandValuesFor(ExactFiveFor(rule, side));
    for (int32_t i = 0; i < LINE_CLASSES; ++i) {
        lineScore_[i] = values.lineScore[i];
        lineValue_[i] = values.lineValue[i];
    }
    for (int32_t i = 0; i < CELL_CLASSES; ++i) {
        cellScore_[i] = values.cellScore[i];
        cellValue_[i] = values.cellValue[i];
    }
    for (int32_t a = 0; a < LINE_CLASSES; ++a)
        for (int32_t b = 0; b < LINE_CLASSES; ++b)
            for (int32_t c = 0; c < LINE_CLASSES; ++c)
                for (int32_t d = 0; d < LINE_CLASSES; ++d) {
                    const LineClass lines[4] = {LineClass(a), LineClass(b), LineClass(c), LineClass(d)};
                    const int32_t index = CombinationIndex(lines[0], lines[1], lines[2], lines[3]);
                    classes_[index] = renjuBlack ? ClassifyRenjuBlackCell(lines) : ClassifyCell(lines);
                    doubleThree_[index] = renjuBlack && MayBeDoubleThree(lines) ? 1 : 0;
                }
}

CellEntry CellTable::Entry(const LineClass (&lines)[4]) const {
    CellEntry e;
    e.cellClass = ClassAt(CombinationIndex(lines[0], lines[1], lines[2], lines[3]));
    // With the hand-set values a BLOCKED_FOUR, an OPEN_THREE and two DEAD lines score 150 + 45 +
    // 40 = 235. Four FIVE lines reach 8000 + 4 * 3000 = 20000, which still fits int16_t.
    int32_t score = cellScore_[e.cellClass], value = cellValue_[e.cellClass];
    for (const LineClass l : lines) {
        score += lineScore_[l];
        value += lineValue_[l];
    }
    e.score = int16_t(score);
    e.value = int16_t(value);
    return e;
}

const CellTable& CellTable::Get(Rule rule, Stone side) {
    // The first call under any rule builds both of these; the renju table waits until that rule is
    // asked for.
    static const CellTable freeTable(Rule::FREE, BLACK);
    static const CellTable exactTable(Rule::EXACT_FIVE, BLACK);
    if (rule == Rule::RENJU) {
        static const CellTable renjuBlackTable(Rule::RENJU, BLACK);
        return side == BLACK ? renjuBlackTable : freeTable;
    }
    return rule == Rule::EXACT_FIVE ? exactTable : freeTable;
}

const char* CellClassName(CellClass c) {
    static const char* const names[CELL_CLASSES] = {
        "none",       "open two",     "blocked three", "two open twos", "blocked threes", "open three", "three plus",
        "two threes", "four",         "four plus",     "four three",    "open four",      "five",
        "forbidden"};
    return c < CELL_CLASSES ? names[c] : "?";
}

}  // namespace plus::board
