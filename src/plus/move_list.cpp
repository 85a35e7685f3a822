/*
 * Turns the candidate table's scores for one side into move lists. ScanImmediate looks for fives
 * by score thresholds, while GenerateMoves keeps the best-scored cells and passes them to
 * OrderMoves, which sorts them again with the table move, killers and history. The table must
 * match the board before a call.
 */
#include "plus/move_list.h"

#include <algorithm>

#include "board/candidate_table.h"

namespace plus {
namespace {

constexpr int32_t STRIDE = board::MAX_WINDOW;

struct Scored {
    int32_t key;
    int32_t code;
};

}  // namespace

Immediate ScanImmediate(int32_t n, int32_t side) {
    Immediate result{-1, 0, -1};
    const int32_t(&scores)[board::MAX_WINDOW][board::MAX_WINDOW] =
        board::candidateTable.scores[board::SideIndex(side)];
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int32_t s = scores[x][y];
            if (s < OPPONENT_FIVE_VALUE || board::candidateTable.remembered[x][y] != 0) continue;
            // Returning at once leaves opponentFives counting just the cells scanned so far, so
            // test ownFive first.
            if (s >= OWN_FIVE_VALUE) {
                result.ownFive = x + STRIDE * y;
                return result;
            }
            ++result.opponentFives;
            result.opponentFive = x + STRIDE * y;
        }
    }
    return result;
}

// Depth 2 or less gives 7 replies, depth 6 gives 11, and depth 11 or more gives 16.
int32_t WidthForDepth(int32_t depth) { return std::clamp(5 + depth, 7, 16); }

void GenerateMoves(MoveList& moves, int32_t n, int32_t side, int32_t width, int32_t tableMove,
                   const int32_t (&killers)[2], const int32_t* history) {
    Scored cells[board::MAX_WINDOW * board::MAX_WINDOW];
    int32_t count = 0;
    const int32_t(&scores)[board::MAX_WINDOW][board::MAX_WINDOW] =
        board::candidateTable.scores[board::SideIndex(side)];
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (board::candidateTable.remembered[x][y] != 0) continue;
            const int32_t s = scores[x][y];
            if (s > 0) cells[count++] = {s, x + STRIDE * y};
        }
    }
    // MoveList holds no more than MAX_REPLIES codes, as does the buffer in OrderMoves.
    if (width > MAX_REPLIES) width = MAX_REPLIES;
    // The tie on code leaves no two cells equal, so the kept set does not depend on how
    // partial_sort treats ties.
    const auto byValue = [](const Scored& a, const Scored& b) {
        return a.key != b.key ? a.key > b.key : a.code < b.code;
    };
    const int32_t kept = std::min(count, width);
    std::partial_sort(cells, cells + kept, cells + count, byValue);

    for (int32_t i = 0; i < kept; ++i) moves.codes[i] = cells[i].code;
    moves.count = kept;
    OrderMoves(moves, side, tableMove, killers, history);
}

void OrderMoves(MoveList& moves, int32_t side, int32_t tableMove, const int32_t (&killers)[2], const int32_t* history) {
    // Three bands that cannot overlap: the table move at 1 << 30, the killers at (1 << 29) + 1 and
    // 1 << 29, and everything else capped at (1 << 29) - 1. A table move or killer that is not in
    // the list is not added.
    constexpr int32_t TABLE_MOVE_KEY = 1 << 30;
    constexpr int32_t KILLER_KEY = 1 << 29;
    Scored cells[MAX_REPLIES];
    for (int32_t i = 0; i < moves.count; ++i) {
        const int32_t code = moves.codes[i];
        int32_t key;
        if (code == tableMove) key = TABLE_MOVE_KEY;
        else if (code == killers[0]) key = KILLER_KEY + 1;
        else if (code == killers[1]) key = KILLER_KEY;
        else key = std::min(board::CandidateScore(side, code % STRIDE, code / STRIDE) + history[code], KILLER_KEY - 1);
        cells[i] = {key, code};
    }
    std::sort(cells, cells + moves.count,
              [](const Scored& a, const Scored& b) { return a.key != b.key ? a.key > b.key : a.code < b.code; });
    for (int32_t i = 0; i < moves.count; ++i) moves.codes[i] = cells[i].code;
}

}  // namespace plus
