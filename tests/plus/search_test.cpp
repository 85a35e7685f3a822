// Korvessa Plus's search: the moves the threat rules force are played at once, a lost
// position loses as slowly as it can (checked against the bounded checker of
// stone_rules.h), a search is a function of its position and limits alone (whatever the
// object searched before, and in two threads at once), and the board is as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "plus/search/search.h"
#include "stone_rules.h"

namespace {

using namespace plus::board;
using plus::LossIn;
using plus::SearchLimits;
using plus::SearchOutcome;
using plus::SearchResult;
using plus::WinIn;
using plus_test::AttackerWins;
using plus_test::BoardFromRows;
using plus_test::BoardText;
using plus_test::CellName;
using plus_test::Stones;

std::unique_ptr<plus::Search> NewSearch() {
    return std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
}

SearchLimits NodeLimit(int64_t nodes) {
    SearchLimits limits;
    limits.maxNodes = nodes;
    return limits;
}

const char* OutcomeName(SearchOutcome o) {
    switch (o) {
        case SearchOutcome::WIN: return "win";
        case SearchOutcome::SINGLE: return "single";
        case SearchOutcome::NO_DEFENCE: return "no defence";
        case SearchOutcome::SEARCH: return "search";
    }
    return "?";
}

// A position as the search must leave it: stones, side to move, key and stone count (and
// MatchesScratch for the board's own state).
struct Snapshot {
    std::vector<uint8_t> stones;
    Stone toMove;
    uint64_t key;
    int32_t count;
    explicit Snapshot(const PatternBoard& b) : toMove(b.SideToMove()), key(b.Key()), count(b.StoneCount()) {
        for (int32_t cell = 0; cell < CELLS; ++cell) stones.push_back(b.At(cell));
    }
    bool operator==(const Snapshot&) const = default;
};

// A search through SearchToDepth that must leave the board as it was and answer a legal
// move.
SearchResult SearchChecked(plus::Search& search, PatternBoard& board, int32_t depth, const SearchLimits& limits) {
    const Snapshot before(board);
    const SearchResult r = search.SearchToDepth(board, depth, limits);
    EXPECT_TRUE(Snapshot(board) == before) << "the search changed the board";
    EXPECT_TRUE(board.MatchesScratch());
    const int32_t cell = CodeToCell(r.move);
    EXPECT_TRUE(r.move >= 0 && board.OnBoard(cell) && board.IsEmpty(cell)) << "move " << r.move;
    return r;
}

struct ForcedCase {
    const char* name;
    bool exactFive;
    std::vector<std::string> rows;  // X to move
    SearchOutcome outcome;
    std::vector<std::pair<int32_t, int32_t>> moves;  // any of these
    int32_t score;                                   // checked when not 0
};

TEST(PlusSearch, FivesAndBlocksArePlayedAtOnce) {
    const ForcedCase cases[] = {
        {"own five before the opponent's open four", false,
         {".........", ".XXXX....", ".........", ".........", "..OOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::WIN, {{0, 1}, {5, 1}}, WinIn(0, 1)},
        {"the block of a four", false,
         {".........", ".........", "..X......", "...X.....", ".XOOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::SINGLE, {{6, 4}}, 0},
        {"the block of a four, with fours of X's own", false,
         {".........", ".XXX.....", ".........", ".........", ".XOOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::SINGLE, {{6, 4}}, 0},
        {"an open four: one of its ends", false,
         {".........", ".........", "..X......", "...X.....", "..OOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::NO_DEFENCE, {{1, 4}, {6, 4}}, LossIn(0, 2)},
        {"two fours: one of their five-points", true,
         {".........", ".........", "..X......", "...X.....", ".XOOOO...", ".......O.", ".......O.", ".......O.", ".......O."},
         SearchOutcome::NO_DEFENCE, {{6, 4}, {7, 4}}, LossIn(0, 2)},
        // Five stones with a gap: a five under the free rule, a six under the exact-five rule.
        {"a gap that makes six, free", false,
         {".........", ".XX.XXX..", ".........", ".........", ".XOOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::WIN, {{3, 1}}, WinIn(0, 1)},
        {"a gap that makes six, exact five", true,
         {".........", ".XX.XXX..", ".........", ".........", ".XOOOO...", ".........", ".........", ".........", "........."},
         SearchOutcome::SINGLE, {{6, 4}}, 0},
    };
    for (const ForcedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = BoardFromRows(c.rows, c.exactFive, BLACK);
        auto search = NewSearch();
        const SearchResult r = SearchChecked(*search, *board, 8, NodeLimit(100000));
        EXPECT_EQ(OutcomeName(r.outcome), std::string(OutcomeName(c.outcome)));
        bool expected = false;
        for (const auto& [x, y] : c.moves) expected |= CodeToCell(r.move) == CellAt(x, y);
        EXPECT_TRUE(expected) << "played " << CellName(CodeToCell(r.move));
        if (c.score != 0) {
            EXPECT_EQ(r.score, c.score);
        }
        EXPECT_EQ(r.depth, 0) << "searched";
    }
}

// Every move loses: the search plays one whose loss is the slowest the bounded checker
// finds, and scores it so, at depth 2 already: the block of a four and the threat rules
// at the nodes after it cost no depth.
TEST(PlusSearch, WhenEveryMoveLosesTheLossIsTheSlowest) {
    struct LostCase {
        const char* name;
        std::vector<std::string> rows;  // X to move
        int32_t slowest;                // plies to O's five
    };
    const LostCase cases[] = {
        // O's threes share no defence; X's four and its block come first.
        {"two threes, and a four to play", {".........", "..OOO....", ".........", ".........", ".......O.", ".......O.", ".......O.", ".........", "XXX......"}, 6},
        {"two threes, nothing to play", {".........", "..OOO....", ".........", ".........", ".......O.", ".......O.", ".......O.", ".........", "X.X......"}, 4},
        // The defences of O's three lose to O's four-three (at 8,7) in six plies; X's
        // four first, then a defence, in eight.
        {"a three and a four-three, and a four to play",
         {"...........", "...OOO.....", "...........", "...........", "...........", "........O..", "........O..",
          "....XOOO...", "...........", "...........", "XXX........"},
         8},
        // Two four-threes of O's, at 5,2 and 5,8, that no one stone stops; X's four first.
        {"two four-threes, and a four to play",
         {"...........", "...........", ".XOOO......", ".....O.....", ".....O.....", "...........", "...O.......",
          "....O......", "......OOOX.", "...........", "XXX........"},
         8},
    };
    for (const LostCase& c : cases)
        for (const bool exactFive : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (exactFive ? ", exact five" : ", free"));
            auto board = BoardFromRows(c.rows, exactFive, BLACK);
            Stones stones(*board);
            // The plies to O's five after each of X's moves, at the best defence.
            int32_t slowest = 0;
            std::vector<int32_t> lossOf(size_t(CELLS), 0);
            for (const int32_t cell : stones.Empties()) {
                stones.Put(cell, BLACK);
                int32_t plies = 1;
                while (plies <= 7 && !AttackerWins(stones, WHITE, plies)) plies += 2;
                stones.Clear(cell);
                ASSERT_LE(plies, 7) << "X holds at " << CellName(cell);
                lossOf[size_t(cell)] = plies + 1;
                slowest = std::max(slowest, plies + 1);
            }
            ASSERT_EQ(slowest, c.slowest);
            auto search = NewSearch();
            const SearchResult r = SearchChecked(*search, *board, 2, NodeLimit(200000));
            EXPECT_EQ(lossOf[size_t(CodeToCell(r.move))], slowest) << "played " << CellName(CodeToCell(r.move));
            EXPECT_EQ(r.score, LossIn(0, slowest));
        }
}

// A game played at random: each stone on the best of a few random cells next to the
// stones, by the board's move-ordering score (own attack twice, plus the opponent's),
// up to this many stones or a win the threat rules see. quiet: no threat at the root
// either (a stone that makes one is taken back).
std::unique_ptr<PatternBoard> Game(int32_t size, bool exactFive, uint32_t seed, int32_t stones, bool quiet = true) {
    std::mt19937 rng(seed);
    auto board = std::make_unique<PatternBoard>(size, exactFive);
    board->Play(CellAt(size / 2, size / 2));
    for (int32_t tries = 0; board->StoneCount() < stones && !board->IsFull() && tries < 1000; ++tries) {
        std::vector<int32_t> cells;
        for (int32_t cell = board->FirstCell(); cell < board->EndCell(); ++cell) {
            if (!board->OnBoard(cell) || !board->IsEmpty(cell)) continue;
            bool near = false;
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    const int32_t other = cell + dy * STRIDE + dx;
                    near |= board->OnBoard(other) && !board->IsEmpty(other);
                }
            if (near) cells.push_back(cell);
        }
        const Stone me = board->SideToMove();
        auto worth = [&](int32_t c) { return 2 * board->ScoreOf(c, me) + board->ScoreOf(c, Opponent(me)); };
        int32_t best = cells[rng() % cells.size()];
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t cell = cells[rng() % cells.size()];
            if (worth(cell) > worth(best)) best = cell;
        }
        board->Play(best);
        const plus::StaticVerdict v = plus::ReadThreats(*board, 0);
        if (!quiet && v.decided) break;
        if (quiet && (v.decided || v.threat != plus::Threat::NONE)) board->Undo();
    }
    return board;
}

::testing::AssertionResult SameSearch(const SearchResult& a, const SearchResult& b) {
    if (a.outcome == b.outcome && a.move == b.move && a.score == b.score && a.depth == b.depth &&
        a.selectiveDepth == b.selectiveDepth && a.nodes == b.nodes && a.tableCutoffs == b.tableCutoffs)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "move " << a.move << " / " << b.move << ", score " << a.score << " / "
                                         << b.score << ", depth " << a.depth << " / " << b.depth << ", nodes "
                                         << a.nodes << " / " << b.nodes << ", table cutoffs " << a.tableCutoffs
                                         << " / " << b.tableCutoffs;
}

// A search is a function of the position and the limits: two new objects agree on
// everything, an object that searched another game before (and then forgot it, as a new
// game does) agrees with them, and the same object searching the same position again
// with its table finds the same move.
TEST(PlusSearch, SameSearchFromTheSamePosition) {
    struct Position {
        int32_t size;
        bool exactFive;
        uint32_t seed;
        int32_t stones;
        int32_t depth;
    };
    // The last is a proven win (in eleven plies) at depth 4.
    const Position positions[] = {{15, false, 3, 12, 3}, {20, true, 9, 20, 3}, {15, false, 7, 14, 4}};
    for (const Position& p : positions) {
        auto board = Game(p.size, p.exactFive, p.seed, p.stones);
        SCOPED_TRACE(BoardText(*board));
        const SearchLimits limits = NodeLimit(100000);
        auto first = NewSearch();
        const SearchResult fresh = SearchChecked(*first, *board, p.depth, limits);
        ASSERT_EQ(fresh.depth, p.depth) << "the node limit cut the search";
        auto second = NewSearch();
        EXPECT_TRUE(SameSearch(SearchChecked(*second, *board, p.depth, limits), fresh));
        // The second object plays another game on another board, then a new game.
        auto other = Game(p.size == 15 ? 13 : 15, !p.exactFive, p.seed + 100, 14);
        SearchChecked(*second, *other, plus::MAX_DEPTH, NodeLimit(5000));
        second->Table().ForgetAll();
        second->ClearHistory();
        EXPECT_TRUE(SameSearch(SearchChecked(*second, *board, p.depth, limits), fresh)) << "after another game";
        const SearchResult again = SearchChecked(*first, *board, p.depth, limits);
        EXPECT_EQ(again.move, fresh.move) << "with the table of the first search";
        // Wins and losses come from the table as distances from the node that stored them.
        if (plus::IsProven(fresh.score)) {
            EXPECT_EQ(again.score, fresh.score);
        }
    }
}

// Node-limited searches stop anywhere: at the root's checks, in the continuous-fours
// searches, inside an iteration. Each leaves the board as it was and answers a legal move.
TEST(PlusSearch, StoppedAnywhereTheBoardIsUnchanged) {
    std::vector<std::unique_ptr<PatternBoard>> boards;
    boards.push_back(Game(15, false, 5, 16));
    boards.push_back(Game(9, true, 6, 20));
    boards.push_back(BoardFromRows({".........", "..OOO....", ".........", ".........", ".......O.", ".......O.", ".......O.", ".........", "XXX......"}, false, BLACK));
    // Games played on to the first win the rules see, where fours abound.
    for (uint32_t seed = 10; seed < 14; ++seed) boards.push_back(Game(seed % 2 ? 9 : 15, seed % 3 == 0, seed, 200, false));
    for (auto& board : boards) {
        SCOPED_TRACE(BoardText(*board));
        auto search = NewSearch();
        for (const int64_t nodes : {1, 2, 3, 5, 10, 30, 100, 300, 1000, 3000}) SearchChecked(*search, *board, plus::MAX_DEPTH, NodeLimit(nodes));
    }
}

// Two searches at once in two threads, on two positions, give what each gives alone.
TEST(PlusSearch, TwoSearchesInTwoThreadsGiveWhatEachGivesAlone) {
    auto a = Game(15, false, 2, 12);
    auto b = Game(20, true, 4, 9);
    constexpr int64_t NODES = 8000;
    const SearchLimits limits = NodeLimit(NODES);
    const SearchResult aloneA = NewSearch()->SearchToDepth(*a, plus::MAX_DEPTH, limits);
    const SearchResult aloneB = NewSearch()->SearchToDepth(*b, plus::MAX_DEPTH, limits);
    // The limit is what stops both.
    ASSERT_EQ(aloneA.nodes, NODES);
    ASSERT_EQ(aloneB.nodes, NODES);
    for (int32_t round = 0; round < 2; ++round) {
        auto searchA = NewSearch(), searchB = NewSearch();
        SearchResult togetherA{}, togetherB{};
        std::thread threadA([&] { togetherA = searchA->SearchToDepth(*a, plus::MAX_DEPTH, limits); });
        std::thread threadB([&] { togetherB = searchB->SearchToDepth(*b, plus::MAX_DEPTH, limits); });
        threadA.join();
        threadB.join();
        EXPECT_TRUE(SameSearch(togetherA, aloneA)) << "round " << round;
        EXPECT_TRUE(SameSearch(togetherB, aloneB)) << "round " << round;
    }
}

}  // namespace
