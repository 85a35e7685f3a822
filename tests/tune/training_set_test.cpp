// The training set file: what is written reads back into the same values, and a damaged
// file is refused at its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tune/game_record.h"
#include "tune/position_set.h"
#include "tune/training_set.h"

namespace tune {
namespace {

// Rewinding moves the stream from the end of what was written back to its start; C also requires
// such a repositioning between writing and reading one stream. The loop ends when fread returns 0.
std::string FileText(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

TEST(TrainingSetFile, WhatIsWrittenReadsBackTheSame) {
    RecordReading reading;
    ReadRecords("15 free 7,7 8,8 8,7 0,14 9,7 2,14 10,7 6,7 11,7 # game 1 run=R first=engine2 winner=engine2 "
                "opening=2 reason=five moves=9\n"
                "15 renju 7,7 8,8 9,7 0,14 8,7 8,9 0,0 8,10 0,2 8,11 0,4 8,12 # game 2 run=R first=engine1 "
                "winner=engine2 opening=2 reason=five moves=12\n"
                "15 free 7,7 8,8 9,7 0,14 8,7 8,9 0,0 8,10 0,2 8,11 0,4 8,12 # game 3 run=R first=engine1 "
                "winner=engine2 opening=2 reason=five moves=12\n",
                "records.txt", reading);
    ASSERT_EQ(reading.error, "");
    SetCounts counts;
    const TrainingSet set = BuildTrainingSet(reading.games, SplitSettings{0.4, 3}, counts);
    // Both parts must hold positions, or the round trip below would pass without covering one of
    // the two kinds of line.
    ASSERT_FALSE(set.train.empty());
    ASSERT_FALSE(set.heldOut.empty());

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteTrainingSet(file, set, {"made by: a test", "games: 3"}));
    // The text has to be taken before fclose, because a tmpfile is deleted once it is closed.
    const std::string text = FileText(file);
    std::fclose(file);
    // rfind with position 0 can match only at the start, so this is a prefix check. The notes are
    // passed bare and come out behind "# ".
    EXPECT_EQ(text.rfind("korvessa-tune set 1\n# made by: a test\n# games: 3\n", 0), 0u) << text;
    TrainingSet back;
    ASSERT_EQ(ReadTrainingSet(text, back), "");
    EXPECT_EQ(back, set);

    // Cells are coded x + 20*y on a board of 15 too: 7 + 20*7 = 147 prints as 7,7 and 0 + 20*14 =
    // 280 as 0,14. The move counts 1 + 2 add up to the 3 games.
    TrainingPosition p;
    p.size = 15;
    p.rule = tools::Rule::EXACT;
    p.black = {7 + 20 * 7, 8 + 20 * 7};
    p.white = {8 + 20 * 8};
    p.games = 3;
    p.halves = 4;
    p.moves = {{9 + 20 * 7, 1}, {0 + 20 * 14, 2}};
    EXPECT_EQ(FormatTrainingPosition(p, true), "held-out 15 exact 3 4 b 7,7 8,7 w 8,8 m 9,7:1 0,14:2");
}

TEST(TrainingSetFile, ADamagedFileIsRefusedAtItsLine) {
    const std::string good = "train 15 free 3 4 b 7,7 8,7 w 8,8 m 9,7:1 0,14:2";
    TrainingSet set;
    EXPECT_EQ(ReadTrainingSet("", set), "line 1: not a training set (the file is empty)");
    EXPECT_EQ(ReadTrainingSet(good + "\n", set).rfind("line 1: not a training set", 0), 0u);
    // Variations on the good line: 7 halves exceed 2 * 3 games, x = 15 is past the last column 14,
    // and counts of 1 + 1 miss the 3 games.
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"test 15 free 3 4 b 7,7 8,7 w 8,8 m 9,7:1 0,14:2", "part must be"},
        {"train 15 free 3 7 b 7,7 8,7 w 8,8 m 9,7:1 0,14:2", "halves must be 0..6"},
        {"train 15 free 0 0 b 7,7 8,7 w 8,8 m 9,7:1", "games must be a positive count"},
        {"train 15 free 3 4 b 8,7 7,7 w 8,8 m 9,7:1 0,14:2", "stones out of order"},
        {"train 15 free 3 4 b 7,7 15,7 w 8,8 m 9,7:1 0,14:2", "stone '15,7' is not x,y on the board"},
        {"train 15 free 3 4 b 7,7 8,7 w 8,7 m 9,7:1 0,14:2", "a cell holds both colours"},
        {"train 15 free 3 4 b 7,7 8,7 9,7 w 8,8 m 10,7:3", "black must have as many stones as white or one more"},
        {"train 15 free 3 4 b 7,7 8,7 w 8,8 m 8,8:1 0,14:2", "move '8,8:1' is on a stone"},
        {"train 15 free 3 4 b 7,7 8,7 w 8,8 m 0,14:2 9,7:1", "moves out of order"},
        {"train 15 free 3 4 b 7,7 8,7 w 8,8 m 9,7:1 0,14:1", "the moves' counts add up to 2, not the games"},
        {"train 15 free 3 4 b 7,7 8,7 w 8,8", "no 'm' before the moves"},
    };
    for (const auto& c : cases) {
        const std::string error = ReadTrainingSet("korvessa-tune set 1\n" + good + "\n" + c.line + "\n", set);
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }
}

}  // namespace
}  // namespace tune
