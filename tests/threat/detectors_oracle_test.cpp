// The mask detectors against the detectors as first written (reference_detectors.h):
// every line up to ten cells exhaustively, long random lines where the exact-five
// limits count from the line's start, and random boards with stones placed and taken
// back, where ScanFours' scan order and FourMadeAt's line order decide the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "threat/direction_board.h"
#include "threat/reference_detectors.h"
#include "threat_support.h"

namespace {

using threat_test::ThreatTest;

constexpr int32_t CELL_VALUES[4] = {0, 1, -1, board::BORDER};

std::string LineText(const board::LineBuffer& line, int32_t n) {
    std::string text;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t v = line.cells[p + 2];
        text += v == 1 ? 'X' : (v == -1 ? 'O' : (v == 0 ? '.' : '#'));
    }
    return text;
}

board::LineBuffer BorderedLine() {
    board::LineBuffer line{};
    std::fill(std::begin(line.cells), std::end(line.cells), board::BORDER);
    return line;
}

// Compares both classifiers at every position of the line under both rules; returns
// the number of disagreements (with the first few reported). With `masks` the mask
// classifiers are called straight, on masks made once per line.
int32_t CompareLine(const board::LineBuffer& line, int32_t n, bool masks) {
    uint32_t own[2] = {0, 0};
    uint32_t empty = 0;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t v = line.cells[p + 2];
        if (v == 1) own[0] |= 1u << p;
        if (v == -1) own[1] |= 1u << p;
        if (v == 0) empty |= 1u << p;
    }
    int32_t failures = 0;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t v = line.cells[p + 2];
        if (v == board::BORDER) continue;  // the classifiers examine cells of the window
        for (const bool exactFive : {false, true}) {
            int32_t four, open;
            if (masks && v != 0) {
                four = threat::LineFourAtMasks(own[threat::LineSide(v)], empty, p, exactFive);
                open = threat::LineOpenFourAtMasks(own[threat::LineSide(v)], empty, p, exactFive) ? 1 : 0;
            } else {
                four = threat::LineFourAt(line, p, n, exactFive);
                open = threat::LineOpenFourAt(line, p, n, exactFive);
            }
            const int32_t four0 = threat_reference::LineFourAt(line, p, n, exactFive);
            const int32_t open0 = threat_reference::LineOpenFourAt(line, p, n, exactFive);
            if (four == four0 && open == open0) continue;
            if (++failures <= 5) {
                ADD_FAILURE() << LineText(line, n) << " at " << p << (exactFive ? " exact" : " free") << ": four "
                              << four << " want " << four0 << ", open " << open << " want " << open0;
            }
        }
    }
    return failures;
}

// Every line of up to ten cells from {X, O, .}, and of up to eight cells from
// {X, O, ., off the window}.
TEST(LineDetectorOracle, EveryShortLine) {
    int32_t failures = 0;
    for (int32_t n = 1; n <= 10; ++n) {
        const int32_t alphabet = n <= 8 ? 4 : 3;
        int64_t total = 1;
        for (int32_t i = 0; i < n; ++i) total *= alphabet;
        board::LineBuffer line = BorderedLine();
        for (int64_t code = 0; code < total; ++code) {
            int64_t rest = code;
            for (int32_t p = 0; p < n; ++p) {
                line.cells[p + 2] = CELL_VALUES[rest % alphabet];
                rest /= alphabet;
            }
            failures += CompareLine(line, n, false);
            ASSERT_LT(failures, 20);
        }
    }
    EXPECT_EQ(failures, 0);
}

