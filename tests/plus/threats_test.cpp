// The threat rules of Korvessa Plus's search against Gomoku's rules read from the stones
// (stone_rules.h): the moves DefenceMoves leaves against a table of shapes, and every
// static win and loss ReadThreats claims on random positions, played out against every
// defence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "plus/search/threats.h"
#include "stone_rules.h"

namespace {

using namespace plus::board;
using plus::DefenceMoves;
using plus::LossIn;
using plus::MATE;
using plus::ReadThreats;
using plus::StaticVerdict;
using plus::Threat;
using plus::WinIn;
using plus::WinningFourThree;
using plus_test::AttackerWins;
using plus_test::BoardFromRows;
using plus_test::CellName;
using plus_test::CellNames;
using plus_test::Stones;
using plus_test::WinsWithin;

const char* ThreatName(Threat t) {
    switch (t) {
        case Threat::NONE: return "none";
        case Threat::FIVE: return "five";
        case Threat::OPEN_THREE: return "open three";
        case Threat::FOUR_THREE: return "four-three";
    }
    return "?";
}

bool Contains(const std::vector<int32_t>& cells, int32_t cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

std::vector<int32_t> Sorted(std::vector<int32_t> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// DefenceMoves' list, which must hold distinct empty cells and leave the board as it was.
::testing::AssertionResult Listed(PatternBoard& board, Threat threat, std::vector<int32_t>& list) {
    const uint64_t key = board.Key();
    const int32_t stones = board.StoneCount();
    const Stone toMove = board.SideToMove();
    int32_t cells[MAX_MOVES];
    const int32_t count = DefenceMoves(board, threat, cells);
    if (board.Key() != key || board.StoneCount() != stones || board.SideToMove() != toMove)
        return ::testing::AssertionFailure() << "DefenceMoves changed the board";
    list = Sorted(std::vector<int32_t>(cells, cells + count));
    for (int32_t i = 0; i < count; ++i) {
        if (!board.IsEmpty(list[size_t(i)]) || !board.OnBoard(list[size_t(i)]))
            return ::testing::AssertionFailure() << "listed " << CellName(list[size_t(i)]) << ", not an empty cell";
        if (i > 0 && list[size_t(i)] == list[size_t(i - 1)])
            return ::testing::AssertionFailure() << "listed " << CellName(list[size_t(i)]) << " twice";
    }
    return ::testing::AssertionSuccess();
}

// Against an open-four point: every cell after which the attacker has none left, and the
// defender's own four-making cells, tried cell by cell on the stones.
std::vector<int32_t> CellsThatStopOpenFours(Stones& stones, Stone defender) {
    const Stone attacker = Opponent(defender);
    const std::vector<int32_t> points = stones.OpenFourPoints(attacker);
    std::vector<int32_t> cells = stones.FourMakingCells(defender);
    for (const int32_t cell : stones.Empties()) {
        stones.Put(cell, defender);
        const bool stops = !stones.HasOpenFourPoint(attacker, points);
        stones.Clear(cell);
        if (stops && !Contains(cells, cell)) cells.push_back(cell);
    }
    return Sorted(cells);
}

enum Rules { FREE_ONLY, EXACT_ONLY, BOTH_RULES };

struct ShapeCase {
    const char* name;
    Rules rules;
    std::vector<std::string> rows;  // 'O' attacks, 'X' defends and is to move
    Threat threat;                  // what ReadThreats must see
    std::vector<std::pair<int32_t, int32_t>> defences;  // by hand, (x, y); open threes only
};

std::vector<int32_t> CellsAt(const std::vector<std::pair<int32_t, int32_t>>& xy) {
    std::vector<int32_t> cells;
    for (const auto& [x, y] : xy) cells.push_back(CellAt(x, y));
    return Sorted(cells);
}

// Open threes and double-four points: the list is exactly the cells that stop every
// open-four point, and the own fours; for the simple shapes also what a player would say.
TEST(PlusThreats, DefencesAgainstOpenFourPointsAreExactlyTheCellsThatStopThem) {
    const ShapeCase cases[] = {
        {"open three __OOO__", BOTH_RULES,
         {".........", ".........", ".........", ".........", "...OOO...", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{2, 4}, {6, 4}}},
        {"three X_OOO__", BOTH_RULES,
         {".........", ".........", ".........", ".........", ".X.OOO...", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{2, 4}, {6, 4}, {7, 4}}},
        {"broken three _O_OO_", BOTH_RULES,
         {".........", ".........", ".........", ".........", "..O.OO...", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{1, 4}, {3, 4}, {6, 4}}},
        {"three against the left edge |_OOO__", BOTH_RULES,
         {".........", ".........", ".........", ".........", ".OOO.....", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{0, 4}, {4, 4}, {5, 4}}},
        {"diagonal three in the corner", BOTH_RULES,
         {".........", ".O.......", "..O......", "...O.....", ".........", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{0, 0}, {4, 4}, {5, 5}}},
        {"broken three down the left edge", BOTH_RULES,
         {".........", "O........", ".........", "O........", "O........", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{0, 0}, {0, 2}, {0, 5}}},
        {"broken three against the edge |O_OO_ is no threat", BOTH_RULES,
         {".........", ".........", ".........", ".........", "O.OO.....", ".........", ".........", ".........", "........."},
         Threat::NONE, {}},
        // The far stone turns one five into a six: under the exact-five rule the three
        // has one open-four point and defends as X_OOO__ does.
        {"three _OOO__O, free", FREE_ONLY,
         {".........", ".........", ".........", ".........", "..OOO..O.", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{1, 4}, {5, 4}}},
        {"three _OOO__O, exact five", EXACT_ONLY,
         {".........", ".........", ".........", ".........", "..OOO..O.", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{0, 4}, {1, 4}, {5, 4}}},
        {"double-four point on two lines", BOTH_RULES,
         {"....X....", "....O....", "....O....", "....O....", "XOOO.....", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{4, 4}, {5, 4}, {4, 5}}},
        {"double-four point on one line O_O_O_O", BOTH_RULES,
         {".........", ".........", ".........", ".........", ".O.O.O.O.", ".........", ".........", ".........", "........."},
         Threat::OPEN_THREE, {{2, 4}, {4, 4}, {6, 4}}},
        {"two threes that share a defence", BOTH_RULES,
         {".........", ".........", ".........", ".........", "...OOO...", "......O..", "......O..", "......O..", "........."},
         Threat::OPEN_THREE, {{6, 4}}},
        // Only the defender's own fours are left.
        {"two threes that share no defence", BOTH_RULES,
         {".........", "..OOO....", ".........", ".........", ".......O.", ".......O.", ".......O.", ".........", "XXX......"},
         Threat::OPEN_THREE, {{3, 8}, {4, 8}}},
    };
    for (const ShapeCase& c : cases)
        for (const bool exactFive : {false, true}) {
            if ((c.rules == FREE_ONLY && exactFive) || (c.rules == EXACT_ONLY && !exactFive)) continue;
            SCOPED_TRACE(std::string(c.name) + (exactFive ? ", exact five" : ", free"));
            auto board = BoardFromRows(c.rows, exactFive, BLACK);
            const StaticVerdict v = ReadThreats(*board, 0);
            ASSERT_FALSE(v.decided);
            EXPECT_EQ(ThreatName(v.threat), std::string(ThreatName(c.threat)));
            Stones stones(*board);
            const std::vector<int32_t> stopping = CellsThatStopOpenFours(stones, BLACK);
            if (c.threat == Threat::NONE) {
                EXPECT_TRUE(stones.OpenFourPoints(WHITE).empty());
                continue;
            }
            EXPECT_EQ(CellNames(stopping), CellNames(CellsAt(c.defences))) << "the stones disagree with the hand list";
            std::vector<int32_t> list;
            ASSERT_TRUE(Listed(*board, v.threat, list));
            EXPECT_EQ(CellNames(list), CellNames(stopping));
        }
}

// The list against a four-three point holds every cell after which the attacker has no
// win in five plies and every four of the defender's. With listedHold, each listed cell
// is also such a cell or such a four (the shapes have no other win for the attacker, which
// a list that answers only the four-three may leave).
::testing::AssertionResult ListHoldsEveryDefence(PatternBoard& board, const std::vector<int32_t>& list,
                                                 int32_t fourThree, bool listedHold) {
    const Stone defender = board.SideToMove();
    const Stone attacker = Opponent(defender);
    Stones stones(board);
    std::vector<int32_t> missing, needless;
    for (const int32_t cell : stones.Empties()) {
        const bool ownFour = stones.MakesFour(cell, defender);
        stones.Put(cell, defender);
        const bool holds = !AttackerWins(stones, attacker, 5, fourThree);
        stones.Clear(cell);
        if ((holds || ownFour) && !Contains(list, cell)) missing.push_back(cell);
        if (listedHold && !holds && !ownFour && Contains(list, cell)) needless.push_back(cell);
    }
    if (missing.empty() && needless.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "listed " << CellNames(list) << "; missing " << CellNames(missing)
                                         << "; listed but lost in five plies " << CellNames(needless);
}

struct FourThreeCase {
    const char* name;
    std::vector<std::string> rows;  // 'O' attacks, 'X' defends and is to move
    Threat threat;
};

TEST(PlusThreats, DefencesAgainstFourThreePointsHoldEveryDefence) {
    const FourThreeCase cases[] = {
        // O's four-three at 5,4: the four along row 4, the three down column 5. Of the
        // cells that break the three, 5,1 is neither a four of O's nor on a line through
        // the block at 6,4.
        {"four-three", {".........", ".........", ".....O...", ".....O...", ".XOOO....", ".........", ".........", ".........", "........."},
         Threat::FOUR_THREE},
        // The three |_OOO__ down column 4 from the top edge (broken at 4,0, 4,4 or 4,5),
        // the four along row 1.
        {"four-three at the edge", {".........", "XOOO.....", "....O....", "....O....", ".........", ".........", ".........", ".........", "........."},
         Threat::FOUR_THREE},
        // X's stones on column 6 make the block of O's four (6,4) a four of X's after a
        // stone at 6,3, 6,5 or 6,8.
        {"four-three whose block a stone makes a four", {".........", ".........", ".....O...", ".....O...", ".XOOO....", ".........", "......X..", "......X..", "........."},
         Threat::FOUR_THREE},
        // The block at 6,4 is a four of X's already: nothing to answer.
        {"four-three whose block is a four", {".........", ".........", ".....O...", ".....O...", ".XOOO....", "......X..", "......X..", "......X..", "......O.."},
         Threat::NONE},
    };
    for (const FourThreeCase& c : cases)
        for (const bool exactFive : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (exactFive ? ", exact five" : ", free"));
            auto board = BoardFromRows(c.rows, exactFive, BLACK);
            const StaticVerdict v = ReadThreats(*board, 0);
            ASSERT_FALSE(v.decided);
            ASSERT_EQ(ThreatName(v.threat), std::string(ThreatName(c.threat)));
            Stones stones(*board);
            const int32_t fourThree = WinningFourThree(*board, WHITE);
            if (c.threat == Threat::NONE) {
                // Nothing is lost: O, even to move, has no win in five plies.
                EXPECT_EQ(fourThree, NO_CELL);
                EXPECT_FALSE(AttackerWins(stones, WHITE, 5));
                continue;
            }
            ASSERT_NE(fourThree, NO_CELL);
            EXPECT_TRUE(WinsWithin(stones, fourThree, WHITE, 5)) << "O's four-three at " << CellName(fourThree);
            std::vector<int32_t> list;
            ASSERT_TRUE(Listed(*board, v.threat, list));
            EXPECT_TRUE(ListHoldsEveryDefence(*board, list, fourThree, true));
        }
}

// What the random positions reached, so that the test sees every kind of claim.
struct Reached {
    int32_t fives = 0, losses = 0, openFours = 0, fourThrees = 0, doubleThrees = 0;
    int32_t forcedBlocks = 0, openThreeLists = 0, fourThreeLists = 0, opponentFourThrees = 0;
};

// ReadThreats on one position, against the stones: the rules that are exact (a five-point,
// two five-points of the opponent, one of them, an open-four point, the opponent's
// open-four point) must be seen exactly, and every win or loss it claims must hold
// against every defence within the plies its score says. Under threats, the defence list
// is checked as in the shape tables (against four-three points on small boards only).
::testing::AssertionResult ThreatsHold(PatternBoard& board, int32_t ply, Reached& reached) {
    const uint64_t key = board.Key();
    const StaticVerdict v = ReadThreats(board, ply);
    if (board.Key() != key) return ::testing::AssertionFailure() << "ReadThreats changed the board";
    const Stone me = board.SideToMove();
    const Stone them = Opponent(me);
    Stones stones(board);
    const std::vector<int32_t> myFives = stones.FivePoints(me);
    const std::vector<int32_t> theirFives = stones.FivePoints(them);
    auto fail = [&]() {
        return ::testing::AssertionFailure() << "decided " << v.decided << ", score " << v.score << " at ply " << ply
                                             << ", win " << (v.winCell == NO_CELL ? "-" : CellName(v.winCell))
                                             << ", threat " << ThreatName(v.threat) << ": ";
    };
    if (v.decided && v.score > 0) {
        const int32_t plies = MATE - ply - v.score;
        if (plies != 1 && plies != 3 && plies != 5) return fail() << "not a win in 1, 3 or 5";
        if (!WinsWithin(stones, v.winCell, me, plies)) return fail() << "the win does not hold";
        // Nothing faster was there: the rules look for the faster wins first.
        if (plies > 1 && AttackerWins(stones, me, plies - 2)) return fail() << "a faster win was there";
        if (plies == 1) ++reached.fives;
        if (plies == 3) ++reached.openFours;
        if (plies == 5) ++(stones.MakesFour(v.winCell, me) ? reached.fourThrees : reached.doubleThrees);
        return ::testing::AssertionSuccess();
    }
    if (!myFives.empty()) return fail() << "missed the five at " << CellNames(myFives);
    if (v.decided) {
        if (v.score != LossIn(ply, 2)) return fail() << "a loss, but not in 2";
        // Every stone leaves the opponent a five (a stone takes a five-point away only by
        // standing on it, and makes no five here).
        for (const int32_t cell : stones.Empties()) {
            stones.Put(cell, me);
            const bool lost = !stones.FivePoints(them).empty();
            stones.Clear(cell);
            if (!lost) return fail() << "the stone at " << CellName(cell) << " holds";
        }
        if (!Contains(theirFives, v.forcedCell)) return fail() << "the block is not on a five-point";
        ++reached.losses;
        return ::testing::AssertionSuccess();
    }
    if (theirFives.size() >= 2) return fail() << "missed the loss to " << CellNames(theirFives);
    if (theirFives.size() == 1) {
        if (v.threat != Threat::FIVE || v.forcedCell != theirFives[0]) return fail() << "missed the block at " << CellName(theirFives[0]);
        ++reached.forcedBlocks;
        return ::testing::AssertionSuccess();
    }
    if (v.threat == Threat::FIVE) return fail() << "a five-point that is not there";
    const std::vector<int32_t> myOpenFours = stones.OpenFourPoints(me);
    if (!myOpenFours.empty()) return fail() << "missed the open-four points " << CellNames(myOpenFours);
    const std::vector<int32_t> theirOpenFours = stones.OpenFourPoints(them);
    if ((v.threat == Threat::OPEN_THREE) != !theirOpenFours.empty())
        return fail() << "the opponent's open-four points are " << CellNames(theirOpenFours);
    std::vector<int32_t> list;
    if (v.threat == Threat::OPEN_THREE) {
        ++reached.openThreeLists;
        if (auto listed = Listed(board, v.threat, list); !listed) return listed;
        const std::vector<int32_t> stopping = CellsThatStopOpenFours(stones, me);
        if (list != stopping) return fail() << "listed " << CellNames(list) << ", the stones say " << CellNames(stopping);
    }
    if (v.threat == Threat::FOUR_THREE) {
        // The opponent's four-three is a win in five for it, as if it were to move.
        const int32_t fourThree = WinningFourThree(board, them);
        if (board.Key() != key) return ::testing::AssertionFailure() << "WinningFourThree changed the board";
        if (fourThree == NO_CELL) return fail() << "no four-three for the threat";
        if (!WinsWithin(stones, fourThree, them, 5)) return fail() << "the opponent's four-three at " << CellName(fourThree) << " does not win";
        ++reached.opponentFourThrees;
        if (board.Size() <= 11) {
            ++reached.fourThreeLists;
            if (auto listed = Listed(board, v.threat, list); !listed) return listed;
            if (auto holds = ListHoldsEveryDefence(board, list, fourThree, false); !holds) return holds;
        }
    }
    return ::testing::AssertionSuccess();
}

// Plays a game at random, checking every position on the way (with either side to
// move): each stone goes on the best of a few random candidate cells by the board's
// move-ordering score for either side, so that fours, threes and their combinations come
// often; mostly a five is blocked when it can be, and now and then the side that just
// played plays again, so that one side runs ahead. Stops at a five.
void PlayAndCheck(int32_t size, bool exactFive, uint32_t seed, int32_t scattered, Reached& reached) {
    SCOPED_TRACE(::testing::Message() << "size " << size << (exactFive ? ", exact five" : ", free") << ", seed " << seed);
    std::mt19937 rng(seed);
    PatternBoard board(size, exactFive);
    // A few stones anywhere first.
    for (int32_t i = 0; i < scattered; ++i) {
        const int32_t cell = CellAt(int32_t(rng() % uint32_t(size)), int32_t(rng() % uint32_t(size)));
        if (board.IsEmpty(cell)) board.PlayAs(cell, rng() % 2 ? BLACK : WHITE);
    }
    while (!board.IsFull()) {
        for (int32_t turn = 0; turn < 2; ++turn) {
            const int32_t ply = int32_t(rng() % 12);
            ASSERT_TRUE(ThreatsHold(board, ply, reached)) << "on\n" << plus_test::BoardText(board);
            board.SetSideToMove(Opponent(board.SideToMove()));
        }
        std::vector<int32_t> cells;
        for (int32_t cell = board.FirstCell(); cell < board.EndCell(); ++cell)
            if (board.OnBoard(cell) && board.IsEmpty(cell) && (board.IsCandidate(cell) || board.StoneCount() == 0)) cells.push_back(cell);
        if (cells.empty()) break;
        const Stone side = rng() % 6 == 0 ? Opponent(board.SideToMove()) : board.SideToMove();
        const Stones stones(board);
        const std::vector<int32_t> blocks = stones.FivePoints(Opponent(side));
        int32_t best = cells[rng() % cells.size()];
        if (!blocks.empty() && rng() % 5 != 0) {
            best = blocks[0];
        } else {
            for (int32_t tries = 0; tries < 3; ++tries) {
                const int32_t cell = cells[rng() % cells.size()];
                auto worth = [&](int32_t c) { return board.ScoreOf(c, side) + board.ScoreOf(c, Opponent(side)); };
                if (worth(cell) > worth(best)) best = cell;
            }
        }
        const bool five = stones.MakesFive(best, side);
        board.PlayAs(best, side);
        board.SetSideToMove(Opponent(side));
        if (five) break;
    }
}

TEST(PlusThreats, EveryClaimedWinAndLossHoldsAgainstEveryDefence) {
    Reached reached;
    uint32_t seed = 1;
    for (const bool exactFive : {false, true}) {
        for (int32_t game = 0; game < 3; ++game) PlayAndCheck(15, exactFive, seed++, game == 0 ? 30 : 0, reached);
        for (const int32_t size : {6, 7, 9, 9, 9, 11})
            for (int32_t game = 0; game < 3; ++game) PlayAndCheck(size, exactFive, seed++, game == 0 ? size : 0, reached);
        if (HasFatalFailure()) return;
    }
    // Every kind of claim came up.
    EXPECT_GT(reached.fives, 0);
    EXPECT_GT(reached.losses, 0);
    EXPECT_GT(reached.openFours, 0);
    EXPECT_GT(reached.fourThrees, 0);
    EXPECT_GT(reached.doubleThrees, 0);
    EXPECT_GT(reached.forcedBlocks, 0);
    EXPECT_GT(reached.openThreeLists, 0);
    EXPECT_GT(reached.opponentFourThrees, 0);
    EXPECT_GT(reached.fourThreeLists, 0);
    std::printf("claims: %d fives, %d losses, %d open fours, %d four-threes, %d double threes; %d blocks, %d open-three "
                "lists, %d opponent four-threes (%d lists)\n",
                reached.fives, reached.losses, reached.openFours, reached.fourThrees, reached.doubleThrees,
                reached.forcedBlocks, reached.openThreeLists, reached.opponentFourThrees, reached.fourThreeLists);
}

}  // namespace
