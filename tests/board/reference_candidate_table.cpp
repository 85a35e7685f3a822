#include "reference_board.h"


namespace board_reference {
using namespace board;

CandidateTable candidateTable;

namespace {

// The eight walk directions, in the order the marks are laid.
constexpr int32_t WALK_DX[8] = {0, 0, 1, -1, 1, -1, -1, 1};
constexpr int32_t WALK_DY[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int32_t CANDIDATE_REACH = 5;  // a cell's value sees five cells along each line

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
}

void ScoreCandidateCell(SearchBoard& board, int32_t x, int32_t y) {
    // One read of the lines serves both colours: the second pass overwrites the centre.
    board.cells[x][y] = 1;
    ++board.stoneCount;
    CellLines lines = board_reference::ReadCellLines(board, x, y);
    const PatternCounts first = board_reference::TallyCellLines(lines);

    board.cells[x][y] = -1;
    SetCentre(lines, -1);
    const PatternCounts second = board_reference::TallyCellLines(lines);

    board.cells[x][y] = 0;
    --board.stoneCount;

    // DefenceValue has no weight for closed twos, so one tally per colour serves both terms.
    candidateTable.scores[0][x][y] = 8 * board_reference::AttackValue(first) + 5 * board_reference::DefenceValue(second);
    candidateTable.scores[1][x][y] = 8 * board_reference::AttackValue(second) + 5 * board_reference::DefenceValue(first);
    ++candidateTable.rescoredCells;
}

void UpdateCandidateTable(SearchBoard& board) {
    const int32_t n = boardRules.windowSize;
    bool marks[MAX_WINDOW][MAX_WINDOW] = {};

    // 1. Mark every changed cell and the cells whose value it can reach: along each
    //    direction up to five cells, through empty cells and stones of one colour,
    //    stopping in front of the first stone of the other colour.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (candidateTable.remembered[x][y] == board.cells[x][y]) continue;
            marks[x][y] = true;
            for (int dir = 0; dir < 8; ++dir) {
                int32_t colour = 0;
                for (int32_t d = 1; d <= CANDIDATE_REACH; ++d) {
                    const int32_t cx = x + d * WALK_DX[dir], cy = y + d * WALK_DY[dir];
                    if (cx < 0 || cx >= n || cy < 0 || cy >= n) break;
                    const int32_t c = board.cells[cx][cy];
                    if (colour == 0) {
                        colour = c;
                    } else if (c != 0 && c != colour) {
                        break;
                    }
                    marks[cx][cy] = true;
                }
            }
        }
    }

    // 2. Remember the board and rescore the marked empty cells.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            candidateTable.remembered[x][y] = board.cells[x][y];
            if (marks[x][y] && board.cells[x][y] == 0) board_reference::ScoreCandidateCell(board, x, y);
        }
    }
}

}  // namespace board_reference
