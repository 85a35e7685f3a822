// The pattern board over random play and take-backs on every size and both rules, with
// the stones crowding the edges and corners: after every step its state equals a board
// built from scratch, and every class, count, set, sum and candidate equals a scan of
// the stones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "plus/board/pattern_board.h"

using namespace plus::board;

namespace {

// The key of a cell's line in one direction, read from the stones.
uint32_t ScannedKey(const PatternBoard& b, int32_t cell, int32_t direction) {
    // The key packs two bits per neighbour, from KEY_REACH steps behind the cell to KEY_REACH
    // steps ahead, each shifted to its KeySlot. The cell itself is left out, so the key says
    // nothing of what stands on it. Near an edge the walk runs past the board, and whatever At
    // answers there goes into the key as well, which is how an edge shows up in a line.
    uint32_t key = 0;
    for (int32_t offset = -KEY_REACH; offset <= KEY_REACH; ++offset)
        if (offset != 0) key |= uint32_t(b.At(cell + offset * DIRECTION_STEP[direction])) << (2 * KeySlot(offset));
    return key;
}

// Empty and within a 7x7 square around a stone, or 4 cells from one along its lines.
std::vector<uint8_t> ScannedCandidates(const PatternBoard& b) {
    // Works outwards from the stones: each one marks the cells it reaches, and a last pass clears
    // the marked cells that hold stones.
    std::vector<uint8_t> near(CELLS, 0);
    const int32_t n = b.Size();
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            if (b.IsEmpty(CellAt(x, y))) continue;
            auto mark = [&](int32_t dx, int32_t dy) {
                // Clipped by coordinates, not by cell index, so a mark past one edge cannot land
                // on another row.
                if (x + dx >= 0 && x + dx < n && y + dy >= 0 && y + dy < n) near[size_t(CellAt(x + dx, y + dy))] = 1;
            };
            for (int32_t dy = -3; dy <= 3; ++dy)
                for (int32_t dx = -3; dx <= 3; ++dx) mark(dx, dy);
            // For a stone at 7,7 this marks 3,7 and 11,11 but not 11,8, which is 4 away but on
            // none of its lines. The pair 0,0 marks the stone's own cell, which the last pass
            // clears.
            for (const int32_t sx : {-1, 0, 1})
                for (const int32_t sy : {-1, 0, 1}) mark(4 * sx, 4 * sy);
        }
    // Cleared only after all the marking, since a stone also lies within reach of its neighbours
    // and would be marked again by a later one.
    for (int32_t cell = 0; cell < CELLS; ++cell)
        if (near[size_t(cell)] && !b.IsEmpty(cell)) near[size_t(cell)] = 0;
    return near;
}

