// Korvessa Plus's search under renju: black never plays a forbidden point, even where the
// free rule's best move is one, and white wins with a four whose only block is forbidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/renju_cases.h"
#include "plus/search/search.h"
#include "plus_renju/game_positions.h"

namespace {

using namespace plus::board;

constexpr int32_t N = 15;

std::unique_ptr<plus::Search> NewSearch() {
    return std::make_unique<plus::Search>([] { return int64_t(0); }, nullptr);
}

plus::SearchLimits NodeLimit(int64_t nodes) {
    plus::SearchLimits limits;
    limits.maxNodes = nodes;
    return limits;
}

std::string Name(int32_t cell) { return std::to_string(CellX(cell)) + "," + std::to_string(CellY(cell)); }

// The boards of the shared renju cases whose move is forbidden, and of the game positions.
std::vector<std::unique_ptr<PatternBoard>> Positions(Rule rule) {
    std::vector<std::unique_ptr<PatternBoard>> out;
    for (const renju_cases::Case& c : renju_cases::CASES) {
        if (c.verdict == renju_cases::Verdict::ALLOWED) continue;
        auto b = std::make_unique<PatternBoard>(N, rule);
        for (int32_t y = 0; y < N; ++y)
            for (int32_t x = 0; x < N; ++x) {
                if (c.rows[size_t(y)][x] == 'X') b->PlayAs(CellAt(x, y), BLACK);
                if (c.rows[size_t(y)][x] == 'O') b->PlayAs(CellAt(x, y), WHITE);
            }
        b->SetSideToMove(BLACK);
        out.push_back(std::move(b));
    }
    for (const char* text : renju_positions::GAME_POSITIONS) {
        auto b = std::make_unique<PatternBoard>(N, rule);
        renju_positions::ForEachMove(text, [&](int32_t x, int32_t y) { b->Play(CellAt(x, y)); });
        out.push_back(std::move(b));
    }
    return out;
}

TEST(RenjuSearch, BlackNeverPlaysAForbiddenPointWhereTheFreeRulePlaysOne) {
    auto freeBoards = Positions(Rule::FREE);
    auto renjuBoards = Positions(Rule::RENJU);
    int32_t tempting = 0;
    for (size_t i = 0; i < freeBoards.size(); ++i) {
        PatternBoard& renju = *renjuBoards[i];
        const int32_t freeMove = CodeToCell(NewSearch()->Think(*freeBoards[i], NodeLimit(4000)).move);
        const bool freeMoveForbidden = renju.IsForbidden(freeMove);
        if (freeMoveForbidden) ++tempting;
        const uint64_t key = renju.Key();
        const plus::SearchResult r = NewSearch()->Think(renju, NodeLimit(4000));
        const int32_t move = CodeToCell(r.move);
        ASSERT_TRUE(renju.OnBoard(move) && renju.IsEmpty(move)) << "position " << i;
        EXPECT_FALSE(renju.IsForbidden(move)) << "position " << i << ": " << Name(move)
                                              << (freeMoveForbidden ? " (the free rule plays " + Name(freeMove) + ")" : "");
        EXPECT_EQ(renju.Key(), key);
    }
    // The set is worth running only if the free rule falls into forbidden points often.
    EXPECT_GE(tempting, 10);
    std::printf("%zu positions, in %d of them the free rule's move is forbidden\n", freeBoards.size(), tempting);
}

// Black's row holds the two fours of one line through 6,7 (X.X*X.X); white's column 6
// becomes a four whose one five-point is 6,7.
std::unique_ptr<PatternBoard> ForbiddenBlockBoard(bool whiteFourPlayed) {
    auto b = std::make_unique<PatternBoard>(N, Rule::RENJU);
    for (const int32_t x : {3, 5, 7, 9}) b->PlayAs(CellAt(x, 7), BLACK);
    b->PlayAs(CellAt(6, 2), BLACK);
    for (const int32_t y : {3, 4, 5}) b->PlayAs(CellAt(6, y), WHITE);
    b->PlayAs(CellAt(12, 12), WHITE);
    if (whiteFourPlayed) b->PlayAs(CellAt(6, 6), WHITE);
    b->SetSideToMove(whiteFourPlayed ? BLACK : WHITE);
    return b;
}

TEST(RenjuSearch, AFourWhoseOnlyBlockIsForbiddenWins) {
    auto before = ForbiddenBlockBoard(false);
    ASSERT_TRUE(before->IsForbidden(CellAt(6, 7)));
    const plus::SearchResult win = NewSearch()->Think(*before, NodeLimit(1000));
    EXPECT_EQ(win.outcome, plus::SearchOutcome::WIN);
    EXPECT_EQ(win.score, plus::WinIn(0, 3));
    EXPECT_EQ(Name(CodeToCell(win.move)), "6,6");

    // Black cannot block: it loses, and its move is still a legal one.
    auto after = ForbiddenBlockBoard(true);
    const plus::SearchResult loss = NewSearch()->Think(*after, NodeLimit(1000));
    EXPECT_EQ(loss.outcome, plus::SearchOutcome::NO_DEFENCE);
    EXPECT_EQ(loss.score, plus::LossIn(0, 2));
    const int32_t move = CodeToCell(loss.move);
    EXPECT_TRUE(after->IsEmpty(move));
    EXPECT_FALSE(after->IsForbidden(move)) << Name(move);

    // Under the free rule the same block holds.
    PatternBoard freeBoard(N, Rule::FREE);
    for (const int32_t x : {3, 5, 7, 9}) freeBoard.PlayAs(CellAt(x, 7), BLACK);
    freeBoard.PlayAs(CellAt(6, 2), BLACK);
    for (const int32_t y : {3, 4, 5, 6}) freeBoard.PlayAs(CellAt(6, y), WHITE);
    freeBoard.PlayAs(CellAt(12, 12), WHITE);
    freeBoard.SetSideToMove(BLACK);
    EXPECT_NE(NewSearch()->Think(freeBoard, NodeLimit(1000)).outcome, plus::SearchOutcome::NO_DEFENCE);
}

// 7,7 makes an exact five across (3,7..7,7, white at 2,7) and six down (7,5..7,10), and
// it is black's only five-point. The rule lets the five win, but a manager's judge may call
// it an overline: black does not play it, and it is no forbidden point either.
TEST(RenjuSearch, BlackAvoidsAFiveWithAnOverlineBesideIt) {
    PatternBoard b(N, Rule::RENJU);
    const char* moves = "3,7 2,7 4,7 14,14 5,7 0,14 6,7 14,0 7,8 2,0 7,9 0,2 7,10 12,14 7,5 14,12 7,6 2,14";
    renju_positions::ForEachMove(moves, [&](int32_t x, int32_t y) { b.Play(CellAt(x, y)); });
    const int32_t five = CellAt(7, 7);
    ASSERT_EQ(b.ClassOf(five, BLACK), C_FIVE);
    EXPECT_FALSE(b.IsForbidden(five));
    EXPECT_FALSE(b.IsLegal(five, BLACK));
    const plus::SearchResult r = NewSearch()->Think(b, NodeLimit(2000));
    EXPECT_NE(Name(CodeToCell(r.move)), "7,7");
    EXPECT_TRUE(b.IsLegal(CodeToCell(r.move), BLACK));
    // With a plain five elsewhere, that one wins.
    for (const int32_t y2 : {2, 3, 4, 5}) {
        b.Play(CellAt(12, y2));
        b.Play(CellAt(0, 2 * y2 + 1));
    }
    const plus::SearchResult win = NewSearch()->Think(b, NodeLimit(2000));
    EXPECT_EQ(win.outcome, plus::SearchOutcome::WIN);
    EXPECT_EQ(win.score, plus::WinIn(0, 1));
    const std::string winMove = Name(CodeToCell(win.move));
    EXPECT_TRUE(winMove == "12,1" || winMove == "12,6") << winMove;
}

}  // namespace
