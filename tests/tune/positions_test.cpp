// From match records to the training set: which games and positions are read, the results
// from the side to move's view, repeats kept once, and the split by game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tune/game_record.h"
#include "tune/position_set.h"

namespace tune {
namespace {

// Free, 15x15, two opening stones. Black (engine2, first) makes an open four 7..10 on row 7
// with its fifth stone and five with its sixth: the position facing the four (7 stones) and
// the one holding the five-point (8) are left out.
const std::string GAME_BLACK_WINS =
    "15 free 7,7 8,8 8,7 0,14 9,7 2,14 10,7 6,7 11,7 # game 1 run=R first=engine2 winner=engine2 opening=2 "
    "reason=five moves=9";
// The same opening; black's 9,7 and 8,7 come in the other order, so the position after five
// stones is the one above. White (engine2, second) fives down column 8.
const std::string GAME_WHITE_WINS =
    "15 free 7,7 8,8 9,7 0,14 8,7 8,9 0,0 8,10 0,2 8,11 0,4 8,12 # game 2 run=R first=engine1 winner=engine2 "
    "opening=2 reason=five moves=12";
// A full 5x5 board, drawn, after a 20-stone opening. With 20 stones white has a five-point.
const std::string GAME_DRAWN =
    "5 free 2,0 3,0 2,2 1,0 4,1 3,2 4,2 0,1 1,4 2,3 4,4 0,0 1,3 3,3 3,4 0,4 4,0 0,2 2,1 4,3 0,3 3,1 2,4 1,2 1,1 "
    "# game 3 run=R first=engine1 winner=none opening=20 reason=full-board moves=25";

std::vector<GameRecord> Read(const std::string& text) {
    RecordReading reading;
    ReadRecords(text, "records.txt", reading);
    EXPECT_EQ(reading.error, "");
    return reading.games;
}

std::string WithTail(const std::string& game, const std::string& from, const std::string& to) {
    std::string line = game;
    line.replace(line.find(from), from.size(), to);
    return line;
}

TrainingSet Build(const std::vector<GameRecord>& games, SetCounts* counts = nullptr, double share = 0,
                  uint64_t seed = 1) {
    SetCounts ignored;
    return BuildTrainingSet(games, SplitSettings{share, seed}, counts != nullptr ? *counts : ignored);
}

int32_t Stones(const TrainingPosition& p) {
    return static_cast<int32_t>(p.black.size() + p.white.size());
}

std::vector<int32_t> StoneCounts(const std::vector<TrainingPosition>& positions) {
    std::vector<int32_t> counts;
    for (const TrainingPosition& p : positions) counts.push_back(Stones(p));
    std::sort(counts.begin(), counts.end());
    return counts;
}

const TrainingPosition& WithStones(const std::vector<TrainingPosition>& positions, int32_t size, int32_t stones) {
    const auto found = std::find_if(positions.begin(), positions.end(),
                                    [&](const TrainingPosition& p) { return p.size == size && Stones(p) == stones; });
    EXPECT_NE(found, positions.end()) << size << "x" << size << " with " << stones << " stones";
    return *found;
}

int32_t Code(int32_t x, int32_t y) {
    return x + 20 * y;
}

TEST(Records, OnlyGamesEndedByAFiveOrAFullBoardWithTheirOpeningCount) {
    std::string text = GAME_BLACK_WINS + "\n\n" + GAME_DRAWN + "\r\n";
    for (const char* reason : {"time", "crash", "illegal-move", "garbage", "foul", "move-limit", "time-and-crash"})
        text += WithTail(GAME_BLACK_WINS, "reason=five", std::string("reason=") + reason) + "\n";
    text += WithTail(GAME_BLACK_WINS, "opening=2 ", "") + "\n";  // written before openings were counted
    RecordReading reading;
    ReadRecords(text, "records.txt", reading);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.games.size(), 2u);
    EXPECT_EQ(reading.games[0].source, "records.txt: line 1");
    EXPECT_EQ(reading.games[0].opening, 2);
    EXPECT_EQ(reading.games[0].moves.size(), 9u);
    EXPECT_EQ(reading.games[0].moves[2], Code(8, 7));
    EXPECT_EQ(reading.games[0].firstMoverHalves, WIN_HALVES);
    EXPECT_EQ(reading.games[1].size, 5);
    EXPECT_EQ(reading.games[1].moves.size(), 25u);  // a full board reads
    EXPECT_EQ(reading.games[1].firstMoverHalves, DRAW_HALVES);
    const std::map<std::string, int32_t, std::less<>> skipped = {
        {"time", 1}, {"crash", 1}, {"illegal-move", 1}, {"garbage", 1}, {"foul", 1},
        {"move-limit", 1}, {"time-and-crash", 1}, {std::string(SKIPPED_NO_OPENING), 1}};
    EXPECT_EQ(reading.skipped, skipped);
    EXPECT_EQ(Read(GAME_WHITE_WINS)[0].firstMoverHalves, LOSS_HALVES);
}

TEST(Records, AMalformedLineStopsTheReadingAtItsLine) {
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"15 free 7,7 8,8", "not a game line of --out"},
        {WithTail(GAME_BLACK_WINS, "0,14", "15,14"), "move '15,14' is not x,y on the board"},
        {WithTail(GAME_BLACK_WINS, "0,14", "7,7"), "move '7,7' repeats an occupied cell"},
        {WithTail(GAME_BLACK_WINS, "15 free", "15 gomoku"), "rule must be"},
        {WithTail(GAME_BLACK_WINS, "opening=2", "opening=10"), "opening=10 is more than the game's stones"},
        {WithTail(GAME_BLACK_WINS, "winner=engine2", "winner=none"), "a five without a winner"},
        {WithTail(GAME_BLACK_WINS, "winner=engine2", "winner=engine1"), "the five's winner did not play the last stone"},
        {WithTail(GAME_DRAWN, " 1,1 #", " #"), "a full board with empty cells"},
        {WithTail(GAME_DRAWN, "winner=none", "winner=engine1"), "a full board with a winner"},
    };
    for (const auto& c : cases) {
        RecordReading reading;
        ReadRecords(GAME_WHITE_WINS + "\n" + c.line + "\n" + GAME_BLACK_WINS + "\n", "f.txt", reading);
        EXPECT_EQ(reading.error.rfind("f.txt: line 2: ", 0), 0u) << reading.error;
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
        EXPECT_EQ(reading.games.size(), 1u) << c.line;
    }
}