::testing::AssertionResult MatchesScan(const PatternBoard& b) {
    // Returns at the first difference, so the order of checks matters: stones first, then lines,
    // classes and scores per cell, then the totals built from them. A failure thus names the
    // lowest level that is wrong.
    const int32_t n = b.Size();
    const LineTable& lineTable = LineTable::Get(b.GetRule());
    int32_t stones = 0;
    for (int32_t cell = 0; cell < CELLS; ++cell) {
        // CELLS is the same for every size, so the loop also visits cells outside the n by n
        // board, and OnBoard has to reject those too.
        const bool onBoard = CellX(cell) >= 0 && CellX(cell) < n && CellY(cell) >= 0 && CellY(cell) < n;
        if (b.OnBoard(cell) != onBoard) return ::testing::AssertionFailure() << "OnBoard(" << cell << ")";
        if (onBoard && !b.IsEmpty(cell)) ++stones;
    }
    if (stones != b.StoneCount()) return ::testing::AssertionFailure() << "stone count " << b.StoneCount() << ", " << stones << " on the board";
    if (b.IsFull() != (stones == n * n)) return ::testing::AssertionFailure() << "IsFull";

    // Built once for both sides: a key holds the stones of both colours, and Classify takes the
    // side as an argument.
    std::vector<std::array<uint32_t, 4>> keys(CELLS);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            for (int32_t d = 0; d < 4; ++d) keys[size_t(CellAt(x, y))][size_t(d)] = ScannedKey(b, CellAt(x, y), d);

    for (const Stone side : {BLACK, WHITE}) {
        const CellTable& cellTable = CellTable::Get(b.GetRule(), side);
        // Only black under renju goes through the renju classifier; white under renju is
        // classified as under the other rules.
        const bool renjuBlack = b.Renju() && side == BLACK;
        std::vector<int32_t> cells[CELL_CLASSES];
        int32_t valueSum = 0, fourMaking = 0;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) {
                const int32_t cell = CellAt(x, y);
                // Classes, scores and sums cover empty cells only, so a stone must take its cell
                // out of the counts and a take-back must put it back.
                if (!b.IsEmpty(cell)) continue;
                LineClass lines[4];
                for (int32_t d = 0; d < 4; ++d) {
                    lines[d] = lineTable.Classify(keys[cell][d], side);
                    if (b.LineOf(cell, d, side) != lines[d])
                        return ::testing::AssertionFailure() << "line " << d << " at " << x << "," << y << ": "
                                                             << LineClassName(b.LineOf(cell, d, side)) << ", want "
                                                             << LineClassName(lines[d]);
                }
                const CellClass c = renjuBlack ? ClassifyRenjuBlackCell(lines) : ClassifyCell(lines);
                if (b.ClassOf(cell, side) != c)
                    return ::testing::AssertionFailure() << "cell at " << x << "," << y << ": "
                                                         << CellClassName(b.ClassOf(cell, side)) << ", want " << CellClassName(c);
                const CellEntry e = cellTable.Entry(lines);
                if (b.ScoreOf(cell, side) != e.score || b.ValueOf(cell, side) != e.value)
                    return ::testing::AssertionFailure() << "score or value at " << x << "," << y;
                // Cells are collected row by row, and the comparison with the board's set below is
                // by order as well as by content, so ForEach must visit cells in this same order.
                cells[c].push_back(cell);
                // The board's own value can be summed here because it was just found equal to the
                // table's entry.
                valueSum += b.ValueOf(cell, side);
                if (MakesFour(c)) ++fourMaking;
            }
        for (int32_t c = 0; c < CELL_CLASSES; ++c) {
            std::vector<int32_t> inSet;
            b.CellsOf(side, CellClass(c)).ForEach([&](int32_t cell) { inSet.push_back(cell); });
            if (b.Count(side, CellClass(c)) != int32_t(cells[c].size()) || inSet != cells[c])
                return ::testing::AssertionFailure() << "class " << CellClassName(CellClass(c)) << ": count "
                                                     << b.Count(side, CellClass(c)) << ", set of " << inSet.size()
                                                     << ", scan " << cells[c].size();
            // An empty set must answer NO_CELL; otherwise First is the earliest cell in scan
            // order.
            if (b.CellsOf(side, CellClass(c)).First() != (cells[c].empty() ? NO_CELL : cells[c][0]))
                return ::testing::AssertionFailure() << "first cell of " << CellClassName(CellClass(c));
        }
        if (b.FourMakingCount(side) != fourMaking)
            return ::testing::AssertionFailure() << "four-making cells " << b.FourMakingCount(side) << ", scan " << fourMaking;
        if (b.ValueSum(side) != valueSum)
            return ::testing::AssertionFailure() << "value sum " << b.ValueSum(side) << ", scan " << valueSum;
    }

    const std::vector<uint8_t> candidates = ScannedCandidates(b);
    for (int32_t cell = 0; cell < CELLS; ++cell)
        if (b.IsCandidate(cell) != (candidates[size_t(cell)] != 0))
            return ::testing::AssertionFailure() << "candidate at " << CellX(cell) << "," << CellY(cell) << ": "
                                                 << b.IsCandidate(cell);
    // Comes last because it says only that something differs, not where.
    if (!b.MatchesScratch()) return ::testing::AssertionFailure() << "differs from the board built from scratch";
    return ::testing::AssertionSuccess();
}

