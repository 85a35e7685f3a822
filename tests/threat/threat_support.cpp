/*
 * Builds boards from text, resets the global rules, clock and threat state around each test, and
 * judges fives, fours and forced wins by counting stones cell by cell. The judge copies the
 * current rules when it is created, so a test sets its window size and rule first. Its searches
 * try stones directly in the caller's board and take them back before returning. The check of a
 * reported win combines both sides: the judge confirms each move's fours, while the search under
 * test supplies the next move.
 */
#include "threat_support.h"

#include <algorithm>

#include "platform/tick.h"
#include "search/clock.h"
#include "threat/keys.h"
#include "threat/vcf.h"

namespace threat_test {

// Rows are indexed [y][x] but cells [x][y]. A row of the wrong length fails the test without being
// read past its end, and cells it lacks stay empty, as does any character other than X or O.
board::SearchBoard TextBoard(const std::vector<std::string>& rows) {
    board::SearchBoard b{};
    const int32_t n = static_cast<int32_t>(rows.size());
    board::boardRules.windowSize = n;
    for (int32_t y = 0; y < n; ++y) {
        EXPECT_EQ(static_cast<int32_t>(rows[y].size()), n) << "row " << y;
        for (int32_t x = 0; x < n && x < static_cast<int32_t>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            b.cells[x][y] = c == 'X' ? 1 : (c == 'O' ? -1 : 0);
            if (b.cells[x][y] != 0) ++b.stoneCount;
        }
    }
    return b;
}

// Each row comes out quoted and followed by a comma, so a board printed by a failing test can be
// pasted back as TextBoard rows.
std::string BoardText(const board::SearchBoard& board, int32_t windowSize) {
    std::string text;
    for (int32_t y = 0; y < windowSize; ++y) {
        text += '"';
        for (int32_t x = 0; x < windowSize; ++x) {
            const int32_t v = board.cells[x][y];
            text += v == 1 ? 'X' : (v == -1 ? 'O' : '.');
        }
        text += "\",\n";
    }
    return text;
}

int32_t Code(int32_t x, int32_t y) { return x + board::boardRules.windowSize * y; }

void ThreatTest::SetUp() {
    SetRules(15, false);
    platform::SetTickSource(nullptr);
    search::searchClock = {};
    // The deadline is read from the tick source, so the source is reset first; a deadline taken
    // from a test's own source would not match the clock used afterwards.
    search::searchClock.deadlineTick = platform::GetTickCount() + 0x7fffffffu;
    search::searchClock.timedOut = false;
    threat::ClearThreatCache();
    threat::threatSequence.clear();
}

void ThreatTest::TearDown() {
    platform::SetTickSource(nullptr);
    threat::ClearThreatCache();
    threat::threatSequence.clear();
}

void ThreatTest::SetRules(int32_t windowSize, bool exactFive) {
    board::boardRules.windowSize = windowSize;
    board::boardRules.exactFive = exactFive ? 1 : 0;
}

namespace {

// One direction per line; callers negate it to walk the other way, so no line is examined twice.
constexpr int32_t DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

bool Inside(int32_t n, int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < n && y < n; }

// Stones of v next to (x, y) going (dx, dy), not counting (x, y) itself.
int32_t Run(const board::SearchBoard& b, int32_t n, int32_t x, int32_t y, int32_t dx, int32_t dy,
            int32_t v) {
    int32_t count = 0;
    // Steps before it looks, so the value at the starting cell is never read and a stone can be
    // judged before it is placed.
    for (x += dx, y += dy; Inside(n, x, y) && b.cells[x][y] == v; x += dx, y += dy) ++count;
    return count;
}

// A cell off the window is not empty, so the edge closes a row just as an opposing stone does.
bool EmptyAt(const board::SearchBoard& b, int32_t n, int32_t x, int32_t y) {
    return Inside(n, x, y) && b.cells[x][y] == 0;
}

bool HoldsAt(const board::SearchBoard& b, int32_t n, int32_t x, int32_t y, int32_t v) {
    return Inside(n, x, y) && b.cells[x][y] == v;
}

// Completing cells that a new stone at (x, y) can have made: on its lines, within four.
std::vector<int32_t> NearCompletions(const BruteForce& judge, board::SearchBoard& b, int32_t x,
                                     int32_t y, int32_t v) {
    std::vector<int32_t> cells;
    for (const auto& d : DIRECTIONS) {
        for (int32_t k = -4; k <= 4; ++k) {
            const int32_t ex = x + k * d[0];
            const int32_t ey = y + k * d[1];
            if (k == 0 || !EmptyAt(b, judge.n, ex, ey)) continue;
            b.cells[ex][ey] = v;
            // Tests every line through the cell, not just the one shared with (x, y). The result
            // is therefore limited to new completions only if v had none before the stone, which
            // ForcedWin ensures.
            const bool five = judge.MakesFive(b, ex, ey, v);
            b.cells[ex][ey] = 0;
            const int32_t code = ex + judge.n * ey;
            if (five && std::find(cells.begin(), cells.end(), code) == cells.end()) cells.push_back(code);
        }
    }
    return cells;
}

}  // namespace

bool BruteForce::MakesFive(const board::SearchBoard& b, int32_t x, int32_t y, int32_t v) const {
    for (const auto& d : DIRECTIONS) {
        const int32_t length = 1 + Run(b, n, x, y, d[0], d[1], v) + Run(b, n, x, y, -d[0], -d[1], v);
        // Stones at 0, 1, 2, 4 and 5 with the gap at 3 filled give 1 + 2 + 3 = 6: a win under the
        // free rule, but not on this line under exact five, where another line may still qualify.
        if (exactFive ? length == 5 : length >= 5) return true;
    }
    return false;
}

std::vector<int32_t> BruteForce::CompletingCells(board::SearchBoard& b, int32_t v) const {
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (b.cells[x][y] != 0) continue;
            b.cells[x][y] = v;
            if (MakesFive(b, x, y, v)) cells.push_back(x + n * y);
            b.cells[x][y] = 0;
        }
    }
    return cells;
}

