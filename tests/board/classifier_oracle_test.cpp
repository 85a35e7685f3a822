// The table-driven classifier against the window-by-window one it was built from:
// every line of up to ten cells, every neighbourhood of a stone on the wide lines where
// the exact-five position limits bind, and a million random lines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/classifier.h"
#include "board/line_masks.h"
#include "board/quick_value.h"
#include "reference_board.h"

using namespace board;

namespace {

constexpr int32_t CELL_VALUES[3] = {0, 1, -1};

LineBuffer EmptyLine(int32_t n) {
    LineBuffer line{};
    line.cells[0] = line.cells[1] = BORDER;
    line.cells[n + 2] = line.cells[n + 3] = BORDER;
    return line;
}

// Compares both classifiers at every stone of the line, under both rules.
::testing::AssertionResult SameAtEveryStone(const LineBuffer& line, int32_t n) {
    for (int32_t c = 0; c < n; ++c) {
        const int32_t v = line.cells[2 + c];
        if (v != 1 && v != -1) continue;
        for (bool exact : {false, true}) {
            const LinePattern want = board_reference::ClassifyLine(line, c, n, exact);
            const LinePattern got = ClassifyLine(line, c, n, exact);
            if (got != want) {
                auto failure = ::testing::AssertionFailure();
                failure << "N=" << n << " c=" << c << (exact ? " exact" : " free") << " line=";
                for (int32_t p = 0; p < n; ++p) {
                    const int32_t q = line.cells[2 + p];
                    failure << (q == BORDER ? '#' : q == v ? 'X' : q == 0 ? '_' : 'O');
                }
                return failure << " got " << std::hex << got << " want " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Every line of 1 to 10 cells over own, other and empty, and the same lines with one or
// two off-window positions at either end, as on a diagonal.
TEST(ClassifierOracle, EveryShortLine) {
    for (int32_t n = 1; n <= 10; ++n) {
        int32_t lines = 1;
        for (int32_t i = 0; i < n; ++i) lines *= 3;
        for (int32_t k = 0; k < lines; ++k) {
            LineBuffer line = EmptyLine(n);
            for (int32_t p = 0, r = k; p < n; ++p, r /= 3) line.cells[2 + p] = CELL_VALUES[r % 3];
            ASSERT_TRUE(SameAtEveryStone(line, n));
            if (k % 7 != 0 || n < 3) continue;  // off-window ends on a seventh of the lines
            for (int32_t leftOff = 0; leftOff <= 2; ++leftOff) {
                for (int32_t rightOff = 0; rightOff <= 2; ++rightOff) {
                    LineBuffer cut = line;
                    for (int32_t p = 0; p < leftOff; ++p) cut.cells[2 + p] = BORDER;
                    for (int32_t p = 0; p < rightOff; ++p) cut.cells[2 + n - 1 - p] = BORDER;
                    ASSERT_TRUE(SameAtEveryStone(cut, n));
                }
            }
        }
    }
}

// On lines of 11 to 20 cells: for every position of the stone, every content of the
// cells up to five positions around it, the rest of the line drawn at random (its far
// cells must not matter). The widths 16 and 20 hold every place of the exact-five limits.
TEST(ClassifierOracle, EveryNeighbourhoodOnWideLines) {
    std::mt19937 rng(11);
    for (int32_t n : {11, 15, 16, 20}) {
        for (int32_t c = 0; c < n; ++c) {
            const int32_t lo = c - 5 < 0 ? 0 : c - 5;
            const int32_t hi = c + 5 >= n ? n - 1 : c + 5;
            int32_t around = 1;
            for (int32_t p = lo; p <= hi; ++p)
                if (p != c) around *= 3;
            for (int32_t k = 0; k < around; ++k) {
                LineBuffer line = EmptyLine(n);
                for (int32_t p = 0; p < n; ++p) line.cells[2 + p] = CELL_VALUES[rng() % 3];
                for (int32_t p = lo, r = k; p <= hi; ++p) {
                    if (p == c) continue;
                    line.cells[2 + p] = CELL_VALUES[r % 3];
                    r /= 3;
                }
                for (int32_t v : {1, -1}) {
                    line.cells[2 + c] = v;
                    for (bool exact : {false, true}) {
                        ASSERT_EQ(ClassifyLine(line, c, n, exact), board_reference::ClassifyLine(line, c, n, exact))
                            << "N=" << n << " c=" << c << " k=" << k << (exact ? " exact" : " free");
                    }
                }
            }
        }
    }
}

// A million random lines of 5 to 20 cells with varying density and off-window ends.
TEST(ClassifierOracle, RandomLines) {
    std::mt19937 rng(20240612);
    for (int32_t trial = 0; trial < 1000000; ++trial) {
        const int32_t n = 5 + trial % 16;
        const int32_t ownWeight = 1 + trial % 5;
        LineBuffer line = EmptyLine(n);
        const int32_t leftOff = rng() % 4 == 0 ? rng() % 3 : 0;
        const int32_t rightOff = rng() % 4 == 0 ? rng() % 3 : 0;
        for (int32_t p = 0; p < n; ++p) {
            const int32_t r = rng() % (ownWeight + 4);
            line.cells[2 + p] = r < ownWeight ? 1 : r < ownWeight + 1 ? -1 : 0;
            if (p < leftOff || p >= n - rightOff) line.cells[2 + p] = BORDER;
        }
        ASSERT_TRUE(SameAtEveryStone(line, n)) << "trial " << trial;
    }
}

// The codes read from the line masks of random boards equal the classifier on the lines
// read from the board with the stone put on the cell, for every cell, line and side.
TEST(ClassifierOracle, MasksReadTheSameLines) {
    std::mt19937 rng(5);
    for (int32_t n = 1; n <= MAX_WINDOW; ++n) {
        for (int trial = 0; trial < 40; ++trial) {
            SearchBoard b{};
            const int32_t density = 1 + trial % 4;  // out of 6
            for (int32_t x = 0; x < n; ++x)
                for (int32_t y = 0; y < n; ++y) {
                    const int32_t r = rng() % 6;
                    b.cells[x][y] = r >= density ? 0 : r % 2 ? 1 : -1;
                }
            LineMasks masks;
            LoadLineMasks(masks, b.cells, n);
            for (int32_t x = 0; x < n; ++x) {
                for (int32_t y = 0; y < n; ++y) {
                    for (int32_t side : {1, -1}) {
                        SearchBoard put = b;
                        put.cells[x][y] = side;
                        const CellLines lines = board_reference::ReadCellLines(put, x, y, n);
                        for (bool exact : {false, true}) {
                            for (int32_t d = 0; d < LINE_DIRECTIONS; ++d) {
                                const LinePattern want =
                                    board_reference::ClassifyLine(lines.lines[d], lines.positions[d], n, exact);
                                ASSERT_EQ(CODE_PATTERN[ClassifyOnMasks(masks, exact, d, x, y, side)], want)
                                    << "N=" << n << " (" << x << "," << y << ") line " << d << " side " << side;
                                const CodePair pair = ClassifyBothOnMasks(masks, exact, d, x, y);
                                ASSERT_EQ(CODE_PATTERN[side > 0 ? pair.first : pair.second], want);
                            }
                        }
                    }
                }
            }
        }
    }
}

// Views kept by single-cell writes equal views loaded from the final board.
TEST(ClassifierOracle, MaskWritesEqualALoad) {
    std::mt19937 rng(9);
    for (int32_t n : {1, 5, 12, 20}) {
        SearchBoard b{};
        LineMasks kept;
        ResetLineMasks(kept, n);
        for (int step = 0; step < 2000; ++step) {
            const int32_t x = rng() % n, y = rng() % n;
            const int32_t v = CELL_VALUES[rng() % 3];
            b.cells[x][y] = v;
            SetMaskCell(kept, x, y, v);
        }
        LineMasks loaded;
        LoadLineMasks(loaded, b.cells, n);
        EXPECT_EQ(kept.windowSize, loaded.windowSize);
        EXPECT_EQ(std::memcmp(kept.views, loaded.views, sizeof kept.views), 0) << "N=" << n;
    }
}

// Every pattern code is tallied as TallyPattern tallies its pattern, and the values made
// from codes equal the weights of the tallies: for every combination of four lines on
// one side (each side's value is a sum of its own and the other side's terms), and for
// random combinations of both.
TEST(ClassifierOracle, ValuesFromCodes) {
    for (int32_t k = 0; k < PATTERN_CODE_COUNT; ++k) {
        PatternCounts want{};
        board_reference::TallyPattern(want, CODE_PATTERN[k]);
        EXPECT_EQ(std::memcmp(&CODE_TALLY[k], &want, sizeof want), 0) << "code " << k;
    }
    auto expectValues = [](const uint8_t (&first)[4], const uint8_t (&second)[4]) {
        PatternCounts p{}, m{};
        for (int32_t d = 0; d < 4; ++d) {
            board_reference::TallyPattern(p, CODE_PATTERN[first[d]]);
            board_reference::TallyPattern(m, CODE_PATTERN[second[d]]);
        }
        const CellValues got = QuickValuesOfCodes(first, second);
        const int32_t wantFirst = 8 * board_reference::AttackValue(p) + 5 * board_reference::DefenceValue(m);
        const int32_t wantSecond = 8 * board_reference::AttackValue(m) + 5 * board_reference::DefenceValue(p);
        return got.first == wantFirst && got.second == wantSecond;
    };
    constexpr int32_t COMBINATIONS = PATTERN_CODE_COUNT * PATTERN_CODE_COUNT * PATTERN_CODE_COUNT * PATTERN_CODE_COUNT;
    for (int32_t k = 0; k < COMBINATIONS; ++k) {
        uint8_t codes[4];
        for (int32_t d = 0, r = k; d < 4; ++d, r /= PATTERN_CODE_COUNT) codes[d] = uint8_t(r % PATTERN_CODE_COUNT);
        const uint8_t none[4] = {CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE};
        ASSERT_TRUE(expectValues(codes, none)) << k;
        ASSERT_TRUE(expectValues(none, codes)) << k;
    }
    std::mt19937 rng(3);
    for (int trial = 0; trial < 100000; ++trial) {
        uint8_t first[4], second[4];
        for (int32_t d = 0; d < 4; ++d) {
            first[d] = uint8_t(rng() % PATTERN_CODE_COUNT);
            second[d] = uint8_t(rng() % PATTERN_CODE_COUNT);
        }
        ASSERT_TRUE(expectValues(first, second)) << trial;
    }
}
