// The three detectors: line shapes and whole-board cases as tables, then a brute-force
// oracle on random small boards that checks every claim by placing stones and counting
// rows cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/random_position.h"
#include "threat/direction_board.h"
#include "threat/three_detectors.h"
#include "threat_support.h"

namespace {

using threat::ThreatShape;
using threat_test::Code;
using threat_test::TextBoard;
using threat_test::ThreatTest;

struct LineMasksOf {
    uint32_t own = 0, empty = 0;
};

// 'X' own, 'O' the other side, '.' empty, '#' off the window.
LineMasksOf Masks(const std::string& text) {
    LineMasksOf m;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] == 'X') m.own |= 1u << p;
        if (text[p] == '.') m.empty |= 1u << p;
    }
    return m;
}

uint32_t Cells(std::initializer_list<int32_t> positions) {
    uint32_t mask = 0;
    for (const int32_t p : positions) mask |= 1u << p;
    return mask;
}

struct MakerCase {
    const char* line;
    bool exactFive;
    uint32_t openFourMakers;
    uint32_t threeMakers;
};

TEST(LineThreeDetectors, Makers) {
    const MakerCase cases[] = {
        {"...XXX....", false, Cells({2, 6}), Cells({})},    // straight three: both ends
        {"..OXXX....", false, 0, 0},                        // closed three
        {".X.XX.....", false, Cells({2}), Cells({5, 6})},   // split three: the gap; 5 and 6 make more threes
        {"...XX.....", false, 0, Cells({1, 2, 5, 6})},      // two: the cells that make a three
        {"..OXX.....", false, 0, 0},
        {"..OXX.....", true, 0, 0},
        {"XXX.......", false, 0, 0},                        // against the line's end: no open four
        {"#XXX.....#", false, 0, 0},                        // ... nor against a cell off the window
        {"#.XXX....#", false, Cells({5}), 0},               // one way left
        {"X..XXX..X.", false, Cells({2, 6}), 0},
        {"X..XXX..X.", true, 0, 0},                         // exact five: both fours would be six
        {"X..XXX....", true, Cells({6}), 0},                // one side spoiled only
        {".XX.X..X..", true, Cells({3}), Cells({})},        // split three with an own stone past the end
        {".X..X..X..", false, 0, Cells({2, 3, 5, 6})},      // the stones two apart: threes in the gaps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.exactFive ? " exact" : " free"));
        const LineMasksOf m = Masks(c.line);
        EXPECT_EQ(threat::LineOpenFourMakers(m.own, m.empty, c.exactFive), c.openFourMakers);
        EXPECT_EQ(threat::LineThreeMakers(m.own, m.empty, c.exactFive) & ~c.openFourMakers, c.threeMakers);
    }
}

struct AtCase {
    const char* line;
    int32_t p;
    bool exactFive;
    bool three;
    bool five;
};

TEST(LineThreeDetectors, StoneAt) {
    const AtCase cases[] = {
        {"...XXX....", 4, false, true, false},
        {"...XXX....", 3, true, true, false},
        {"..OXXX....", 4, false, false, false},
        {".X.XX.....", 1, false, true, false},
        {"OX.XX.....", 3, false, false, false},  // its one open four would touch the O
        {"..XX.X.O..", 5, false, true, false},
        {"XXX.......", 1, false, false, false},  // the line's end: no open four
        {".XXX.O", 2, false, false, false},
        {"X..XXX..X.", 4, false, true, false},
        {"X..XXX..X.", 4, true, false, false},
        {"..XXXXX...", 4, true, false, true},
        {"..XXXXXX..", 4, false, false, true},  // six wins under the free rule
        {"..XXXXXX..", 4, true, false, false},  // ... and is no five under exact five
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.p) + (c.exactFive ? " exact" : " free"));
        const LineMasksOf m = Masks(c.line);
        EXPECT_EQ(threat::LineOpenThreeAtMasks(m.own, m.empty, c.p, c.exactFive), c.three);
        EXPECT_EQ(threat::LineFiveAtMasks(m.own, c.p, c.exactFive), c.five);
    }
}

class ThreeDetectorsTest : public ThreatTest {};