// A random empty cell: half the time on the two outer rings, often next to a stone
// already there, so that lines run into the edges and corners.
int32_t PickCell(const PatternBoard& b, std::mt19937& rng) {
    // Needs at least one empty cell: on a full board all three lists are empty and the final
    // modulo would divide by zero. Walk keeps to this by taking a stone back whenever the board is
    // full.
    const int32_t n = b.Size();
    std::vector<int32_t> edge, nearStone, any;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const int32_t cell = CellAt(x, y);
            if (!b.IsEmpty(cell)) continue;
            any.push_back(cell);
            if (std::min({x, y, n - 1 - x, n - 1 - y}) <= 1) edge.push_back(cell);
            // Weighted by the number of stones next to it.
            for (int32_t d = 0; d < 4; ++d)
                for (const int32_t next : {cell + DIRECTION_STEP[d], cell - DIRECTION_STEP[d]})
                    if (b.OnBoard(next) && !b.IsEmpty(next)) nearStone.push_back(cell);
        }
    // Of the eight values, 0 to 3 pick an edge cell, 4 to 6 a cell beside a stone and 7 any empty
    // cell. With no edge cell left, 0 to 3 fall through to the cells beside stones, and with none
    // of those, as on an empty board, to any cell.
    const uint32_t r = rng() % 8;
    const std::vector<int32_t>& from = (r < 4 && !edge.empty()) ? edge : (r < 7 && !nearStone.empty()) ? nearStone : any;
    return from[rng() % from.size()];
}

// Plays and takes back at random for `steps` steps, checking the board after each, then
// takes every stone back. A quarter of the stones repeat the colour of the one before
// (PlayAs), so that one side gets fours, fives and overlines.
const char* RuleName(Rule rule) {
    return rule == Rule::FREE ? "free" : rule == Rule::EXACT_FIVE ? "exact five" : "renju";
}

// The flags in `reached` are only ever set, so they add up over the walks of the caller. A failed
// ASSERT leaves this function alone, and the caller has to look for it.
void Walk(int32_t size, Rule rule, int32_t steps, uint32_t seed, bool (&reached)[CELL_CLASSES]) {
    SCOPED_TRACE(::testing::Message() << "size " << size << " " << RuleName(rule) << " seed " << seed);
    std::mt19937 rng(seed);
    PatternBoard b(size, rule);
    const uint64_t emptyKey = b.Key();
    std::vector<uint64_t> keys;  // the key before each stone on the board
    ASSERT_TRUE(MatchesScan(b));
    for (int32_t step = 0; step < steps; ++step) {
        // An empty board always gets a stone and a full one always loses one; in between, three
        // steps in ten are take-backs.
        const bool undo = b.IsFull() || (b.StoneCount() > 0 && rng() % 10 < 3);
        if (undo) {
            b.Undo();
            // The key saved just before the stone was placed must come back exactly, side to move
            // included, even when PlayAs placed it out of turn.
            ASSERT_EQ(b.Key(), keys.back()) << "step " << step;
            keys.pop_back();
        } else {
            keys.push_back(b.Key());
            const int32_t cell = PickCell(b, rng);
            const Stone toMove = b.SideToMove();
            const bool repeat = b.StoneCount() > 0 && rng() % 4 == 0;
            // Read before the stone is placed, while LastMove is still the previous one.
            const Stone side = repeat ? b.At(b.LastMove()) : toMove;
            if (repeat) {
                b.PlayAs(cell, side);
            } else {
                b.Play(cell);
                ASSERT_EQ(b.SideToMove(), Opponent(toMove));
            }
            ASSERT_EQ(b.At(cell), side);
            ASSERT_EQ(b.LastMove(), cell);
        }
        ASSERT_TRUE(MatchesScan(b)) << "step " << step << (undo ? " (take-back)" : " (stone)");
        for (int32_t c = 0; c < CELL_CLASSES; ++c)
            if (b.Count(BLACK, CellClass(c)) + b.Count(WHITE, CellClass(c)) > 0) reached[c] = true;
    }
    while (b.StoneCount() > 0) b.Undo();
    // Incremental updates that leave anything behind would show here, after the whole walk is
    // unwound.
    EXPECT_EQ(b.Key(), emptyKey);
    EXPECT_TRUE(MatchesScan(b));
}

