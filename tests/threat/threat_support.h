#pragma once
// Shared helpers of the threat tests: text boards, a fixture that sets the rules and a
// far deadline, and an independent brute-force judge of fives, fours and forced wins
// that reads the search board cell by cell (no direction board, no line buffers).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/rules.h"
#include "board/search_board.h"

namespace threat_test {

// Rows of text, one per y; the character at index x is cell (x, y): 'X' the first
// player (+1), 'O' the second (-1), '.' empty. Sets boardRules.windowSize to the
// number of rows; the stone count is the number of stones.
board::SearchBoard TextBoard(const std::vector<std::string>& rows);
std::string BoardText(const board::SearchBoard& board, int32_t windowSize);

// Window move code of (x, y) under the current window size.
int32_t Code(int32_t x, int32_t y);

// Sets the window size and rule and a deadline far ahead; empties the threat state.
class ThreatTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void SetRules(int32_t windowSize, bool exactFive);
};

// Brute force on the search board, for stone value v, under the current boardRules.
struct BruteForce {
    int32_t n;
    bool exactFive;

    // A v stone at (x, y) (placed or hypothetical) stands in a winning row.
    bool MakesFive(const board::SearchBoard& b, int32_t x, int32_t y, int32_t v) const;
    // Empty cells where a v stone makes a winning row.
    std::vector<int32_t> CompletingCells(board::SearchBoard& b, int32_t v) const;
    // The stone at (x, y) is one of exactly four in a row whose two ends are empty and
    // give the winning row.
    bool OpenFourThrough(const board::SearchBoard& b, int32_t x, int32_t y, int32_t v) const;
    // Some line already holds a winning row of either side.
    bool HasFive(const board::SearchBoard& b) const;
    // The attacker w, to move, forces a win with at most `fours` plain fours before a
    // completion or an open four (a double four counts as a four).
    bool ForcedWin(board::SearchBoard& b, int32_t w, int32_t fours) const;
};

BruteForce Judge();

// Plays a reported first move out: it makes five, or leaves the defender no completion
// while the attacker has two completing cells, or has one, and after the forced reply
// FindVcfFor finds a win for the attacker again that passes the same check.
::testing::AssertionResult WinIsReal(board::SearchBoard& b, int32_t attacker, int32_t move);

// Iteration depth of a request code.
int32_t IterationsOf(int32_t request);

// The oracle comparisons run their full counts in optimised builds and a quarter of
// them in the Debug and sanitizer builds, where the first-written code is many times
// slower.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr int32_t ORACLE_QUARTERS = 4;
#else
constexpr int32_t ORACLE_QUARTERS = 1;
#endif

}  // namespace threat_test