// Long lines with many stones of one side, so that fours, doubles and the gaps of
// exact five turn up all along them; some end in cells off the window, as diagonals do.
TEST(LineDetectorOracle, RandomLongLines) {
    std::mt19937_64 random(20240612);
    int32_t failures = 0;
    int64_t fours = 0;
    for (int32_t trial = 0; trial < 250000 * threat_test::ORACLE_QUARTERS; ++trial) {
        const uint64_t r = random();
        const int32_t n = 11 + static_cast<int32_t>(r % 10);
        const uint32_t own = 40 + static_cast<uint32_t>((r >> 8) % 45);   // per cent of X
        const uint32_t other = static_cast<uint32_t>((r >> 16) % 16);     // per cent of O
        board::LineBuffer line = BorderedLine();
        uint64_t bits = random();
        for (int32_t p = 0; p < n; ++p) {
            if (p % 9 == 0) bits = random();
            const uint32_t roll = static_cast<uint32_t>(bits % 100);
            bits /= 100;
            line.cells[p + 2] = roll < own ? 1 : (roll < own + other ? -1 : 0);
        }
        // A diagonal's off-window cells lie at one end.
        const int32_t off = ((r >> 24) % 4 == 0) ? static_cast<int32_t>((r >> 32) % 5) : 0;
        for (int32_t i = 0; i < off; ++i) line.cells[((r >> 40) & 1) ? 2 + i : n + 1 - i] = board::BORDER;
        failures += CompareLine(line, n, true);
        ASSERT_LT(failures, 20);
        if (threat_reference::LineFourAt(line, n / 2, n, true) != 0) ++fours;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(fours, 12500 * threat_test::ORACLE_QUARTERS);  // the lines are rich in fours
}

class BoardDetectorOracle : public ThreatTest {
protected:
    // A random board: a random number of stones of each side, denser in a random square.
    static board::SearchBoard RandomBoard(std::mt19937& random, int32_t n) {
        board::SearchBoard b{};
        const int32_t density = 15 + static_cast<int32_t>(random() % 45);
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                const int32_t roll = static_cast<int32_t>(random() % 100);
                b.cells[x][y] = roll < density ? 1 : (roll < 2 * density - 5 ? -1 : 0);
                if (b.cells[x][y] != 0) ++b.stoneCount;
            }
        }
        return b;
    }

    // Every detector on every cell, both sides, against the reference; returns the
    // number of ScanFours reports that were not 0, so the caller can see they occur.
    static int32_t CompareBoards(const threat::DirectionBoard& dir, threat_reference::DirectionBoard& ref,
                                 int32_t n, const std::string& context) {
        SCOPED_TRACE(context);
        int32_t reported = 0;
        for (const int32_t side : {1, -1}) {
            const int32_t scan = threat::ScanFours(dir, side);
            EXPECT_EQ(scan, threat_reference::ScanFours(ref, side)) << "ScanFours " << side;
            if (scan != 0) ++reported;
            threat::CellColumns cells;
            threat::FourMakingCells(dir, side, cells);
            for (int32_t x = 0; x < n; ++x) {
                EXPECT_EQ((cells.used >> x) & 1u, cells.columns[x] != 0 ? 1u : 0u);
                for (int32_t y = 0; y < n; ++y) {
                    const bool listed = (cells.columns[x] >> y) & 1u;
                    if (ref.rows[x][y] != 0) {
                        EXPECT_FALSE(listed) << "occupied cell listed " << x << "," << y;
                        continue;
                    }
                    threat_reference::SetDirectionCell(ref, x, y, side, n);
                    const int32_t four = threat_reference::FourMadeAt(ref, x, y);
                    const int32_t open = threat_reference::OpenFourAt(ref, x, y);
                    threat_reference::SetDirectionCell(ref, x, y, 0, n);
                    EXPECT_EQ(threat::FourMadeIfPlaced(dir, x, y, side), four) << side << " at " << x << "," << y;
                    EXPECT_EQ(threat::OpenFourIfPlaced(dir, x, y, side), open) << side << " at " << x << "," << y;
                    if (four != 0 || open != 0) {
                        EXPECT_TRUE(listed) << side << " at " << x << "," << y;
                    }
                }
            }
            // Nothing off the window.
            EXPECT_EQ(n < 32 ? cells.used >> n : 0u, 0u);
            for (int32_t x = 0; x < n; ++x) EXPECT_EQ(cells.columns[x] >> n, 0u) << x;
        }
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                EXPECT_EQ(threat::FourMadeAt(dir, x, y), threat_reference::FourMadeAt(ref, x, y)) << x << "," << y;
                EXPECT_EQ(threat::OpenFourAt(dir, x, y), threat_reference::OpenFourAt(ref, x, y)) << x << "," << y;
            }
        }
        return reported;
    }
};

TEST_F(BoardDetectorOracle, RandomBoardsWithStonesPlacedAndTakenBack) {
    std::mt19937 random(4242);
    int32_t reported = 0;
    for (int32_t trial = 0; trial < 1600 * threat_test::ORACLE_QUARTERS; ++trial) {
        const int32_t n = 5 + trial % 16;
        const bool exactFive = (trial / 16) % 2 == 1;
        SetRules(n, exactFive);
        board::SearchBoard b = RandomBoard(random, n);
        threat::DirectionBoard dir;
        threat::BuildDirectionBoard(dir, b);
        threat_reference::DirectionBoard ref;
        threat_reference::BuildDirectionBoard(ref, b);
        const std::string context = "trial " + std::to_string(trial) + " n " + std::to_string(n) +
                                    (exactFive ? " exact\n" : " free\n") + threat_test::BoardText(b, n);
        reported += CompareBoards(dir, ref, n, context);
        if (HasFailure()) return;

        // Stones placed and taken back as the searches do, then the same questions.
        for (int32_t step = 0; step < 12; ++step) {
            const int32_t x = static_cast<int32_t>(random() % n), y = static_cast<int32_t>(random() % n);
            const int32_t v = ref.rows[x][y];
            if (v == 0) {
                const int32_t side = random() % 2 == 0 ? 1 : -1;
                threat::PlaceDirectionStone(dir, x, y, side);
                threat_reference::SetDirectionCell(ref, x, y, side, n);
            } else {
                threat::RemoveDirectionStone(dir, x, y, v);
                threat_reference::SetDirectionCell(ref, x, y, 0, n);
            }
        }
        reported += CompareBoards(dir, ref, n, context + "after the moves");
        if (HasFailure()) return;
    }
    EXPECT_GT(reported, 250 * threat_test::ORACLE_QUARTERS);
}

}  // namespace