TEST(PatternBoard, RandomPlayAndUndoEqualsScanOnEverySize) {
    bool reached[CELL_CLASSES] = {};
    for (const Rule rule : {Rule::FREE, Rule::EXACT_FIVE, Rule::RENJU})
        for (int32_t size = 5; size <= MAX_SIZE; ++size) {
            // Small boards are filled (the walk takes stones back from a full board);
            // large ones get a crowd along the edges.
            const int32_t steps = size <= 7 ? 2 * size * size + 10 : 60;
            // The seed depends only on size and rule, so a failing walk can be repeated. Size 5
            // gets 60 steps for its 25 cells, size 7 gets 108 for 49.
            Walk(size, rule, steps, uint32_t(100 * size + int32_t(rule)), reached);
            // A fatal failure ends only Walk, so without this the remaining walks would still run.
            if (HasFatalFailure()) return;
        }
    // The walks make every cell class somewhere (forbidden cells under renju).
    for (int32_t c = 0; c < CELL_CLASSES; ++c) EXPECT_TRUE(reached[c]) << CellClassName(CellClass(c));
}

TEST(PatternBoard, KeyIsTheSameForOnePositionInTwoMoveOrders) {
    for (const bool exactFive : {false, true})
        for (const int32_t size : {5, 9, 15, 20}) {
            std::mt19937 rng(uint32_t(size + 7 * exactFive));
            std::vector<int32_t> cells;
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x) cells.push_back(CellAt(x, y));
            std::shuffle(cells.begin(), cells.end(), rng);
            // Even size 5 has room: 25 / 2 is 12, so each size here plays 8 pairs, 16 stones.
            const int32_t pairs = std::min(8, size * size / 2);
            std::vector<int32_t> black(cells.begin(), cells.begin() + pairs);
            std::vector<int32_t> white(cells.begin() + pairs, cells.begin() + 2 * pairs);

            PatternBoard first(size, exactFive), second(size, exactFive);
            for (int32_t i = 0; i < pairs; ++i) {
                first.Play(black[size_t(i)]);
                first.Play(white[size_t(i)]);
            }
            // Each colour is shuffled within itself. Play alternates colours, so mixing the two
            // lists would give stones the wrong colour and another position.
            std::shuffle(black.begin(), black.end(), rng);
            std::shuffle(white.begin(), white.end(), rng);
            for (int32_t i = 0; i < pairs; ++i) {
                second.Play(black[size_t(i)]);
                second.Play(white[size_t(i)]);
            }
            EXPECT_EQ(first.Key(), second.Key()) << size << (exactFive ? " exact five" : " free");
            for (const Stone side : {BLACK, WHITE}) {
                EXPECT_EQ(first.ValueSum(side), second.ValueSum(side));
                for (int32_t cell = first.FirstCell(); cell < first.EndCell(); ++cell)
                    if (first.IsEmpty(cell)) {
                        EXPECT_EQ(first.ClassOf(cell, side), second.ClassOf(cell, side));
                    }
            }

            // The same stones with the other side to move, or under the other rule or on
            // another size, are other positions.
            const uint64_t key = first.Key();
            // Equal numbers of stones leave black to move, so setting WHITE changes the side
            // alone, and setting BLACK again must restore the key.
            first.SetSideToMove(WHITE);
            EXPECT_NE(first.Key(), key);
            first.SetSideToMove(BLACK);
            EXPECT_EQ(first.Key(), key);
            // Empty boards are compared, so the keys can differ only through the rule or, below,
            // the size.
            EXPECT_NE(PatternBoard(size, exactFive).Key(), PatternBoard(size, !exactFive).Key());
            EXPECT_NE(PatternBoard(size, exactFive).Key(), PatternBoard(size, Rule::RENJU).Key());
            // Keeps size + 1 within the largest board.
            if (size < MAX_SIZE) {
                EXPECT_NE(PatternBoard(size, exactFive).Key(), PatternBoard(size + 1, exactFive).Key());
            }
        }
}

}  // namespace
