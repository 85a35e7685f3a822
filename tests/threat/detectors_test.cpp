/*
 * Checks the detectors of fours at three levels: a single line, the lines through one cell, and
 * the whole board. Text pictures become line buffers or search boards, a DirectionBoard is built
 * from a search board, and the packed reports are compared with values written by hand. Random
 * lines and boards are judged by two slow searches, CompletingOnLine and CompletionsThrough, which
 * read plain characters or cells and call no detector. The board detectors take neither window
 * size nor rule as an argument, so a test sets these first, then builds the DirectionBoard, then
 * asks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "threat/direction_board.h"
#include "threat_support.h"

namespace {

using threat::FOUR_FLAG;
using threat::LINE_ONE_CELL;
using threat::LINE_TWO_CELLS;
using threat::WIN_FLAG;
using threat_test::Code;
using threat_test::TextBoard;
using threat_test::ThreatTest;

// A line as text: 'X' +1, 'O' -1, '.' empty, '#' off the window; N is its length.
board::LineBuffer LineOf(const std::string& text) {
    board::LineBuffer line{};
    // Text position p is stored at index p + 2, so the two entries before the line and those after
    // its text keep BORDER. A detector that looks past either end therefore meets a cell that is
    // neither empty nor a stone.
    std::fill(std::begin(line.cells), std::end(line.cells), board::BORDER);
    for (size_t p = 0; p < text.size(); ++p) {
        const char c = text[p];
        line.cells[p + 2] = c == 'X' ? 1 : (c == 'O' ? -1 : (c == '.' ? 0 : board::BORDER));
    }
    return line;
}

// '.' and '#' pass through unchanged, so a swapped picture has the same shape and must give the
// same report for the other side.
std::string Swapped(std::string text) {
    for (char& c : text) c = c == 'X' ? 'O' : (c == 'O' ? 'X' : c);
    return text;
}

constexpr int32_t One(int32_t c) { return LINE_ONE_CELL | c; }
// The first cell goes into the low byte and the second into the next one, so the order counts:
// Two(7, 3) holds 7 in bits 0-7 and 3 in bits 8-15, and differs from Two(3, 7).
constexpr int32_t Two(int32_t c1, int32_t c2) { return LINE_TWO_CELLS | (c2 << 8) | c1; }

// One row of a line table. The line's length is taken from the text, and `want` is a packed report
// for LineFourAt but a plain 0 or 1 for LineOpenFourAt.
struct LineCase {
    const char* line;
    int32_t p;
    bool exactFive;
    int32_t want;
};

// Twenty cells with a pattern written from position `start`.
std::string At20(const std::string& pattern, size_t start) {
    std::string line(20, '.');
    // The length stays 20 only while start + pattern.size() is at most 20; a longer pattern would
    // make the line grow.
    line.replace(start, pattern.size(), pattern);
    return line;
}

TEST(LineFourAt, Shapes) {
    // The strings are named locals because the table keeps only their c_str() pointers. In each
    // pair the pattern is shifted by one cell: "X.XXX.X" from 8 has its gaps at 9 and 13 and
    // reports both under exact five, while from 9 the gaps are 10 and 14 and only 10 is reported.
    const std::string ladder1 = At20("X.XXX.X", 8), ladder1Late = At20("X.XXX.X", 9);
    const std::string ladder2 = At20("XX.XX.XX", 7), ladder2Late = At20("XX.XX.XX", 8);
    const std::string ladder3 = At20("XXX.X.XXX", 6), ladder3Late = At20("XXX.X.XXX", 7);
    // The same line can want different reports from different stones, since only windows of five
    // that hold the examined stone count. In "X.XXXX....", stone 0 lies only in the window 0-4 and
    // sees the gap 1; stone 5 lies in 1-5 and 2-6 and sees 1 and 6.
    const LineCase cases[] = {
        {"..........", 3, false, 0},           // empty examined cell
        {".XXX.....O", 2, false, 0},           // a three is no four
        {".XXXX.....", 1, false, Two(0, 5)},   // open four: left end first
        {".XXXX.....", 4, false, Two(0, 5)},
        {".XXXX.....", 4, true, Two(0, 5)},
        {"OXXXX.....", 3, false, One(5)},      // blocked by the opponent
        {"XXXX.O....", 0, true, One(4)},       // blocked by the line's end
        {"....XXXX", 7, false, One(3)},
        {"X.XXXX....", 0, false, One(1)},      // the lone stone and the first three: the gap
        {"X.XXXX....", 4, false, One(1)},
        {"X.XXXX....", 5, false, Two(1, 6)},   // the last stone: gap, then far end
        {"..X.XXX.X..", 4, false, Two(7, 3)},  // three middle stones: right gap first
        {"..X.XXX.X..", 6, false, Two(7, 3)},
        {"..X.XXX.X..", 2, false, One(3)},     // left end stone: left gap
        {"..X.XXX.X..", 8, false, One(7)},     // right end stone: right gap
        {"XX.XX.XX..", 3, false, Two(5, 2)},
        {"XX.XX.XX..", 1, false, One(2)},
        {"XXX.X.XXX.", 4, false, Two(5, 3)},
        {"XXX.X.XXX.", 2, false, One(3)},
        {"X.XXXXO...", 2, false, One(1)},      // X-XXXXO: the gap under the free rule
        {"X.XXXXO...", 5, false, One(1)},
        {"X.XXXXO...", 0, true, 0},            // ... and nothing under exact five
        {"X.XXXXO...", 5, true, 0},
        {".XXXX.X...", 2, true, One(0)},       // -XXXX-X: only the left end
        {".XXXX.X...", 6, true, 0},
        {".XXXX.X...", 2, false, Two(0, 5)},
        {"XXXX......", 0, true, One(4)},
        {".XXXX..X..", 1, true, Two(0, 5)},    // t + 6 empty: both ends give exactly five
        {"XXX.XX....", 0, true, 0},            // the gap makes six
        {"XXX.XX....", 0, false, One(3)},      // ... which wins without exact five
        {"..X.XXX.XX.", 4, true, One(3)},      // the right gap makes six: one cell
        {"XXXX", 1, false, 0},                 // lines shorter than five
        {"XXXX######", 2, false, 0},           // a diagonal with four cells
        {"##.XXX####", 3, false, 0},
        // The exact-five limits t <= 8, 7, 6 are fixed numbers even in a 20-wide line.
        {ladder1.c_str(), 10, true, Two(13, 9)},
        {ladder1Late.c_str(), 11, true, One(10)},
        {ladder1Late.c_str(), 11, false, Two(14, 10)},
        {ladder2.c_str(), 10, true, Two(12, 9)},
        {ladder2Late.c_str(), 11, true, One(10)},
        {ladder2Late.c_str(), 11, false, Two(13, 10)},
        {ladder3.c_str(), 10, true, Two(11, 9)},
        {ladder3Late.c_str(), 11, true, One(10)},
        {ladder3.c_str(), 10, false, Two(11, 9)},
        {ladder3Late.c_str(), 11, false, Two(12, 10)},
    };
    for (const auto& c : cases) {
        // `want` holds positions and no colour, so one value serves both the picture and its
        // swapped form.
        for (const std::string& text : {std::string(c.line), Swapped(c.line)}) {
            SCOPED_TRACE(testing::Message() << text << " at " << c.p << (c.exactFive ? " exact" : " free"));
            const int32_t n = static_cast<int32_t>(text.size());
            EXPECT_EQ(threat::LineFourAt(LineOf(text), c.p, n, c.exactFive), c.want);
        }
    }
}

TEST(LineOpenFourAt, Shapes) {
    // A 1 needs exactly four stones in a row through the examined one, with an empty cell at both
    // ends. "XXXX.." fails because its left end is the edge, and ".XX.XX." because four stones
    // with a gap are not a row.
    const LineCase cases[] = {
        {".XXXX.", 1, false, 1},
        {".XXXX.", 4, true, 1},
        {"..XXXX..", 2, false, 1},
        {".XXXX.", 0, false, 0},      // empty examined cell
        {"XXXX..", 0, false, 0},      // the line's end is not empty
        {"..XXXX", 3, false, 0},
        {"OXXXX.", 2, false, 0},
        {".XXXX.O", 2, false, 1},     // what lies beyond the ends does not matter ...
        {".XXXX.X", 2, false, 1},
        {".XXXX.X", 2, true, 0},      // ... except a stone of the side under exact five
        {"X.XXXX.", 3, true, 0},
        {"X.XXXX.", 3, false, 1},
        {".XXXXX.", 3, false, 0},     // five in a row is no open four
        {".XX.XX.", 1, false, 0},
        {"#.XXXX.", 3, false, 1},
        {"#XXXX.#", 2, false, 0},     // off the window counts as not empty
    };
    for (const auto& c : cases) {
        for (const std::string& text : {std::string(c.line), Swapped(c.line)}) {
            SCOPED_TRACE(testing::Message() << text << " at " << c.p << (c.exactFive ? " exact" : " free"));
            const int32_t n = static_cast<int32_t>(text.size());
            EXPECT_EQ(threat::LineOpenFourAt(LineOf(text), c.p, n, c.exactFive), c.want);
        }
    }
}

// The completing cells in the windows that hold position p, from the definition.
std::vector<int32_t> CompletingOnLine(const std::string& line, int32_t p, bool exactFive) {
    const int32_t n = static_cast<int32_t>(line.size());
    const char v = line[p];
    std::vector<int32_t> cells;
    // t is the start of a window of five that holds p and fits on the line. For p = 5 in a line of
    // ten it runs from 1 to 5; on a line shorter than five the loop body is not entered.
    for (int32_t t = std::max(0, p - 4); t <= p && t + 5 <= n; ++t) {
        int32_t stones = 0, empty = -1, empties = 0;
        for (int32_t i = t; i < t + 5; ++i) {
            if (line[i] == v) ++stones;
            // The comma joins both updates under the one condition, so `empty` is the last empty
            // cell seen. It is used only when there is exactly one.
            if (line[i] == '.') ++empties, empty = i;
        }
        // Four stones and one empty cell leave no room for an opponent's stone: "XXXXO" has four
        // stones but no empty cell and is passed over.
        if (stones != 4 || empties != 1) continue;
        // A stone of the same side touching the window would make the completed row longer than
        // five. In "XXX.XX" the window 0-4 is filled at 3, but the stone at 5 makes it six.
        if (exactFive && ((t > 0 && line[t - 1] == v) || (t + 5 < n && line[t + 5] == v))) continue;
        // Neighbouring windows can share their gap: for p = 2 in "XXX.XX" under the free rule, the
        // windows from 0 and from 1 both give cell 3, which is kept once.
        if (std::find(cells.begin(), cells.end(), empty) == cells.end()) cells.push_back(empty);
    }
    return cells;
}

TEST(LineFourAt, ReportsOnlyCellsThatComplete) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 4000; ++trial) {
        const int32_t n = 5 + static_cast<int32_t>(random() % 16);
        const bool exactFive = trial % 2 == 1;
        // Own stones take 40 to 89 per cent and the opponent's the next 10, which leaves at least
        // 1 per cent empty. Dense lines are needed for fours to turn up often.
        const int32_t density = 40 + static_cast<int32_t>(random() % 50);  // percent of own stones
        std::string line(n, '.');
        for (char& c : line) {
            const int32_t r = static_cast<int32_t>(random() % 100);
            c = r < density ? 'X' : (r < density + 10 ? 'O' : '.');
        }
        for (int32_t p = 0; p < n; ++p) {
            if (line[p] == '.') continue;
            SCOPED_TRACE(testing::Message() << line << " at " << p << (exactFive ? " exact" : " free"));
            const std::vector<int32_t> complete = CompletingOnLine(line, p, exactFive);
            const int32_t report = threat::LineFourAt(LineOf(line), p, n, exactFive);
            // Checked both ways: a report without a completing cell fails, and so does silence
            // when there is one. The checks below ask only that the reported cells are among the
            // completing ones, because under exact five a long line may name fewer than exist.
            ASSERT_EQ(report != 0, !complete.empty());
            if (report == 0) continue;
            const auto has = [&](int32_t c) { return std::find(complete.begin(), complete.end(), c) != complete.end(); };
            EXPECT_TRUE(has(report & 0xff));
            // The second byte names a cell only in a two-cell report, so it is read only behind
            // this test.
            if (report >= LINE_TWO_CELLS) {
                EXPECT_TRUE(has((report >> 8) & 0xff));
                EXPECT_NE(report & 0xff, (report >> 8) & 0xff);
            }
        }
    }
}

class DetectorTest : public ThreatTest {
protected:
    // Call this after the window size and the rule are set, since neither is passed on to
    // BuildDirectionBoard.
    threat::DirectionBoard Directions(const board::SearchBoard& b) {
        threat::DirectionBoard dir;
        threat::BuildDirectionBoard(dir, b);
        return dir;
    }
};

// Bit p of a line's mask for side index s, read from the board as the line table says.
TEST_F(DetectorTest, BuildDirectionBoardHoldsEveryCellOnItsFourLines) {
    std::mt19937 random(7);
    // The sizes take in windows too small for a row of five and, at 20, a side as long as the
    // longest lines tested here.
    for (const int32_t n : {1, 2, 5, 9, 15, 20}) {
        SetRules(n, false);
        board::SearchBoard b{};
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y) b.cells[x][y] = static_cast<int32_t>(random() % 3) - 1;
        threat::DirectionBoard dir = Directions(b);
        // Every line position maps to one window cell, or lies off the window.
        const auto cellOf = [n](int32_t line, int32_t m, int32_t& x, int32_t& y) {
            // Each bound is the end of one group of lines and the start of the next, in the order
            // x fixed, y fixed, x + y fixed, x - y fixed. x and y are written even when the result
            // is false, so they mean something only when it is true.
            if (line < threat::COL_LINES) {
                x = line, y = m;
            } else if (line < threat::SUM_LINES) {
                x = m, y = line - threat::COL_LINES;
            } else if (line < threat::DIFF_LINES) {
                // The two coordinates add up to the line's index in its group, and the position
                // along it is y. Positions whose x falls outside the window belong to no cell.
                x = line - threat::SUM_LINES - m, y = m;
            } else {
                // Here x - y = k - (n - 1) for index k, and positions run from large y to small.
                // With n = 5 and k = 5, position 0 gives x = 5, off the window, and position 1
                // gives the cell (4, 3).
                x = line - threat::DIFF_LINES - m, y = n - 1 - m;
            }
            return x >= 0 && x < n && y >= 0 && y < n;
        };
        const auto lineUsed = [n](int32_t line) {
            if (line < threat::SUM_LINES) return line % board::MAX_WINDOW < n;
            const int32_t k = line < threat::DIFF_LINES ? line - threat::SUM_LINES : line - threat::DIFF_LINES;
            // A window n wide has 2n - 1 diagonals each way, so indices end at 2n - 2: for n = 5
            // that is 8, the sum at the corner (4, 4).
            return k <= 2 * n - 2;
        };
        // Captures by reference, so the second call compares the board and the masks as the moves
        // have left them.
        const auto check = [&]() {
            for (int32_t line = 0; line < threat::LINE_COUNT; ++line) {
                int32_t counts[2] = {0, 0};
                // Runs over all 32 mask bits and not just the first n, so a stray bit past the end
                // of a line is caught too.
                for (int32_t m = 0; m < 32; ++m) {
                    int32_t x = 0, y = 0;
                    const bool inside = m < n && lineUsed(line) && cellOf(line, m, x, y);
                    SCOPED_TRACE(testing::Message() << "n " << n << " line " << line << " position " << m);
                    ASSERT_EQ((dir.inside[line] >> m) & 1u, inside ? 1u : 0u);
                    // Off the window v is 0, which demands that both sides' stone masks are clear
                    // there as well.
                    const int32_t v = inside ? b.cells[x][y] : 0;
                    ASSERT_EQ((dir.stones[0][line] >> m) & 1u, v == 1 ? 1u : 0u);
                    ASSERT_EQ((dir.stones[1][line] >> m) & 1u, v == -1 ? 1u : 0u);
                    if (v != 0) ++counts[threat::LineSide(v)];
                }
                for (int32_t s = 0; s < 2; ++s) {
                    ASSERT_EQ(dir.counts[s][line], counts[s]) << "line " << line;
                    const bool three = (dir.threeOrMore[s].words[line / 64] >> (line % 64)) & 1u;
                    const bool four = (dir.fourOrMore[s].words[line / 64] >> (line % 64)) & 1u;
                    // Equality, not implication: a line that falls back from three stones to two
                    // must leave the set again.
                    ASSERT_EQ(three, counts[s] >= 3) << "line " << line;
                    ASSERT_EQ(four, counts[s] >= 4) << "line " << line;
                }
            }
            for (int32_t x = 0; x < n; ++x)
                for (int32_t y = 0; y < n; ++y) ASSERT_EQ(threat::DirectionCell(dir, x, y), b.cells[x][y]);
        };
        check();
        // Placing and taking back stones keeps every line, count and set in step.
        for (int32_t step = 0; step < 3 * n * n; ++step) {
            // The cell's present content decides the move, so a stone is taken back only where one
            // stands and placed only where none does. With 3n² steps, 1200 for n = 20, cells are
            // filled and emptied repeatedly.
            const int32_t x = static_cast<int32_t>(random() % n), y = static_cast<int32_t>(random() % n);
            if (b.cells[x][y] == 0) {
                b.cells[x][y] = random() % 2 == 0 ? 1 : -1;
                threat::PlaceDirectionStone(dir, x, y, b.cells[x][y]);
            } else {
                // The stone's side is still needed here, so the cell is cleared only afterwards.
                threat::RemoveDirectionStone(dir, x, y, b.cells[x][y]);
                b.cells[x][y] = 0;
            }
        }
        check();
    }
}

// One question about one cell. The row index is y and the position in the text is x, so
// ".XXXX....." as the third row puts stones at (1, 2) to (4, 2), and its open left end is C10(0,
// 2) = 20.
struct BoardCase {
    const char* name;
    std::vector<std::string> rows;  // the first rows of a 10-wide window; the rest is empty
    int32_t x, y;
    bool exactFive;
    int32_t want;
};

// Window codes in a 10-wide window.
constexpr int32_t C10(int32_t x, int32_t y) { return x + 10 * y; }

board::SearchBoard Board10(std::vector<std::string> rows, bool swapColours) {
    // Missing rows are added as empty strings and then, like short ones, padded with dots in the
    // loop, which is why the tables may list only the rows with stones.
    rows.resize(10);
    for (auto& row : rows) {
        row.resize(10, '.');
        if (swapColours) row = Swapped(row);
    }
    return TextBoard(rows);
}

TEST_F(DetectorTest, FourMadeAtTable) {
    // FOUR_FLAG stands with a single completing cell; WIN_FLAG stands when one line offers two, or
    // two lines offer one each. In "x fixed and y fixed" the stone (4, 4) has the cells (4, 8) and
    // (8, 4), and the report names (4, 8). A line with two cells takes precedence over an earlier
    // one with one: there the report names (2, 4), not (4, 8).
    const BoardCase cases[] = {
        {"empty cell", {"", "", ".XXXX....."}, 5, 2, false, 0},
        {"open four along y fixed", {"", "", ".XXXX....."}, 2, 2, false, WIN_FLAG | C10(0, 2)},
        {"closed four along y fixed", {"", "", "OXXXX....."}, 4, 2, false, FOUR_FLAG | C10(5, 2)},
        {"four along x fixed at the edge", {"X.........", "X.........", "X.........", "X........."},
         0, 1, true, FOUR_FLAG | C10(0, 4)},
        {"open four along x + y", {"..........", "......X...", ".....X....", "....X.....", "...X......"},
         4, 3, false, WIN_FLAG | C10(7, 0)},
        {"closed four along x + y", {"......O...", ".....X....", "....X.....", "...X......", "..X......."},
         3, 3, false, FOUR_FLAG | C10(1, 5)},
        {"open four along x - y: the larger x first",
         {"", "", "..X.......", "...X......", "....X.....", ".....X...."}, 3, 3, false, WIN_FLAG | C10(6, 6)},
        {"closed four along x - y",
         {"", "", "..X.......", "...X......", "....X.....", ".....X....", "......O..."}, 5, 5, false,
         FOUR_FLAG | C10(1, 1)},
        {"a four-cell diagonal in the corner", {"...X......", "..X.......", ".X........", "X........."},
         2, 1, false, 0},
        {"x fixed and y fixed: the x-fixed cell",
         {"", "", "", "....O.....", "...OXXXX..", "....X.....", "....X.....", "....X....."}, 4, 4, false,
         WIN_FLAG | C10(4, 8)},
        {"y fixed and x - y: the y-fixed cell",
         {"", ".O........", "..X.......", "...X......", "OXXXX.....", ".....X...."}, 4, 4, false,
         WIN_FLAG | C10(5, 4)},
        {"x + y and x - y: the x + y cell",
         {"", ".......X..", "..X...X...", "...X.X....", "....X.....", "...O.X....", "......O..."}, 4, 4,
         false, WIN_FLAG | C10(8, 0)},
        {"x fixed and x - y: the x-fixed cell",
         {"", ".O........", "..X.......", "...X......", "....X.....", "....XX....", "....X.....",
          "....X.....", "....O....."},
         4, 4, false, WIN_FLAG | C10(4, 3)},
        {"two open fours: the x-fixed cell", {"", "", "", "....X.....", "...XXXX...", "....X.....", "....X....."},
         4, 4, false, WIN_FLAG | C10(4, 2)},
        {"a later two-cell line beats an earlier one-cell line",
         {"", "", "", "....O.....", "...XXXX...", "....X.....", "....X.....", "....X....."}, 4, 4, false,
         WIN_FLAG | C10(2, 4)},
        {"the gap of six under exact five", {"", "", "XXX.XX...."}, 1, 2, true, 0},
        {"the gap of six without exact five", {"", "", "XXX.XX...."}, 1, 2, false, FOUR_FLAG | C10(3, 2)},
    };
    for (const auto& c : cases) {
        for (const bool swapColours : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (swapColours ? " (O)" : " (X)"));
            const board::SearchBoard b = Board10(c.rows, swapColours);
            // Set before Directions and the query in the next line, since each case brings its own
            // rule and the previous one would otherwise remain in force.
            board::boardRules.exactFive = c.exactFive;
            EXPECT_EQ(threat::FourMadeAt(Directions(b), c.x, c.y), c.want);
        }
    }
}

TEST_F(DetectorTest, OpenFourAtTable) {
    // Only lines through the examined stone count. In the last case the open four is on the board,
    // but the stone at (5, 1) is not part of it and gets 0.
    const BoardCase cases[] = {
        {"empty cell", {"", "", ".XXXX....."}, 0, 2, false, 0},
        {"open four along y fixed", {"", "", ".XXXX....."}, 4, 2, false, 1},
        {"closed four", {"", "", "OXXXX....."}, 4, 2, false, 0},
        {"open four along x fixed", {"", ".X", ".X", ".X", ".X"}, 1, 3, true, 1},
        {"open four along x + y", {"..........", "......X...", ".....X....", "....X.....", "...X......"},
         6, 1, false, 1},
        {"open four along x - y", {"", "", "..X.......", "...X......", "....X.....", ".....X...."}, 2, 2,
         true, 1},
        {"a stone of the side past the end, exact five", {"", "", ".XXXX.X..."}, 2, 2, true, 0},
        {"a stone of the side past the end, free", {"", "", ".XXXX.X..."}, 2, 2, false, 1},
        {"a four-cell diagonal in the corner", {"...X......", "..X.......", ".X........", "X........."},
         1, 2, false, 0},
        {"a stone beside the open four", {"", ".....X....", ".XXXX....."}, 5, 1, false, 0},
    };
    for (const auto& c : cases) {
        for (const bool swapColours : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (swapColours ? " (O)" : " (X)"));
            const board::SearchBoard b = Board10(c.rows, swapColours);
            board::boardRules.exactFive = c.exactFive;
            EXPECT_EQ(threat::OpenFourAt(Directions(b), c.x, c.y), c.want);
        }
    }
}

struct ScanCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t want;  // for X; the same with the colours swapped for O
};

TEST_F(DetectorTest, ScanFoursTable) {
    // The flags tell how a double threat was found: WIN_FLAG alone comes from one stone, WIN_FLAG
    // with FOUR_FLAG from stones that named different cells. Two fours that share their completing
    // cell stay a plain FOUR_FLAG: the row on y = 5 and the column on x = 4 both need (4, 5).
    const ScanCase cases[] = {
        {"no stones", {}, 0},
        {"no four", {"XXX.......", "", "..X.X.X..."}, 0},
        {"one four, seen from all its stones", {"", "", "OXXXX....."}, FOUR_FLAG | C10(5, 2)},
        {"an open four at once", {"", "", "", "", "", "", "", ".....XXXX."}, WIN_FLAG | C10(4, 7)},
        // (0, 9) starts the scan; the four at x = 2 is met next and decides the cell.
        {"two fours: the later one's cell",
         {"..X.......", "..X.......", "..X.......", "..X.......", "", "", "", "", "", "XXXX.O...."},
         WIN_FLAG | FOUR_FLAG | C10(2, 4)},
        {"two fours on one completing cell",
         {"", "", "", "", "", "XXXX......", "....X.....", "....X.....", "....X.....", "....X....."},
         FOUR_FLAG | C10(4, 5)},
        {"a double four in one stone", {"", "", "", "....O.....", "...OXXXX..", "....X.....", "....X.....",
                                        "....X....."},
         WIN_FLAG | C10(4, 8)},
    };
    for (const auto& c : cases) {
        for (const bool swapColours : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (swapColours ? " (O)" : " (X)"));
            const board::SearchBoard b = Board10(c.rows, swapColours);
            const threat::DirectionBoard dir = Directions(b);
            const int32_t side = swapColours ? -1 : 1;
            EXPECT_EQ(threat::ScanFours(dir, side), c.want);
            if (c.want != 0) {
                // Asking for the side without a four must not pick up the four of the other.
                EXPECT_EQ(threat::ScanFours(dir, -side), 0);  // the other side's stones
            }
        }
    }
}

TEST_F(DetectorTest, ExactFiveRowOfTwentyKeepsTheFixedLimits) {
    // XXX-X-XXX along y fixed: from x = 6 the middle stone reports both gaps; from x = 7 one.
    for (const int32_t start : {6, 7}) {
        // Twenty rows of twenty, because the late pattern and the fixed limits need a line longer
        // than the 10-wide tables have.
        std::vector<std::string> rows(20, std::string(20, '.'));
        rows[3].replace(start, 9, "XXX.X.XXX");
        const board::SearchBoard b = TextBoard(rows);
        for (const bool exactFive : {true, false}) {
            // The search board does not depend on the rule, but the DirectionBoard is built afresh
            // after each change of it.
            board::boardRules.exactFive = exactFive;
            threat::DirectionBoard dir;
            threat::BuildDirectionBoard(dir, b);
            const int32_t report = threat::FourMadeAt(dir, start + 4, 3);
            SCOPED_TRACE(testing::Message() << start << (exactFive ? " exact" : " free"));
            const bool two = !exactFive || start == 6;
            // The right gap is named first when both are seen. From x = 6 the middle stone is at
            // 10 and the report names 11; from x = 7 under exact five the stone is at 11 and only
            // the left gap, 10, remains.
            EXPECT_EQ(report, (two ? WIN_FLAG | Code(start + 5, 3) : FOUR_FLAG | Code(start + 3, 3)));
            // The gaps are seen from the stones around them all the same.
            EXPECT_GE(threat::ScanFours(dir, 1), WIN_FLAG);
        }
    }
}

// The cells where a v stone completes a winning row that holds (x, y), each with the
// index of its direction, read from the search board cell by cell.
struct Completion {
    // `code` is x + n * y, the form in which a report carries its cell.
    int32_t code, direction;
};
std::vector<Completion> CompletionsThrough(const board::SearchBoard& b, int32_t n, bool exactFive, int32_t x,
                                           int32_t y) {
    // One step per axis is enough, because k runs through negative and positive values. Cells
    // found on different axes differ, so no cell is listed twice.
    static constexpr int32_t STEPS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // (x, y) must hold a stone: with an empty cell v would be 0 and runs of empty cells would be
    // counted.
    const int32_t v = b.cells[x][y];
    const auto holds = [&](int32_t cx, int32_t cy, int32_t ex, int32_t ey) {
        // The bounds are tested before the cells are read, and the window's edge ends a run just
        // as a foreign stone does.
        if (cx < 0 || cy < 0 || cx >= n || cy >= n) return false;
        return (cx == ex && cy == ey) || b.cells[cx][cy] == v;
    };
    std::vector<Completion> found;
    for (int32_t d = 0; d < 4; ++d) {
        const int32_t dx = STEPS[d][0], dy = STEPS[d][1];
        // A row of five that holds both cells spans at most four steps between them.
        for (int32_t k = -4; k <= 4; ++k) {
            const int32_t ex = x + k * dx, ey = y + k * dy;
            if (k == 0 || ex < 0 || ey < 0 || ex >= n || ey >= n || b.cells[ex][ey] != 0) continue;
            // The run of v through the cell, with a stone there.
            int32_t lo = 0, hi = 0;
            while (holds(ex + (lo - 1) * dx, ey + (lo - 1) * dy, ex, ey)) --lo;
            while (holds(ex + (hi + 1) * dx, ey + (hi + 1) * dy, ex, ey)) ++hi;
            const int32_t length = hi - lo + 1;
            const bool wins = exactFive ? length == 5 : length >= 5;
            // Seen from the empty cell, the stone lies at offset -k and must be inside the run.
            // With stones at (1, 2) to (4, 2), asked from (2, 2) with k = 3, the cell is (5, 2),
            // the run is -4 to 0, its length 5, and -3 lies within it.
            if (wins && -k >= lo && -k <= hi) found.push_back({ex + n * ey, d});
        }
    }
    return found;
}

// The detectors against the board read cell by cell: a reported cell completes a row
// through the stone, a stone reports nothing only when no such cell exists, and
// completions on two lines are a double threat.
TEST_F(DetectorTest, FourMadeAtMatchesTheBoard) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 600; ++trial) {
        const int32_t n = 5 + static_cast<int32_t>(random() % 16);
        const bool exactFive = trial % 2 == 0;
        SetRules(n, exactFive);
        board::SearchBoard b{};
        const int32_t density = 20 + static_cast<int32_t>(random() % 40);
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                const int32_t r = static_cast<int32_t>(random() % 100);
                // Each side gets the same share. From a density of 50 on no cell stays empty, so
                // no completion exists and each stone must report 0.
                b.cells[x][y] = r < density ? 1 : (r < 2 * density ? -1 : 0);
            }
        }
        const threat::DirectionBoard dir = Directions(b);
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                const int32_t report = threat::FourMadeAt(dir, x, y);
                if (b.cells[x][y] == 0) {
                    EXPECT_EQ(report, 0);
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "n " << n << (exactFive ? " exact" : " free") << " at " << x
                                                << "," << y << "\n" << threat_test::BoardText(b, n));
                const std::vector<Completion> found = CompletionsThrough(b, n, exactFive, x, y);
                ASSERT_EQ(report != 0, !found.empty());
                if (report == 0) continue;
                // The low 16 bits carry the cell's code, and the flags lie above them.
                const int32_t cell = report & 0xffff;
                EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Completion& c) { return c.code == cell; }));
                // Comparing with the first entry is enough: if the directions are not all equal,
                // at least one differs from it. `found` is not empty here, since the assertion
                // above ties it to a nonzero report.
                const bool twoLines = std::any_of(found.begin(), found.end(), [&](const Completion& c) {
                    return c.direction != found[0].direction;
                });
                if (twoLines) {
                    // Required in one direction only, because a single line with two completing
                    // cells may also raise WIN_FLAG.
                    EXPECT_GE(report, WIN_FLAG);
                }
                // A lone completion fixes the whole report. Several on one line are left open,
                // since the fixed limits of exact five can hide one of them on a long line.
                if (found.size() == 1) {
                    EXPECT_EQ(report, FOUR_FLAG | cell);
                }
            }
        }
    }
}

}  // namespace