bool BruteForce::OpenFourThrough(const board::SearchBoard& b, int32_t x, int32_t y, int32_t v) const {
    for (const auto& d : DIRECTIONS) {
        const int32_t ahead = Run(b, n, x, y, d[0], d[1], v);
        const int32_t behind = Run(b, n, x, y, -d[0], -d[1], v);
        if (ahead + behind + 1 != 4) continue;
        const int32_t fx = x + (ahead + 1) * d[0], fy = y + (ahead + 1) * d[1];
        const int32_t bx = x - (behind + 1) * d[0], by = y - (behind + 1) * d[1];
        if (!EmptyAt(b, n, fx, fy) || !EmptyAt(b, n, bx, by)) continue;
        // Under exact five an own stone just past an empty end spoils it: in X.XXXX. filling the
        // left gap makes six, leaving one completing cell instead of two.
        if (exactFive && (HoldsAt(b, n, fx + d[0], fy + d[1], v) || HoldsAt(b, n, bx - d[0], by - d[1], v)))
            continue;
        return true;
    }
    return false;
}

bool BruteForce::HasFive(const board::SearchBoard& b) const {
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (b.cells[x][y] != 0 && MakesFive(b, x, y, b.cells[x][y])) return true;
        }
    }
    return false;
}

bool BruteForce::ForcedWin(board::SearchBoard& b, int32_t w, int32_t fours) const {
    // The attacker is to move, so an immediate five comes before any threat of the defender.
    if (!CompletingCells(b, w).empty()) return true;
    const std::vector<int32_t> threats = CompletingCells(b, -w);
    if (threats.size() >= 2) return false;
    // A single defender completion leaves its block as the only candidate; with none, every empty
    // cell is tried.
    std::vector<int32_t> moves = threats;
    if (moves.empty()) {
        for (int32_t code = 0; code < n * n; ++code) {
            if (b.cells[code % n][code / n] == 0) moves.push_back(code);
        }
    }
    for (const int32_t move : moves) {
        const int32_t x = move % n, y = move / n;
        b.cells[x][y] = w;
        bool win = OpenFourThrough(b, x, y, w);
        // With no fours left, only completions and open fours still count, which bounds the
        // recursion.
        if (!win && fours > 0) {
            const std::vector<int32_t> made = NearCompletions(*this, b, x, y, w);
            // The defender can fill only one of two completing cells.
            if (made.size() >= 2) {
                win = true;
            } else if (made.size() == 1) {
                const int32_t rx = made[0] % n, ry = made[0] / n;
                b.cells[rx][ry] = -w;
                win = ForcedWin(b, w, fours - 1);
                b.cells[rx][ry] = 0;
            }
        }
        // The outcome is held in win so that the trial stone is removed on success as well as on
        // failure.
        b.cells[x][y] = 0;
        if (win) return true;
    }
    return false;
}

BruteForce Judge() { return BruteForce{board::boardRules.windowSize, board::boardRules.exactFive != 0}; }

::testing::AssertionResult WinIsReal(board::SearchBoard& b, int32_t attacker, int32_t move) {
    const BruteForce judge = Judge();
    const int32_t n = judge.n;
    if (move < 0 || move >= n * n) return ::testing::AssertionFailure() << "move " << move << " off the window";
    const int32_t x = move % n, y = move / n;
    if (b.cells[x][y] != 0) return ::testing::AssertionFailure() << "move " << move << " on a stone";
    b.cells[x][y] = attacker;
    // The count moves with the cells because this board is handed to FindVcfFor; ForcedWin reads
    // cells alone and leaves it untouched.
    ++b.stoneCount;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!judge.MakesFive(b, x, y, attacker)) {
        // A four does not help if the defender can complete first, so this is checked even when
        // the attacker has two completing cells.
        const std::vector<int32_t> defence = judge.CompletingCells(b, -attacker);
        const std::vector<int32_t> attack = judge.CompletingCells(b, attacker);
        if (!defence.empty()) {
            result = ::testing::AssertionFailure() << "after " << move << " the defender completes at " << defence[0];
        } else if (attack.empty()) {
            result = ::testing::AssertionFailure() << "move " << move << " makes no four";
        } else if (attack.size() == 1) {
            const int32_t reply = attack[0];
            b.cells[reply % n][reply / n] = -attacker;
            ++b.stoneCount;
            const int32_t next = threat::FindVcfFor(b, attacker, 8);
            // Every value from n * n up means no win was found, settled or not.
            if (next >= n * n) {
                result = ::testing::AssertionFailure() << "no win after " << move << " and the reply " << reply;
            } else {
                result = WinIsReal(b, attacker, next);
                // Failures unwind from the deepest move, so the message ends with the earlier move
                // and reply pairs, latest first.
                if (!result) result << " (after " << move << ", " << reply << ")";
            }
            b.cells[reply % n][reply / n] = 0;
            --b.stoneCount;
        }
    }
    b.cells[x][y] = 0;
    --b.stoneCount;
    return result;
}

// Request 8 goes deeper than 9: 8 gives 5, while 4 to 7 and anything above 8 give 4. Smaller
// values pass through unchanged.
int32_t IterationsOf(int32_t request) { return request == 8 ? 5 : (request >= 4 ? 4 : request); }

}  // namespace threat_test
