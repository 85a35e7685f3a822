/*
 * Checks the quick cell value and the opening chooser against figures worked out by hand. The
 * weights are tried on bare tallies first, then on small boards, where a cell is worth 8 times the
 * attack of a stone of side plus 5 times the defence figure of an opponent's stone on the same
 * cell. Random boards are then held against a separate walk that counts fives. The chooser's draws
 * are steered by seeding the generator or by fixing the seconds it reseeds from, so the tests can
 * repeat them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "board/quick_value.h"
#include "board_fixtures.h"
#include "platform/random.h"

using namespace board;
using board_test::MakeBoard;
using board_test::RulesScope;

namespace {

struct ValueCase {
    std::vector<LinePattern> lines;
    int32_t attack;
    int32_t defence;
};

}  // namespace

TEST(QuickValue, WeightsOfTallies) {
    // A multiplicity of 2 is one line that holds two fours. It has to score like two lines with a
    // four each, because the pair bonus goes by the number of fours: 2 * 12 + 4000 = 4024 for
    // attack.
    const LinePattern f4 = MakeLinePattern(FOUR), f4x2 = MakeLinePattern(FOUR, 2);
    const LinePattern o4 = MakeLinePattern(OPEN_FOUR), o3 = MakeLinePattern(OPEN_THREE);
    const LinePattern five = MakeLinePattern(FIVE);
    const ValueCase cases[] = {
        {{o4}, 12 + 6000, 8 + 3000},  // an open four is also a four
        {{f4, o3}, 12 + 10 + 3000, 8 + 7 + 1500},
        {{f4x2}, 24 + 4000, 16 + 2000},
        {{f4, f4}, 24 + 4000, 16 + 2000},
        {{o3, o3}, 20 + 100, 14 + 15},
        {{MakeLinePattern(CLOSED_TWO), MakeLinePattern(OPEN_TWO), MakeLinePattern(CLOSED_THREE)}, 1 + 5 + 6, 2 + 3},
        {{five}, 1000000, 50000},
        {{five, five, five, five}, 4000000, 200000},
        {{MakeLinePattern(OVERLINE), 0}, 0, 0},
    };
    for (const ValueCase& t : cases) {
        // The tally only adds up, so it has to start from zero for each case.
        PatternCounts counts{};
        for (LinePattern p : t.lines) TallyPattern(counts, p);
        EXPECT_EQ(AttackValue(counts), t.attack);
        EXPECT_EQ(DefenceValue(counts), t.defence);
    }
}

namespace {

// A row's index is y and the character's index in it is x: "...XXX" as the eighth row puts +1
// stones on (3, 7), (4, 7) and (5, 7). Rows and cells left out at the end are empty.
struct CellCase {
    const char* name;
    std::initializer_list<const char*> rows;
    int32_t x, y, side;
    bool exact;
    int32_t low, high;  // the value lies in low..high
};

// Where low equals high the figure is exact. In the four-three, a stone on (6, 7) makes a four
// along the row, closed by the O on (2, 7), and an open three down the column: 12 + 10 + 3000 =
// 3022, times 8. The opponent's stone there makes nothing, so no defence term is added.
const CellCase CELL_CASES[] = {
    {"open four", {"", "", "", "", "", "", "", "...XXX"}, 6, 7, 1, false, 8 * 6012, 8 * 6012},
    {"opponent's open four", {"", "", "", "", "", "", "", "...XXX"}, 6, 7, -1, false, 5 * 3008, 5 * 3008},
    {"four-three", {"", "", "", "", "", "", "", "..OXXX", "......X", "......X"}, 6, 7, 1, false, 8 * 3022, 8 * 3022},
    {"own five", {"", "", "", "", "", "", "", "...XXXX"}, 7, 7, 1, false, 8000000, 9032288},
    {"opponent five, one line", {"", "", "", "", "", "", "", "...XXXX"}, 7, 7, -1, true, 250000, 436504},
    {"opponent five, two lines",
     {"", "", "", ".......X", ".......X", ".......X", ".......X", "...XXXX"}, 7, 7, -1, false, 500000, 638464},
    {"own five, two lines",
     {"", "", "", ".......X", ".......X", ".......X", ".......X", "...XXXX"}, 7, 7, 1, false, 16000000, 33000000},
    {"opponent five, three lines",
     {"", "", "", "...X...X", "....X..X", ".....X.X", "......XX", "...XXXX"}, 7, 7, -1, true, 750000, 1032384},
    {"seven in a row, free", {"", "", "", "", "", "", "", ".XXX.XXX"}, 4, 7, 1, false, 8000000, 9032288},
    {"seven in a row, exact", {"", "", "", "", "", "", "", ".XXX.XXX"}, 4, 7, 1, true, 0, 234544},
    {"seven in a row, exact, opponent", {"", "", "", "", "", "", "", ".XXX.XXX"}, 4, 7, -1, true, 0, 234544},
};

}  // namespace

TEST(QuickValue, FiguresAndBands) {
    for (const CellCase& t : CELL_CASES) {
        SCOPED_TRACE(t.name);
        const RulesScope rules(15, t.exact);
        SearchBoard b = MakeBoard(t.rows);
        // The comparison covers the whole struct, so a trial stone left in the cells or a stone
        // count that is off by one both fail.
        const SearchBoard before = b;
        const int32_t value = QuickCellValue(b, t.x, t.y, t.side);
        EXPECT_GE(value, t.low);
        EXPECT_LE(value, t.high);
        EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0) << "the board must be left as found";
    }
}

namespace {

// Lines through (x, y) in which a stone of side makes a winning row, counted along the
// board itself: five or more under the free rule, exactly five under the exact rule.
int32_t FivesMade(const SearchBoard& b, int32_t n, int32_t x, int32_t y, int32_t side, bool exact) {
    // Four directions are enough, since each is walked both ways from the cell.
    static constexpr int32_t DX[4] = {0, 1, 1, 1}, DY[4] = {1, 0, 1, -1};
    int32_t made = 0;
    for (int d = 0; d < 4; ++d) {
        // The run starts at 1 for the stone imagined on (x, y), which is never written to the
        // board. With .XXX.XXX and the gap as the cell, it grows to 1 + 3 + 3 = 7: a win under the
        // free rule, none under the exact one.
        int32_t run = 1;
        for (int32_t sgn : {1, -1}) {
            for (int32_t k = 1;; ++k) {
                const int32_t cx = x + sgn * k * DX[d], cy = y + sgn * k * DY[d];
                // The range tests come first so that a cell off the window is never read. They
                // also end the walk, which has no limit of its own.
                if (cx < 0 || cx >= n || cy < 0 || cy >= n || b.cells[cx][cy] != side) break;
                ++run;
            }
        }
        if (exact ? run == 5 : run >= 5) ++made;
    }
    return made;
}

}  // namespace

// Each own five adds 8000000 and each opponent five 250000; everything else stays
// below 250000, so the fives can be read off the value.
TEST(QuickValue, BandsOnRandomBoards) {
    std::mt19937 rng(7);
    for (bool exact : {false, true}) {
        const int32_t n = 15;
        const RulesScope rules(n, exact);
        for (int trial = 0; trial < 60; ++trial) {
            SearchBoard b{};
            for (int32_t x = 0; x < n; ++x) {
                for (int32_t y = 0; y < n; ++y) {
                    const uint32_t r = rng() % 10;
                    // Three draws in ten give +1, three give -1 and four leave the cell empty. The
                    // colours need not balance, because the value is asked for a given side and
                    // not for the side to move.
                    b.cells[x][y] = r < 3 ? 1 : r < 6 ? -1 : 0;
                    b.stoneCount += b.cells[x][y] != 0;
                }
            }
            for (int32_t x = 0; x < n; ++x) {
                for (int32_t y = 0; y < n; ++y) {
                    if (b.cells[x][y] != 0) continue;
                    for (int32_t side : {1, -1}) {
                        // The factors are the weights of a five carried through the value: 8 *
                        // 1000000 for attack and 5 * 50000 for defence.
                        const int64_t rest = int64_t(QuickCellValue(b, x, y, side)) -
                                             8000000LL * FivesMade(b, n, x, y, side, exact) -
                                             250000LL * FivesMade(b, n, x, y, -side, exact);
                        // A negative rest means the value missed a five that the walk found. A
                        // rest of 250000 or more means it counted one too many, or that lesser
                        // patterns spilled into the band of the fives.
                        ASSERT_GE(rest, 0) << x << "," << y;
                        ASSERT_LT(rest, 250000) << x << "," << y;
                    }
                }
            }
        }
    }
}

// ---- the opening chooser ----

namespace {

// Move codes run along x first, so (7, 7) on 15 cells is 7 + 15 * 7 = 112. The way back is x =
// code % n and y = code / n.
int32_t Code(int32_t n, int32_t x, int32_t y) { return x + n * y; }

int64_t fixedSeconds = 0;
int64_t FixedSeconds() { return fixedSeconds; }

struct SecondsScope {
    SecondsScope() { platform::SetSecondsSource(FixedSeconds); }
    ~SecondsScope() { platform::SetSecondsSource(nullptr); }
};

// The residue that the chooser will draw from the generator as seeded by seed.
int32_t NextResidue(uint32_t seed) {
    // Seeding again after the peek rewinds the generator, so the chooser's next draw is the one
    // just seen.
    platform::Srand(seed);
    const int32_t r = platform::Rand() % 3;
    platform::Srand(seed);
    return r;
}

}  // namespace

TEST(ChooseOpeningMove, EmptyWindowTakesTheCentre) {
    const RulesScope rules(15, false);
    SearchBoard b{};
    EXPECT_EQ(ChooseOpeningMove(b), 112);
    const RulesScope small(6, false);
    EXPECT_EQ(ChooseOpeningMove(b), Code(6, 3, 3));
}

// Residue 0 moves y alone, 1 moves both coordinates and 2 moves x alone. The centre coordinate h
// is 7 here: for the stone (2, 10), x is below it and steps up to 3, while y is above it and steps
// down to 9.
TEST(ChooseOpeningMove, OneStoneStepsTowardTheCentre) {
    struct StoneCase {
        int32_t x, y;
        int32_t answers[3][2];  // by residue of the draw
    };
    const StoneCase cases[] = {
        {2, 10, {{2, 9}, {3, 9}, {3, 10}}},
        {7, 7, {{7, 6}, {6, 6}, {6, 7}}},  // on the centre: not below h, so both steps go down
        {0, 0, {{0, 1}, {1, 1}, {1, 0}}},
        {14, 3, {{14, 4}, {13, 4}, {13, 3}}},
    };
    const RulesScope rules(15, false);
    for (const StoneCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "stone " << t.x << "," << t.y);
        SearchBoard b{};
        b.cells[t.x][t.y] = -1;
        b.stoneCount = 1;
        std::set<int32_t> residues;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            const int32_t r = NextResidue(seed);
            residues.insert(r);
            EXPECT_EQ(ChooseOpeningMove(b), Code(15, t.answers[r][0], t.answers[r][1])) << "residue " << r;
        }
        // Without this the loop could pass with some of the three answers never tried.
        EXPECT_EQ(residues.size(), 3u);
    }
}

TEST(ChooseOpeningMove, PicksAmongTheBestCells) {
    // +1 to move with an open four: both ends complete five and score alike by symmetry.
    const RulesScope rules(15, false);
    SearchBoard b = MakeBoard({"......OO", "", "", "", "", "", "", ".....XXXX", "", "", "", "", "", "", "......OO"});
    ASSERT_EQ(SideToMove(b), 1);
    const SecondsScope seconds;
    std::set<int32_t> seen;
    // The counter is the global that FixedSeconds returns, so every pass gives the chooser another
    // second to seed from.
    for (fixedSeconds = 0; fixedSeconds < 40; ++fixedSeconds) {
        const int32_t m = ChooseOpeningMove(b);
        EXPECT_TRUE(m == Code(15, 4, 7) || m == Code(15, 9, 7)) << m;
        EXPECT_GE(QuickCellValue(b, m % 15, m / 15, 1), 8000000);
        seen.insert(m);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ChooseOpeningMove, AllZeroValuesDrawAnyEmptyCell) {
    // A window narrower than five cells has no patterns: every empty cell ties at 0,
    // and the draw after reseeding with the seconds indexes them in code order.
    const RulesScope rules(4, false);
    SearchBoard b = MakeBoard({"X...", "..O.", "...."});
    std::vector<int32_t> empty;
    // The stones have codes 0 and 6, which leaves 14 empty cells. The list must be in ascending
    // code order, since the draw is an index into it.
    for (int32_t m = 0; m < 16; ++m)
        if (b.cells[m % 4][m / 4] == 0) empty.push_back(m);
    const SecondsScope seconds;
    std::set<int32_t> seen;
    for (fixedSeconds = 1000; fixedSeconds < 1200; ++fixedSeconds) {
        platform::Srand(static_cast<uint32_t>(fixedSeconds));
        const int32_t want = empty[platform::Rand() % empty.size()];
        platform::Srand(12345);  // the chooser must reseed itself
        EXPECT_EQ(ChooseOpeningMove(b), want);
        seen.insert(want);
    }
    EXPECT_EQ(seen.size(), empty.size());
}

// With no empty cell the answer is -1, which cannot be mistaken for one of the codes 0 to 3.
TEST(ChooseOpeningMove, FullWindowHasNoAnswer) {
    const RulesScope rules(2, false);
    SearchBoard b = MakeBoard({"XO", "OX"});
    EXPECT_EQ(ChooseOpeningMove(b), -1);
}
