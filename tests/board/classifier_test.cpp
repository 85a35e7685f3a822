#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/classifier.h"
#include "board_fixtures.h"

using namespace board;
using board_test::MakeLine;

namespace {

constexpr LinePattern P_NONE = 0;
constexpr LinePattern P_C2 = MakeLinePattern(CLOSED_TWO);
constexpr LinePattern P_O2 = MakeLinePattern(OPEN_TWO);
constexpr LinePattern P_C3 = MakeLinePattern(CLOSED_THREE);
constexpr LinePattern P_O3 = MakeLinePattern(OPEN_THREE);
constexpr LinePattern P_F4 = MakeLinePattern(FOUR, 1);
constexpr LinePattern P_F4X2 = MakeLinePattern(FOUR, 2);
constexpr LinePattern P_O4 = MakeLinePattern(OPEN_FOUR);
constexpr LinePattern P_FIVE = MakeLinePattern(FIVE);
constexpr LinePattern P_OVER = MakeLinePattern(OVERLINE);

struct LineCase {
    const char* line;  // from position 0; the rest of the line is empty
    int32_t c;
    int32_t n;
    LinePattern free;
    LinePattern exact;
};

const LineCase LINE_CASES[] = {
    {"_______________", 4, 15, P_NONE, P_NONE},
    {"___XXXX____", 4, 15, P_O4, P_O4},
    {"__OXXXX____", 4, 15, P_F4, P_F4},
    {"__OXXXX_X__", 4, 15, P_F4, P_NONE},
    {"___XXXX_X__", 4, 15, P_O4, P_F4},
    {"__XXXXXX___", 4, 15, P_FIVE, P_OVER},
    {"__XXXXX_X__", 4, 15, P_FIVE, P_FIVE},
    {"X_XXX_X____", 2, 15, P_F4X2, P_F4X2},
    {"X_XXX_X____", 3, 15, P_F4X2, P_F4X2},
    {"X_XXX_X____", 0, 15, P_F4, P_F4},
    {"X_XXX_XX___", 3, 15, P_F4X2, P_F4},
    {"XXX_X_XXX__", 4, 15, P_F4X2, P_F4X2},
    {"XXX_X_XXXX_", 4, 15, P_F4X2, P_F4},
    {"XX_XX_XX___", 3, 15, P_F4X2, P_F4X2},
    {"XX_XX_XXX__", 3, 15, P_F4X2, P_F4},
    // The fixed start limits of the exact-five double fours, on the widest window.
    {"_______XXX_X_XXX", 11, 20, P_F4X2, P_F4},   // XXX_X at 7
    {"______XXX_X_XXX", 10, 20, P_F4X2, P_F4X2},  // at 6
    {"_________X_XXX_X", 11, 20, P_F4X2, P_F4},   // X_XXX at 9
    {"________X_XXX_X", 10, 20, P_F4X2, P_F4X2},  // at 8
    {"________XX_XX_XX", 11, 20, P_F4X2, P_F4},   // XX_XX at 8
    {"_______XX_XX_XX", 10, 20, P_F4X2, P_F4X2},  // at 7
    {"___XXX_____", 4, 15, P_O3, P_O3},
    {"__OXXX_____", 4, 15, P_C3, P_C3},
    {"__OXXX_O___", 4, 15, P_NONE, P_NONE},
    {"XXX________", 1, 15, P_C3, P_C3},
    {"__XXX_XX___", 2, 15, P_F4, P_O3},
    {"___XX______", 3, 15, P_O2, P_O2},
    {"__OXX______", 3, 15, P_C2, P_C2},
    {"__OXX_O____", 3, 15, P_NONE, P_NONE},
    {"X___X______", 0, 15, P_C2, P_C2},
    // Off-window positions, as on a diagonal near a corner: they block like the line's
    // end, and a window holding one matches nothing.
    {"##XXXX_____", 2, 15, P_F4, P_F4},
    {"#_XXXX_____", 3, 15, P_O4, P_O4},
    {"#XXX_______", 2, 15, P_C3, P_C3},
    {"#XXXX______", 1, 15, P_F4, P_F4},
    {"XXXX", 0, 4, P_NONE, P_NONE},  // no five-window fits
    {"XXXXX", 2, 5, P_FIVE, P_FIVE},
    {"_XXXX", 2, 5, P_F4, P_F4},
    {"XXXX_", 2, 5, P_F4, P_F4},
};

std::string Swapped(const char* text) {
    std::string s(text);
    for (char& ch : s) ch = ch == 'X' ? 'O' : ch == 'O' ? 'X' : ch;
    return s;
}

}  // namespace