TEST(Positions, AfterTheOpeningWithoutFivePointsOrFoursWithTheMoverResult) {
    SetCounts counts;
    const TrainingSet set = Build(Read(GAME_BLACK_WINS + "\n" + GAME_DRAWN + "\n"), &counts);
    EXPECT_TRUE(set.heldOut.empty());
    EXPECT_EQ(StoneCounts(set.train), (std::vector<int32_t>{2, 3, 4, 5, 6, 21, 22, 23, 24}));
    EXPECT_EQ(counts.positions, 7 + 5);
    EXPECT_EQ(counts.withFivePoint, 1);  // black's, before its five
    EXPECT_EQ(counts.facingFour, 2);     // white facing black's open four; black facing white's five-point on 5x5
    // Black won: 1 for black to move, 0 for white; the draw is 1/2 for either side.
    const int32_t moves[] = {Code(8, 7), Code(0, 14), Code(9, 7), Code(2, 14), Code(10, 7)};
    for (int32_t stones = 2; stones <= 6; ++stones) {
        const TrainingPosition& p = WithStones(set.train, 15, stones);
        EXPECT_EQ(p.BlackToMove(), stones % 2 == 0);
        EXPECT_EQ(p.games, 1);
        EXPECT_EQ(p.halves, stones % 2 == 0 ? WIN_HALVES : LOSS_HALVES) << stones;
        EXPECT_EQ(p.moves, (std::vector<PlayedMove>{{moves[stones - 2], 1}})) << stones;
    }
    for (int32_t stones = 21; stones <= 24; ++stones) {
        EXPECT_EQ(WithStones(set.train, 5, stones).halves, DRAW_HALVES);
        EXPECT_DOUBLE_EQ(WithStones(set.train, 5, stones).MeanResult(), 0.5);
    }
    const TrainingPosition& first = WithStones(set.train, 15, 2);
    EXPECT_EQ(first.black, (std::vector<int32_t>{Code(7, 7)}));
    EXPECT_EQ(first.white, (std::vector<int32_t>{Code(8, 8)}));
    EXPECT_EQ(WithStones(set.train, 15, 6).black, (std::vector<int32_t>{Code(7, 7), Code(8, 7), Code(9, 7)}));
}

