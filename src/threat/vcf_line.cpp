#include "threat/vcf_line.h"

#include "board/rules.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "threat/vcf.h"

namespace threat {
namespace {

// A win by fours of five levels has at most eleven moves; this bounds a line that
// should somehow not end.
constexpr int32_t MAX_LINE_MOVES = 64;

int32_t RunThrough(const board::SearchBoard& board, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t side) {
    const int32_t n = board::boardRules.windowSize;
    int32_t run = 0;
    for (int32_t cx = x + dx, cy = y + dy; cx >= 0 && cx < n && cy >= 0 && cy < n && board.cells[cx][cy] == side;
         cx += dx, cy += dy)
        ++run;
    return run;
}

// The first empty cell, in code order, where side would complete five; -1 when none.
int32_t FirstCompletion(const board::SearchBoard& board, int32_t side) {
    const int32_t n = board::boardRules.windowSize;
    for (int32_t code = 0; code < n * n; ++code)
        if (board.cells[code % n][code / n] == 0 && CompletesFive(board, code % n, code / n, side)) return code;
    return -1;
}

}  // namespace

bool CompletesFive(const board::SearchBoard& board, int32_t x, int32_t y, int32_t side) {
    constexpr int32_t DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& d : DIRECTIONS) {
        const int32_t length =
            1 + RunThrough(board, x, y, d[0], d[1], side) + RunThrough(board, x, y, -d[0], -d[1], side);
        if (length == 5 || (length > 5 && board::boardRules.exactFive == 0)) return true;
    }
    return false;
}

std::vector<int32_t> VcfLine(board::SearchBoard& board) {
    const search::SearchClock saved = search::searchClock;
    search::searchClock.deadlineTick = platform::GetTickCount() + 0x3fffffff;
    search::searchClock.timedOut = false;
    search::searchClock.pollCount = 0;
    search::searchClock.pollLimit = VCF_LINE_POLL_LIMIT;

    const int32_t n = board::boardRules.windowSize;
    std::vector<int32_t> line;
    bool five = false;
    while (!five && int32_t(line.size()) < MAX_LINE_MOVES) {
        const int32_t attacker = board::SideToMove(board);
        const int32_t move = FindVcf(board, 8);
        if (move >= n * n) break;
        five = CompletesFive(board, move % n, move / n, attacker);
        board.cells[move % n][move / n] = attacker;
        ++board.stoneCount;
        line.push_back(move);
        if (five) break;
        // The four leaves the defender one cell (an open four two: it takes the first).
        const int32_t reply = FirstCompletion(board, attacker);
        if (reply < 0) break;
        board.cells[reply % n][reply / n] = -attacker;
        ++board.stoneCount;
        line.push_back(reply);
    }
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        board.cells[*it % n][*it / n] = 0;
        --board.stoneCount;
    }
    search::searchClock = saved;
    if (!five) line.clear();
    return line;
}

}  // namespace threat