TEST(ClassifyLine, Shapes) {
    for (const LineCase& t : LINE_CASES) {
        for (bool exact : {false, true}) {
            const LinePattern want = exact ? t.exact : t.free;
            SCOPED_TRACE(testing::Message() << t.line << " c=" << t.c << " N=" << t.n << (exact ? " exact" : " free"));
            EXPECT_EQ(ClassifyLine(MakeLine(t.line, t.n), t.c, t.n, exact), want);
            EXPECT_EQ(ClassifyLine(MakeLine(Swapped(t.line).c_str(), t.n), t.c, t.n, exact), want) << "colours exchanged";
        }
    }
}

TEST(ClassifyLine, SettingsOverloadReadsBoardRules) {
    const LineBuffer line = MakeLine("___XXXX_X__", 15);
    {
        const board_test::RulesScope rules(15, false);
        EXPECT_EQ(ClassifyLine(line, 4), P_O4);
    }
    {
        const board_test::RulesScope rules(15, true);
        EXPECT_EQ(ClassifyLine(line, 4), P_F4);
    }
    {
        const board_test::RulesScope rules(7, false);  // the line's end closes the four
        EXPECT_EQ(ClassifyLine(MakeLine("___XXXX", 7), 4), P_F4);
    }
}

namespace {

std::mt19937 rng(20240611);

// A random line of n positions: a few off-window positions at either end (as on a
// diagonal), the rest drawn from own, other and empty with the given weights.
LineBuffer RandomLine(int32_t n, int32_t ownWeight) {
    LineBuffer line{};
    line.cells[0] = line.cells[1] = BORDER;
    line.cells[n + 2] = line.cells[n + 3] = BORDER;
    const int32_t leftOff = rng() % 4 == 0 ? rng() % 3 : 0;
    const int32_t rightOff = rng() % 4 == 0 ? rng() % 3 : 0;
    for (int32_t p = 0; p < n; ++p) {
        int32_t v;
        const int32_t r = rng() % (ownWeight + 4);
        v = r < ownWeight ? 1 : r < ownWeight + 1 ? -1 : 0;
        if (p < leftOff || p >= n - rightOff) v = BORDER;
        line.cells[2 + p] = v;
    }
    return line;
}

LineBuffer Reversed(const LineBuffer& line, int32_t n) {
    LineBuffer out = line;
    for (int32_t p = 0; p < n; ++p) out.cells[2 + p] = line.cells[2 + n - 1 - p];
    return out;
}

// The own run through c, counted on the line's positions.
int32_t RunFrom(const LineBuffer& line, int32_t n, int32_t c, int32_t step, int32_t v) {
    int32_t len = 0;
    for (int32_t p = c + step; p >= 0 && p < n && line.cells[2 + p] == v; p += step) ++len;
    return len;
}

}  // namespace

// Reading a line backwards gives the same pattern: under the free rule at every size,
// under the exact-five rule up to 15 cells.
TEST(ClassifyLine, DirectionDoesNotMatter) {
    for (bool exact : {false, true}) {
        for (int32_t n = 5; n <= (exact ? 15 : 20); ++n) {
            for (int trial = 0; trial < 3000; ++trial) {
                const LineBuffer line = RandomLine(n, 2 + trial % 4);
                const LineBuffer back = Reversed(line, n);
                for (int32_t c = 0; c < n; ++c) {
                    const int32_t v = line.cells[2 + c];
                    if (v != 1 && v != -1) continue;
                    ASSERT_EQ(ClassifyLine(line, c, n, exact), ClassifyLine(back, n - 1 - c, n, exact))
                        << "N=" << n << " c=" << c << (exact ? " exact" : " free");
                }
            }
        }
    }
}

