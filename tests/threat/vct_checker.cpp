/*
 * Walks the tree of play depth first on one shared board. AttackerPlays places a stone and hands
 * over to DefenderTurn, which calls AttackerTurn for each answer, which asks the search for the
 * next move and goes back to AttackerPlays. True means the attacker wins the line; the first false
 * unwinds the whole walk. Stones are taken back on the way out, so the caller's board ends as it
 * began.
 */
#include "vct_checker.h"

#include <unordered_set>
#include <vector>

#include "threat_support.h"

namespace threat_test {
namespace {

struct Checker {
    board::SearchBoard& b;
    int32_t attacker;
    threat::VctSearch& search;
    const threat::VctLimits& limits;
    int64_t budget;
    BruteForce judge;
    ClaimCheck result;
    std::vector<int32_t> line;
    std::unordered_set<std::string> proven;  // attacker-to-move positions already shown won

    int32_t n() const { return judge.n; }

    // A v of 0 takes the stone back. Removals must run in reverse order of placing, since line
    // just drops its last entry.
    void Put(int32_t code, int32_t v) {
        b.cells[code % n()][code / n()] = v;
        b.stoneCount += v != 0 ? 1 : -1;
        if (v != 0) line.push_back(code); else line.pop_back();
    }

    // Cells -1, 0, 1 become '0', '1', '2'. The side to move is left out because only attacker
    // turns are stored.
    std::string Key() const {
        std::string key(size_t(n()) * n(), '.');
        for (int32_t c = 0; c < n() * n(); ++c) key[c] = char('1' + b.cells[c % n()][c / n()]);
        return key;
    }

    // Must run before the stones are taken back, while line still holds the full path.
    bool Fail(const std::string& why) {
        result.held = false;
        result.failure = why + " after";
        for (const int32_t c : line) result.failure += " " + std::to_string(c % n()) + "," + std::to_string(c / n());
        return false;
    }

    // The attacker to move plays `move` (the search's, or the claim at the start).
    bool AttackerPlays(int32_t move) {
        if (move < 0 || move >= n() * n() || b.cells[move % n()][move / n()] != 0) return Fail("no move");
        Put(move, attacker);
        bool held = true;
        if (!judge.MakesFive(b, move % n(), move / n(), attacker)) held = DefenderTurn();
        Put(move, 0);
        return held;
    }

    // Running out of budget clears complete but leaves held true, so callers need both.
    bool AttackerTurn() {
        if (!result.held || !result.complete) return false;
        const std::string key = Key();
        if (proven.count(key)) return true;
        if (++result.positions > budget) {
            result.complete = false;
            return false;
        }
        const threat::VctResult r = search.Find(b, attacker, limits);
        if (!r.Won()) return Fail(r.stopped ? "the search stopped" : "no win found");
        if (!AttackerPlays(r.move)) return false;
        proven.insert(key);
        return true;
    }

    // The defender's own five comes first: being on move, it wins even against a double threat.
    // Past that check no answer can make five, so AttackerTurn need not look for one.
    bool DefenderTurn() {
        if (!judge.CompletingCells(b, -attacker).empty()) return Fail("the defender completes five");
        const std::vector<int32_t> threats = judge.CompletingCells(b, attacker);
        if (threats.size() >= 2) return true;  // one stone cannot stop both
        std::vector<int32_t> answers = threats;  // one: any other cell lets the five in
        if (answers.empty()) {
            for (int32_t c = 0; c < n() * n(); ++c) {
                if (b.cells[c % n()][c / n()] == 0) answers.push_back(c);
            }
        }
        if (answers.empty()) return Fail("the board is full");
        for (const int32_t c : answers) {
            Put(c, -attacker);
            const bool held = AttackerTurn();
            Put(c, 0);
            if (!held) return false;
        }
        return true;
    }
};

}  // namespace

ClaimCheck CheckClaim(board::SearchBoard& b, int32_t attacker, int32_t move, threat::VctSearch& search,
                      const threat::VctLimits& limits, int64_t positionBudget) {
    // Values follow Checker's field order. The claimed move counts as position 1.
    Checker checker{b, attacker, search, limits, positionBudget, Judge(), {}, {}, {}};
    checker.result.positions = 1;
    checker.AttackerPlays(move);
    return checker.result;
}

}  // namespace threat_test