TEST(Positions, FivePointsFollowTheRecordsRule) {
    // Black 7..10 and 12 on row 7, blocked at 6: 11,7 makes six, a five only under free.
    const std::string blackSix =
        "15 RULE 7,7 6,7 8,7 0,14 9,7 2,14 12,7 4,14 10,7 11,7 5,0 1,14 6,0 3,14 # game 1 run=R first=engine1 "
        "winner=engine2 opening=9 reason=five moves=14";
    // The same for white: its six is a five under free and, for white, under renju.
    const std::string whiteSix =
        "15 RULE 6,7 7,7 0,14 8,7 2,14 9,7 4,14 12,7 5,0 10,7 11,7 5,2 1,14 7,2 3,14 # game 1 run=R first=engine1 "
        "winner=engine1 opening=10 reason=five moves=15";
    const struct {
        const std::string& game;
        const char* rule;
        std::vector<int32_t> kept;
    } cases[] = {
        {blackSix, "free", {10, 11}},  {blackSix, "exact", {9, 10, 11}},  {blackSix, "renju", {9, 10, 11}},
        {whiteSix, "free", {11, 12}},  {whiteSix, "exact", {10, 11, 12}}, {whiteSix, "renju", {11, 12}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoneCounts(Build(Read(WithTail(c.game, "RULE", c.rule))).train), c.kept) << c.rule;
}

TEST(Positions, ARepeatedPositionIsKeptOnceWithItsMeanResultAndEveryMovePlayed) {
    const TrainingSet set = Build(Read(GAME_BLACK_WINS + "\n" + GAME_WHITE_WINS + "\n" + GAME_BLACK_WINS + "\n"));
    // 5 positions of the first game, 8 of the second, two of which the first has.
    ASSERT_EQ(set.train.size(), 11u);
    // After the opening: two black wins with 8,7 and a white win after 9,7.
    const TrainingPosition& opening = WithStones(set.train, 15, 2);
    EXPECT_EQ(opening.games, 3);
    EXPECT_EQ(opening.halves, 2 * WIN_HALVES + LOSS_HALVES);
    EXPECT_DOUBLE_EQ(opening.MeanResult(), 2.0 / 3.0);
    EXPECT_EQ(opening.moves, (std::vector<PlayedMove>{{Code(8, 7), 2}, {Code(9, 7), 1}}));
    // Reached in two move orders, white to move: two losses and a win for white.
    std::vector<const TrainingPosition*> fives;
    for (const TrainingPosition& p : set.train)
        if (Stones(p) == 5) fives.push_back(&p);
    ASSERT_EQ(fives.size(), 1u);
    EXPECT_EQ(fives[0]->games, 3);
    EXPECT_EQ(fives[0]->halves, WIN_HALVES);
    EXPECT_EQ(fives[0]->moves, (std::vector<PlayedMove>{{Code(8, 9), 1}, {Code(2, 14), 2}}));
    // No two positions of the part hold the same stones.
    std::set<std::pair<std::vector<int32_t>, std::vector<int32_t>>> distinct;
    for (const TrainingPosition& p : set.train) distinct.insert({p.black, p.white});
    EXPECT_EQ(distinct.size(), set.train.size());
}

std::vector<GameRecord> SyntheticGames(int32_t count) {
    std::vector<GameRecord> games(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        games[i].size = 20;
        games[i].moves = {i % 400, 399 - i / 400};
    }
    return games;
}

TEST(Split, ByGameDeterministicFromTheSeed) {
    const std::vector<GameRecord> games = SyntheticGames(4000);
    auto split = [&](double share, uint64_t seed) {
        std::vector<bool> heldOut;
        for (const GameRecord& game : games) heldOut.push_back(IsHeldOut(game, SplitSettings{share, seed}));
        return heldOut;
    };
    const std::vector<bool> first = split(0.1, 7);
    EXPECT_EQ(split(0.1, 7), first);
    EXPECT_NE(split(0.1, 8), first);
    const auto held = std::count(first.begin(), first.end(), true);
    EXPECT_GT(held, 300);
    EXPECT_LT(held, 500);
    EXPECT_EQ(split(0, 7), std::vector<bool>(games.size(), false));
    EXPECT_EQ(split(1, 7), std::vector<bool>(games.size(), true));
}

TEST(Split, NoHeldOutPositionIsInTheTrainingPart) {
    const std::vector<GameRecord> games = Read(GAME_BLACK_WINS + "\n" + GAME_WHITE_WINS + "\n" + GAME_DRAWN + "\n");
    // Seeds that put exactly one of the two games that share positions in the held-out part.
    for (const bool blackWinsHeldOut : {true, false}) {
        uint64_t seed = 1;
        while (seed < 1000 && (IsHeldOut(games[0], {0.5, seed}) != blackWinsHeldOut ||
                               IsHeldOut(games[1], {0.5, seed}) == blackWinsHeldOut))
            ++seed;
        ASSERT_LT(seed, 1000u);
        SetCounts counts;
        const TrainingSet set = Build(games, &counts, 0.5, seed);
        EXPECT_EQ(counts.trainGames + counts.heldOutGames, 3);
        EXPECT_EQ(counts.seenInTraining, 2);  // after the opening and after five stones
        for (const TrainingPosition& held : set.heldOut)
            for (const TrainingPosition& train : set.train)
                EXPECT_FALSE(held.size == train.size && held.black == train.black && held.white == train.white);
        const int32_t ownPositions = blackWinsHeldOut ? 5 : 8;
        const int32_t drawn = IsHeldOut(games[2], {0.5, seed}) ? 4 : 0;
        EXPECT_EQ(static_cast<int32_t>(set.heldOut.size()), ownPositions - 2 + drawn);
        EXPECT_EQ(static_cast<int32_t>(set.train.size()), (blackWinsHeldOut ? 8 : 5) + 4 - drawn);
    }
}

}  // namespace
}  // namespace tune
