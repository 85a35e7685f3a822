#include "board/candidate_table.h"

#include <cstring>

#include "board/classifier.h"
#include "board/quick_value.h"

namespace board {

CandidateTable candidateTable;

namespace {

constexpr int32_t CANDIDATE_REACH = 5;  // a cell's value sees five cells along each line

bool SameRules(const BoardRules& a, const BoardRules& b) {
    return a.windowSize == b.windowSize && (a.exactFive != 0) == (b.exactFive != 0);
}

// Reclassifies one line of an empty cell for both sides, from the masks.
template <int32_t D>
void RecodeLine(int32_t x, int32_t y, int32_t n, bool exactFive) {
    const LinePlace place = PlaceOnLine<D>(x, y, n);
    const CodePair pair = ClassifyBothAt(WordsOf(candidateTable.masks, D, place.line), exactFive, place.position);
    candidateTable.codes[x][y][0][D] = pair.first;
    candidateTable.codes[x][y][1][D] = pair.second;
}

void RecodeCell(int32_t x, int32_t y, int32_t n, bool exactFive) {
    RecodeLine<0>(x, y, n, exactFive);
    RecodeLine<1>(x, y, n, exactFive);
    RecodeLine<2>(x, y, n, exactFive);
    RecodeLine<3>(x, y, n, exactFive);
}

// The cells whose scores the stone put on or taken off (x, y) can change, one bit each
// at x * 20 + y.
using CellSet = uint64_t[(MAX_WINDOW * MAX_WINDOW + 63) / 64];

inline void Include(CellSet& set, int32_t x, int32_t y) {
    const int32_t i = x * MAX_WINDOW + y;
    set[i >> 6] |= uint64_t(1) << (i & 63);
}

// Reclassifies, on the line of direction D through the changed cell (x, y), the empty
// cells the change reaches: up to five cells each way, through empty cells and stones of
// one colour, stopping in front of the first stone of the other colour.
template <int32_t D>
void RecodeReach(int32_t x, int32_t y, int32_t n, bool exactFive, CellSet& touched) {
    const LinePlace place = PlaceOnLine<D>(x, y, n);
    const LineWords words = WordsOf(candidateTable.masks, D, place.line);
    for (uint64_t bits = ReachOnLine(words, place.position, CANDIDATE_REACH).empties; bits; bits &= bits - 1) {
        const int32_t position = PositionOfBit(__builtin_ctzll(bits));
        int32_t cx, cy;
        CellOnLine<D>(place.line, position, n, cx, cy);
        const CodePair pair = ClassifyBothAt(words, exactFive, position);
        candidateTable.codes[cx][cy][0][D] = pair.first;
        candidateTable.codes[cx][cy][1][D] = pair.second;
        Include(touched, cx, cy);
    }
}

// The two scores of an empty cell from its codes, equal to what ScoreCandidateCell makes.
void ScoreFromCodes(int32_t x, int32_t y) {
    const CellValues values = QuickValuesOfCodes(candidateTable.codes[x][y][0], candidateTable.codes[x][y][1]);
    candidateTable.scores[0][x][y] = values.first;
    candidateTable.scores[1][x][y] = values.second;
}

// After a change of settings without a clear: masks and codes of the remembered board
// under the new settings. The scores stay as they are until a change reaches them.
void RebuildForRules(int32_t n, bool exactFive) {
    candidateTable.rules = boardRules;
    LoadLineMasks(candidateTable.masks, candidateTable.remembered, n);
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y)
            if (candidateTable.remembered[x][y] == 0) RecodeCell(x, y, n, exactFive);
}

}  // namespace

void ClearCandidateTable() {
    const int32_t n = boardRules.windowSize;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            candidateTable.remembered[x][y] = 0;
            candidateTable.scores[0][x][y] = 0;
            candidateTable.scores[1][x][y] = 0;
        }
    }
    candidateTable.rescoredCells = 0;
    // An empty board: a lone stone forms nothing on any line.
    ResetLineMasks(candidateTable.masks, n);
    std::memset(candidateTable.codes, CODE_NONE, sizeof candidateTable.codes);
    candidateTable.rules = boardRules;
}

void ScoreCandidateCell(SearchBoard& board, int32_t x, int32_t y) {
    // One read of the lines serves both colours: the second pass overwrites the centre.
    board.cells[x][y] = 1;
    ++board.stoneCount;
    CellLines lines = ReadCellLines(board, x, y);
    const PatternCounts first = TallyCellLines(lines);

    board.cells[x][y] = -1;
    SetCentre(lines, -1);
    const PatternCounts second = TallyCellLines(lines);

    board.cells[x][y] = 0;
    --board.stoneCount;

    // DefenceValue has no weight for closed twos, so one tally per colour serves both terms.
    candidateTable.scores[0][x][y] = 8 * AttackValue(first) + 5 * DefenceValue(second);
    candidateTable.scores[1][x][y] = 8 * AttackValue(second) + 5 * DefenceValue(first);
    ++candidateTable.rescoredCells;
}

void UpdateCandidateTable(SearchBoard& board) {
    const int32_t n = boardRules.windowSize;
    const bool exactFive = boardRules.exactFive != 0;
    if (!SameRules(candidateTable.rules, boardRules)) RebuildForRules(n, exactFive);

    // 1. Remember every changed cell, in the masks too.
    int32_t changed[MAX_WINDOW * MAX_WINDOW];
    int32_t changedCount = 0;
    for (int32_t x = 0; x < n; ++x) {
        if (!ColumnDiffers(candidateTable.remembered[x], board.cells[x])) continue;
        for (uint32_t ys = DifferingCells(candidateTable.remembered[x], board.cells[x], n); ys; ys &= ys - 1) {
            const int32_t y = __builtin_ctz(ys);
            const int32_t now = board.cells[x][y];
            changed[changedCount++] = x * MAX_WINDOW + y;
            candidateTable.remembered[x][y] = now;
            SetMaskCell(candidateTable.masks, x, y, now);
        }
    }
    if (changedCount == 0) return;

    // 2. Reclassify every changed cell that is empty on all its lines, and on each line
    //    through a changed cell the empty cells whose value the change can reach. A cell's
    //    other lines do not pass through the change, so their codes hold. Stones reached
    //    need nothing: only empty cells are scored.
    CellSet touched = {};
    for (int32_t i = 0; i < changedCount; ++i) {
        const int32_t x = changed[i] / MAX_WINDOW, y = changed[i] % MAX_WINDOW;
        if (board.cells[x][y] == 0) {
            RecodeCell(x, y, n, exactFive);
            Include(touched, x, y);
        }
        RecodeReach<0>(x, y, n, exactFive, touched);
        RecodeReach<1>(x, y, n, exactFive, touched);
        RecodeReach<2>(x, y, n, exactFive, touched);
        RecodeReach<3>(x, y, n, exactFive, touched);
    }

    // 3. Rescore the cells reclassified.
    for (int32_t w = 0; w < int32_t(sizeof touched / sizeof touched[0]); ++w) {
        for (uint64_t bits = touched[w]; bits; bits &= bits - 1) {
            const int32_t i = w * 64 + __builtin_ctzll(bits);
            ScoreFromCodes(i / MAX_WINDOW, i % MAX_WINDOW);
            ++candidateTable.rescoredCells;
        }
    }
}

}  // namespace board
