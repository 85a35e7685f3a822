// The game records: Piskvork's .psq text, the --out result tail and the pair tally
// that --merge and the progress lines count with.
#include <gtest/gtest.h>

#include "match/psq_record.h"
#include "match/referee.h"
#include "match/result_tally.h"

namespace match {
namespace {

int32_t At(int32_t x, int32_t y) {
    return x + CODE_STRIDE * y;
}

TEST(Psq, ShortGameAsPiskvorkWritesIt) {
    // Two opening stones, then three answers.
    const std::vector<int32_t> moves = {At(7, 7), At(8, 7), At(6, 6), At(0, 14), At(14, 0)};
    const std::vector<int32_t> ms = {0, 0, 812, 95, 1003};
    EXPECT_EQ(FormatPsq(15, moves, ms, "pbrain-korvessa", "pbrain-pela"),
              "Piskvorky 15x15, 0:0, 0\n"
              "8,8,0\n"
              "9,8,0\n"
              "7,7,812\n"
              "1,15,95\n"
              "15,1,1003\n"
              "pbrain-korvessa\n"
              "pbrain-pela\n"
              "0\n");
    EXPECT_EQ(FormatPsq(20, {}, {}, "a", "b"), "Piskvorky 20x20, 0:0, 0\na\nb\n0\n");
}

TEST(Psq, EngineNamesFromCommandLines) {
    EXPECT_EQ(EngineShortName("build/pbrain-korvessa"), "pbrain-korvessa");
    EXPECT_EQ(EngineShortName("'/opt/my engines/pbrain-x' --flag"), "pbrain-x");
    EXPECT_EQ(EngineShortName("  wine \"C:/b/pbrain-y.exe\""), "wine");
    EXPECT_EQ(EngineShortName("pela"), "pela");
    EXPECT_EQ(EngineShortName(""), "engine");
}

TEST(ResultLine, RoundTrip) {
    const std::string line = "15 free 7,7 8,8 " + FormatResultTail("R1", 12, 1, -1, 2, "full board", 225);
    EXPECT_EQ(line,
              "15 free 7,7 8,8 # game 12 run=R1 first=engine2 winner=none opening=2 reason=full-board moves=225");
    GameResultLine r;
    ASSERT_TRUE(ParseResultLine(line, r));
    EXPECT_EQ(r.run, "R1");
    EXPECT_EQ(r.number, 12);
    EXPECT_EQ(r.firstEngine, 1);
    EXPECT_EQ(r.winner, -1);
    EXPECT_EQ(r.opening, 2);
    EXPECT_EQ(r.reason, "full-board");
    // Lines from before runs had names and before the opening was recorded.
    ASSERT_TRUE(ParseResultLine("9 free # game 1 first=engine1 winner=engine2 reason=illegal-move moves=0", r));
    EXPECT_EQ(r.run, "");
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(r.opening, -1);
    EXPECT_EQ(r.reason, "illegal-move");
    ASSERT_TRUE(ParseResultLine("15 free 7,7 # game 1 run=R first=engine1 winner=engine1 reason=five moves=1", r));
    EXPECT_EQ(r.opening, -1);
    for (const char* bad : {"15 free 7,7", "# game x first=engine1 winner=none", "# game 3 first=engine3 winner=none",
                            "# game 3 first=engine1 winner=nobody", "# game 0 first=engine1 winner=none",
                            "# game 3 first=engine1 winner=none opening=-1", "# game 3 first=engine1 winner=none opening=2x",
                            "# game 3 first=engine1 winner=none opening= reason=five"})
        EXPECT_FALSE(ParseResultLine(bad, r)) << bad;
}

TEST(ResultTally, PairsCountOnceBothGamesAreIn) {
    ResultTally t;
    // Games finish out of order; game numbers 2k-1 and 2k form a pair within a run.
    AddResult(t, "a", 3, 0);   // pair 2 waits
    AddResult(t, "a", 1, 1);   // pair 1 waits
    EXPECT_EQ(PairCount(t.counts), 0);
    AddResult(t, "a", 2, 0);   // pair 1: loss + win = 2 halves
    AddResult(t, "b", 4, -1);  // another run's game 4 is not run a's
    AddResult(t, "a", 4, -1);  // pair 2: win + draw = 3 halves
    EXPECT_EQ(t.counts.pairs, (std::array<int32_t, 5>{0, 0, 1, 1, 0}));
    EXPECT_EQ(t.counts.wins, 2);
    EXPECT_EQ(t.counts.draws, 2);
    EXPECT_EQ(t.counts.losses, 1);
    EXPECT_EQ(t.waiting.size(), 1u);
    EXPECT_EQ(ChooseModel(t, true), TRINOMIAL);
    AddResult(t, "b", 3, 1);
    EXPECT_EQ(ChooseModel(t, true), PENTANOMIAL);
    EXPECT_EQ(ChooseModel(t, false), TRINOMIAL);
    EXPECT_EQ(t.counts.pairs, (std::array<int32_t, 5>{0, 1, 1, 1, 0}));
}

}  // namespace
}  // namespace match