// Past 15 cells the exact-five double-four limits are tied to the line's start, so the
// same double four reads as one four forwards and as two backwards.
TEST(ClassifyLine, ExactFiveLimitsDependOnDirectionOnWideWindows) {
    const LineBuffer forward = MakeLine("_______XXX_X_XXX", 20);  // XXX_X at 7, c = 11
    const LineBuffer backward = Reversed(forward, 20);              // the double at 4, c = 8
    EXPECT_EQ(ClassifyLine(forward, 11, 20, true), P_F4);
    EXPECT_EQ(ClassifyLine(backward, 8, 20, true), P_F4X2);
    EXPECT_EQ(ClassifyLine(forward, 11, 20, false), ClassifyLine(backward, 8, 20, false));
}

// Fives and fours from their definition: the own run through c, and the empty cells at
// its two ends that would make a winning run when filled (five or more under the free
// rule, exactly five under the exact-five rule). A FOUR with two ways is a double four,
// unless the run itself is four long, which is an open four.
TEST(ClassifyLine, FivesAndFoursFromFirstPrinciples) {
    for (bool exact : {false, true}) {
        for (int32_t n = 5; n <= 20; ++n) {
            for (int trial = 0; trial < 2000; ++trial) {
                const LineBuffer line = RandomLine(n, 3 + trial % 5);
                for (int32_t c = 0; c < n; ++c) {
                    const int32_t v = line.cells[2 + c];
                    if (v != 1 && v != -1) continue;
                    const int32_t left = RunFrom(line, n, c, -1, v), right = RunFrom(line, n, c, 1, v);
                    const int32_t run = left + 1 + right;
                    auto wins = [&](int32_t len) { return exact ? len == 5 : len >= 5; };
                    int32_t ways = 0;
                    const int32_t lo = c - left - 1, hi = c + right + 1;
                    if (lo >= 0 && line.cells[2 + lo] == 0 && wins(run + 1 + RunFrom(line, n, lo, -1, v))) ++ways;
                    if (hi < n && line.cells[2 + hi] == 0 && wins(run + 1 + RunFrom(line, n, hi, 1, v))) ++ways;

                    const LinePattern got = ClassifyLine(line, c, n, exact);
                    SCOPED_TRACE(testing::Message() << "N=" << n << " c=" << c << (exact ? " exact" : " free"));
                    if (run >= 5) {
                        ASSERT_EQ(got, (exact && run > 5) ? P_OVER : P_FIVE);
                    } else if (ways == 0) {
                        ASSERT_LT(got, P_F4);
                    } else if (ways == 1) {
                        ASSERT_EQ(got, P_F4);
                    } else if (run == 4) {
                        ASSERT_EQ(got, P_O4);
                    } else if (exact && n > 15) {
                        ASSERT_TRUE(got == P_F4X2 || got == P_F4);  // the start limits may bind
                    } else {
                        ASSERT_EQ(got, P_F4X2);
                    }
                }
            }
        }
    }
}

// Entries past N + 3 are not part of the line: whatever they hold, no result changes.
TEST(ClassifyLine, ReadsNothingPastTheSentinels) {
    for (bool exact : {false, true}) {
        for (int32_t n = 5; n < MAX_WINDOW; ++n) {
            for (int trial = 0; trial < 500; ++trial) {
                const LineBuffer line = RandomLine(n, 4);
                for (int32_t v : {1, -1}) {
                    LineBuffer dirty = line;
                    for (int32_t e = n + 4; e < MAX_WINDOW + 4; ++e) dirty.cells[e] = rng() % 3 == 0 ? 0 : v;
                    for (int32_t c = 0; c < n; ++c) {
                        if (line.cells[2 + c] != v) continue;
                        ASSERT_EQ(ClassifyLine(dirty, c, n, exact), ClassifyLine(line, c, n, exact))
                            << "N=" << n << " c=" << c;
                    }
                }
            }
        }
    }
}

TEST(ClassifyLine, ShortWindowsGiveNothing) {
    for (int32_t n = 1; n < 5; ++n) {
        for (bool exact : {false, true}) {
            const LineBuffer line = MakeLine("XXXX", n);
            for (int32_t c = 0; c < n; ++c) EXPECT_EQ(ClassifyLine(line, c, n, exact), 0);
        }
    }
}