struct ShapeCase {
    std::vector<std::string> rows;  // X to play at '*'
    bool exactFive;
    ThreatShape want;
};

// Nine-cell boards; the examined stone is X at '*'.
TEST_F(ThreeDetectorsTest, ShapesOfOneStone) {
    const ShapeCase cases[] = {
        {{".........", ".........", "..X*X....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::THREE},
        {{".........", ".........", ".OX*X....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::NONE},
        {{".........", "...X.....", "..X*X....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::THREE},  // the column holds two stones only
        {{".........", "...X.....", "..X*X....", "...X.....", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::DOUBLE_THREE},
        {{".........", "...X.....", ".XX*X....", "...X.....", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::OPEN_FOUR},  // the open four outranks the column's three
        {{".........", "...X.....", "OXX*X....", "...X.....", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::FOUR_THREE},
        {{"...X.....", "...X.....", "OXX*X....", "...X.....", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::DOUBLE_FOUR},
        {{".........", ".........", "OXX*X....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::FOUR},
        {{".........", ".........", "X.X*X.XX.", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::DOUBLE_FOUR},  // two fours on one line: X.XXX.X
        {{".........", ".........", "X.X*X.XX.", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, ThreatShape::FOUR},  // exact five: the right gap would make six
        {{".........", ".........", "XX*XX....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::FIVE},
        {{".........", ".........", "XX*XXX...", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, ThreatShape::NONE},  // six under exact five
        {{".........", ".........", "X..X*X..X", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, ThreatShape::NONE},  // both open fours would be flanked
        {{".........", ".........", "X..X*X..X", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, ThreatShape::THREE},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows = c.rows;
        int32_t sx = -1, sy = -1;
        for (int32_t y = 0; y < 9; ++y) {
            const size_t x = rows[y].find('*');
            if (x != std::string::npos) sx = int32_t(x), sy = y, rows[y][x] = '.';
        }
        SetRules(9, c.exactFive);
        const board::SearchBoard b = TextBoard(rows);
        SetRules(9, c.exactFive);
        threat::DirectionBoard dir;
        threat::BuildDirectionBoard(dir, b);
        SCOPED_TRACE(c.rows[sy] + (c.exactFive ? " exact" : " free"));
        EXPECT_EQ(threat::ThreatsIfPlaced(dir, sx, sy, 1).shape, c.want);
        threat::PlaceDirectionStone(dir, sx, sy, 1);
        EXPECT_EQ(threat::ThreatsAt(dir, sx, sy).shape, c.want);
    }
}

struct DefenceCase {
    std::vector<std::string> rows;
    bool threatened;
    std::vector<std::pair<int32_t, int32_t>> cells;  // (x, y) in scan order
};

TEST_F(ThreeDetectorsTest, DefenceSets) {
    const DefenceCase cases[] = {
        // Straight three in the open: the two cells next to it.
        {{".........", ".........", "..XXX....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, {{1, 2}, {5, 2}}},
        // Room for one open four only: its maker and both its ends (the far end too).
        {{".........", ".........", "O..XXX.O.", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, {{1, 2}, {2, 2}, {6, 2}}},
        // Split three: the gap and the two ends.
        {{".........", ".........", ".X.XX....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true, {{0, 2}, {2, 2}, {5, 2}}},
        // Two threes sharing no defence: no single cell stops both.
        {{".........", ".........", ".XXX.....", ".........", ".........", "......X..", "......X..",
          "......X..", "........."},
         true, {}},
        // Two threes crossing at a common maker: that cell only.
        {{".........", ".........", ".........", "....X....", "....X....", ".XXX.....", "....X....",
          ".........", "........."},
         true, {{4, 5}}},
        // A closed three is nothing to defend.
        {{".........", ".........", "OXXX.....", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false, {}},
    };
    for (const auto& c : cases) {
        const board::SearchBoard b = TextBoard(c.rows);
        threat::DirectionBoard dir;
        threat::BuildDirectionBoard(dir, b);
        const threat::ThreeDefence d = threat::ThreeDefenceSet(dir, 1);
        SCOPED_TRACE(threat_test::BoardText(b, 9));
        EXPECT_EQ(d.threatened, c.threatened);
        std::vector<int32_t> want;
        for (const auto& [x, y] : c.cells) want.push_back(Code(x, y));
        EXPECT_EQ(std::vector<int32_t>(d.cells, d.cells + d.count), want);
    }
}

// ---- The oracle: every claim checked by placing stones and counting rows.

constexpr int32_t DIRS[4][2] = {{0, 1}, {1, 0}, {-1, 1}, {1, 1}};  // the direction board's line order

struct Oracle {
    int32_t n;
    bool exactFive;

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < n && y < n; }
    int32_t At(const board::SearchBoard& b, int32_t x, int32_t y) const { return Inside(x, y) ? b.cells[x][y] : 2; }
    int32_t Run(const board::SearchBoard& b, int32_t x, int32_t y, int32_t d, int32_t v) const {
        int32_t count = 1;
        for (int32_t s : {1, -1}) {
            for (int32_t k = 1; At(b, x + s * k * DIRS[d][0], y + s * k * DIRS[d][1]) == v; ++k) ++count;
        }
        return count;
    }
    bool Five(const board::SearchBoard& b, int32_t x, int32_t y, int32_t d, int32_t v) const {
        const int32_t run = Run(b, x, y, d, v);
        return exactFive ? run == 5 : run >= 5;
    }
    // Empty cells of direction d within four of (x, y) where a v stone makes a five holding (x, y).
    int32_t Completions(board::SearchBoard& b, int32_t x, int32_t y, int32_t d, int32_t v) const {
        int32_t count = 0;
        for (int32_t k = -4; k <= 4; ++k) {
            const int32_t ex = x + k * DIRS[d][0], ey = y + k * DIRS[d][1];
            if (k == 0 || At(b, ex, ey) != 0) continue;
            b.cells[ex][ey] = v;
            // The five holds (x, y) when the run through the new stone reaches it.
            if (Five(b, ex, ey, d, v) && Run(b, ex, ey, d, v) > std::abs(k) &&
                RunReaches(b, ex, ey, d, v, k))
                ++count;
            b.cells[ex][ey] = 0;
        }
        return count;
    }
    bool RunReaches(const board::SearchBoard& b, int32_t ex, int32_t ey, int32_t d, int32_t v, int32_t k) const {
        const int32_t s = k < 0 ? 1 : -1;  // from the new stone toward (x, y)
        for (int32_t i = 1; i <= std::abs(k); ++i) {
            if (At(b, ex + s * i * DIRS[d][0], ey + s * i * DIRS[d][1]) != v) return false;
        }
        return true;
    }
    // (x, y) is in exactly four in a row along d whose two ends are empty and make five.
    bool OpenFour(board::SearchBoard& b, int32_t x, int32_t y, int32_t d, int32_t v) const {
        if (Run(b, x, y, d, v) != 4) return false;
        int32_t ends = 0;
        for (int32_t s : {1, -1}) {
            int32_t k = 1;
            while (At(b, x + s * k * DIRS[d][0], y + s * k * DIRS[d][1]) == v) ++k;
            const int32_t ex = x + s * k * DIRS[d][0], ey = y + s * k * DIRS[d][1];
            if (At(b, ex, ey) != 0) return false;
            b.cells[ex][ey] = v;
            ends += Five(b, ex, ey, d, v) ? 1 : 0;
            b.cells[ex][ey] = 0;
        }
        return ends == 2;
    }
    // One more v stone on line d makes an open four holding (x, y) and the new stone.
    bool Three(board::SearchBoard& b, int32_t x, int32_t y, int32_t d, int32_t v) const {
        for (int32_t k = -3; k <= 3; ++k) {
            const int32_t gx = x + k * DIRS[d][0], gy = y + k * DIRS[d][1];
            if (k == 0 || At(b, gx, gy) != 0) continue;
            b.cells[gx][gy] = v;
            const bool open = OpenFour(b, x, y, d, v) && RunReaches(b, gx, gy, d, v, k);
            b.cells[gx][gy] = 0;
            if (open) return true;
        }
        return false;
    }
    // Some empty cell where a v stone makes an open four.
    bool AnyOpenFourMaker(board::SearchBoard& b, int32_t v) const {
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                if (b.cells[x][y] != 0) continue;
                b.cells[x][y] = v;
                bool open = false;
                for (int32_t d = 0; d < 4 && !open; ++d) open = OpenFour(b, x, y, d, v);
                b.cells[x][y] = 0;
                if (open) return true;
            }
        }
        return false;
    }
};

TEST_F(ThreeDetectorsTest, OracleOnRandomBoards) {
    std::mt19937 random(12);
    const test_support::RandomSquare shape{5, 5, 6, 30, 6};
    int32_t threes = 0, fours = 0, defended = 0;
    for (int32_t trial = 0; trial < 150 * threat_test::ORACLE_QUARTERS; ++trial) {
        const int32_t n = 7 + trial % 3;
        const bool exactFive = trial % 2 == 1;
        SetRules(n, exactFive);
        board::SearchBoard b = test_support::RandomStonesInSquare(random, n, shape);
        const Oracle oracle{n, exactFive};
        threat::DirectionBoard dir;
        threat::BuildDirectionBoard(dir, b);
        for (const int32_t v : {1, -1}) {
            threat::CellColumns threeCells, openFourCells;
            threat::ThreeMakingCells(dir, v, threeCells);
            threat::OpenFourMakingCells(dir, v, openFourCells);
            for (int32_t x = 0; x < n; ++x) {
                for (int32_t y = 0; y < n; ++y) {
                    if (b.cells[x][y] != 0) continue;
                    SCOPED_TRACE(threat_test::BoardText(b, n) + "cell " + std::to_string(x) + "," + std::to_string(y) +
                                 " side " + std::to_string(v) + (exactFive ? " exact" : " free"));
                    const threat::StoneThreats t = threat::ThreatsIfPlaced(dir, x, y, v);
                    b.cells[x][y] = v;
                    int32_t want[4] = {0, 0, 0, 0};  // fives, open fours, fours, threes
                    int32_t doubles = 0;
                    bool anyThree = false, anyOpenFour = false;
                    for (int32_t d = 0; d < 4; ++d) {
                        const bool three = oracle.Three(b, x, y, d, v);
                        const bool open = oracle.OpenFour(b, x, y, d, v);
                        anyThree |= three;
                        anyOpenFour |= open;
                        if (oracle.Five(b, x, y, d, v)) {
                            ++want[0];
                            continue;
                        }
                        const int32_t completions = oracle.Completions(b, x, y, d, v);
                        if (completions > 0) {
                            ++want[2];
                            want[1] += open ? 1 : 0;
                            doubles += completions >= 2 ? 1 : 0;
                        } else if (three) {
                            ++want[3];
                        }
                    }
                    b.cells[x][y] = 0;
                    EXPECT_EQ(t.fives, want[0]);
                    EXPECT_EQ(t.openFours, want[1]);
                    EXPECT_EQ(t.fours, want[2]);
                    EXPECT_EQ(t.doubleLines, doubles);
                    EXPECT_EQ(t.threes, want[3]);
                    EXPECT_EQ(((threeCells.columns[x] >> y) & 1u) != 0, anyThree);
                    EXPECT_EQ(((openFourCells.columns[x] >> y) & 1u) != 0, anyOpenFour);
                    threes += want[3];
                    fours += want[2];
                }
            }
            // The defence set: exactly the cells where a stone of -v leaves v no open-four maker.
            const threat::ThreeDefence d = threat::ThreeDefenceSet(dir, v);
            EXPECT_EQ(d.threatened, oracle.AnyOpenFourMaker(b, v));
            if (!d.threatened) continue;
            ++defended;
            std::vector<int32_t> want;
            for (int32_t x = 0; x < n; ++x) {
                for (int32_t y = 0; y < n; ++y) {
                    if (b.cells[x][y] != 0) continue;
                    b.cells[x][y] = -v;
                    if (!oracle.AnyOpenFourMaker(b, v)) want.push_back(x + n * y);
                    b.cells[x][y] = 0;
                }
            }
            EXPECT_EQ(std::vector<int32_t>(d.cells, d.cells + d.count), want) << threat_test::BoardText(b, n);
        }
    }
    // The boards hold enough of every shape for the comparison to mean something.
    EXPECT_GT(threes, 200);
    EXPECT_GT(fours, 200);
    EXPECT_GT(defended, 50);
}

}  // namespace
