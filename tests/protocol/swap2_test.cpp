// Swap2 through the command loop: SWAP2BOARD as qpiskvork sends it and Yixin-Board's
// yxswap2step1..3, on the simulated clock.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "manager_session.h"
#include "protocol/swap2.h"

namespace {

using protocol::MoveCode;
using testing_support::ManagerSession;
using testing_support::simulatedReadsPerMs;
using testing_support::simulatedTick;
using Lines = std::vector<std::string>;

std::string Swap2Board(const std::vector<std::pair<int, int>>& stones) {
    std::string text = "SWAP2BOARD\n";
    for (const auto& [x, y] : stones) text += std::to_string(x) + "," + std::to_string(y) + "\n";
    return text + "DONE\n";
}

// The stones of a one-line answer, "x,y" pairs separated by single spaces.
std::vector<std::pair<int, int>> ParseStones(const std::string& line) {
    std::vector<std::pair<int, int>> stones;
    std::istringstream in(line);
    for (std::string token; std::getline(in, token, ' ');) {
        const size_t comma = token.find(',');
        EXPECT_NE(comma, std::string::npos) << line;
        if (comma == std::string::npos) break;
        stones.emplace_back(std::stoi(token.substr(0, comma)), std::stoi(token.substr(comma + 1)));
    }
    return stones;
}

// Black's open three on the middle row, white's two stones in the corners.
const std::vector<std::pair<int, int>> BLACK_AHEAD = {{7, 7}, {0, 0}, {8, 7}, {14, 14}, {9, 7}};

TEST_F(ManagerSession, BlackAheadIsAnsweredWithSwap) {
    EXPECT_EQ(Run("START 15\n" + Swap2Board(BLACK_AHEAD)), (Lines{"OK", "SWAP"}));
    // Yixin-Board: keep black.
    std::string yxboard = "yxboard\n";
    for (size_t i = 0; i < BLACK_AHEAD.size(); ++i)  // colour 1: white, to move
        yxboard += std::to_string(BLACK_AHEAD[i].first) + "," + std::to_string(BLACK_AHEAD[i].second) +
                   (i % 2 ? ",1\n" : ",2\n");
    EXPECT_EQ(Run("start 15\n" + yxboard + "done\nyxswap2step3\n"), (Lines{"OK", "MESSAGE SWAP2 SWAP2 YES"}));
}

// The engine's own first three stones, fed back at step 2, are not swapped, and a
// position always gets the same answer.
TEST_F(ManagerSession, OwnOpeningIsKeptAndAnswersRepeat) {
    const Lines first = Run("START 15\nINFO timeout_turn 5000\n" + Swap2Board({}));
    ASSERT_EQ(first.size(), 2u);
    const auto opening = ParseStones(first[1]);
    ASSERT_EQ(opening.size(), 3u);
    for (const auto& [x, y] : opening) {
        EXPECT_GE(x, 5);
        EXPECT_LE(x, 9);
        EXPECT_GE(y, 5);
        EXPECT_LE(y, 9);
    }
    EXPECT_EQ(Run("INFO timeout_turn 5000\n" + Swap2Board({})), Lines{first[1]});

    const Lines second = Run("INFO timeout_turn 5000\n" + Swap2Board(opening));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], "SWAP");
    EXPECT_EQ(Run("INFO timeout_turn 5000\n" + Swap2Board(opening)), second);
}

// Every answer is legal and in its format, and comes within the turn on a clock far
// slower than real play, where the deadline cuts the judging short.
TEST_F(ManagerSession, AnswersAreLegalAndInTime) {
    simulatedReadsPerMs = 10;
    const std::vector<std::pair<int, int>> openings[] = {
        {}, {{7, 7}, {8, 7}, {6, 6}}, {{7, 7}, {8, 8}, {6, 8}, {8, 6}, {9, 9}}, BLACK_AHEAD};
    Run("START 15\n");
    for (const int turn : {300, 3000}) {
        for (const auto& opening : openings) {
            SCOPED_TRACE(testing::Message() << turn << " ms, " << opening.size() << " stones");
            const uint32_t start = simulatedTick;
            const Lines reply = Run("INFO timeout_turn " + std::to_string(turn) + "\n" + Swap2Board(opening));
            EXPECT_LE(simulatedTick - start, uint32_t(turn));
            ASSERT_EQ(reply.size(), 1u);
            if (reply[0] == "SWAP") {
                EXPECT_NE(opening.size(), 0u);
                continue;
            }
            const auto stones = ParseStones(reply[0]);
            if (opening.empty()) EXPECT_EQ(stones.size(), 3u);
            else if (opening.size() == 3) EXPECT_TRUE(stones.size() == 1 || stones.size() == 2);
            else EXPECT_EQ(stones.size(), 1u);
            std::set<std::pair<int, int>> taken(opening.begin(), opening.end());
            for (const auto& stone : stones) {
                EXPECT_TRUE(stone.first >= 0 && stone.first < 15 && stone.second >= 0 && stone.second < 15);
                EXPECT_TRUE(taken.insert(stone).second) << "on a stone: " << reply[0];
            }
            // The record holds the opening and the stones placed, for the game that follows.
            EXPECT_EQ(protocol::gameRecord.count, int32_t(opening.size() + stones.size()));
        }
    }
}

// Yixin-Board reads only MESSAGE SWAP2 lines, never a coordinate line.
TEST_F(ManagerSession, YixinSteps) {
    const Lines step1 = Run("START 15\nINFO timeout_turn 5000\nyxswap2step1\n");
    ASSERT_EQ(step1.size(), 4u);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(step1[i].starts_with("MESSAGE SWAP2 MOVE" + std::to_string(i) + " "));
    EXPECT_EQ(protocol::gameRecord.count, 3);
    // The same decision as SWAP2BOARD's, with the numbers separated by a space.
    const Lines qpiskvork = Run("INFO timeout_turn 5000\n" + Swap2Board({}));
    const auto stones = ParseStones(qpiskvork[0]);
    ASSERT_EQ(stones.size(), 3u);
    EXPECT_EQ(step1[1], "MESSAGE SWAP2 MOVE1 " + std::to_string(stones[0].first) + " " +
                            std::to_string(stones[0].second));

    // Step 2 on a yxboard of three stones: SWAP1 YES / NO, or stones 4 and 5.
    const Lines step2 = Run("INFO timeout_turn 5000\nyxboard\n7,7,2\n8,7,1\n6,6,2\ndone\nyxswap2step2\n");
    ASSERT_FALSE(step2.empty());
    if (step2.size() == 1) {
        EXPECT_TRUE(step2[0] == "MESSAGE SWAP2 SWAP1 YES" || step2[0] == "MESSAGE SWAP2 SWAP1 NO") << step2[0];
    } else {
        ASSERT_EQ(step2.size(), 2u);
        EXPECT_TRUE(step2[0].starts_with("MESSAGE SWAP2 MOVE4 "));
        EXPECT_TRUE(step2[1].starts_with("MESSAGE SWAP2 MOVE5 "));
        EXPECT_EQ(protocol::gameRecord.count, 5);
    }

    // A step without its stones is refused.
    EXPECT_EQ(Run("start 15\nyxswap2step3\n"), (Lines{"OK", "ERROR swap2 step 3 needs 5 stones, not 0"}));
}

TEST_F(ManagerSession, Swap2Refusals) {
    EXPECT_EQ(Run(Swap2Board({})), Lines{"ERROR board size is not set"});
    const struct {
        std::string input;
        const char* reply;
    } cases[] = {
        {Swap2Board({{7, 7}, {8, 8}}), "ERROR swap2 takes 0, 3 or 5 stones"},
        {Swap2Board({{7, 7}, {8, 8}, {7, 7}}), "ERROR stone 7,7 is listed twice"},
        {Swap2Board({{7, 7}, {15, 8}, {9, 9}}), "ERROR stone 15,8 is outside the board"},
        {"SWAP2BOARD\n7,7\n8\nDONE\n", "ERROR unreadable stone line 2"},
    };
    Run("START 15\nINFO max_node 1000\nBOARD\n7,7,2\n8,8,1\n7,8,2\nDONE\n");
    const std::vector<int32_t> before = testing_support::RecordMoves();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Run(c.input), Lines{c.reply});
        EXPECT_EQ(testing_support::RecordMoves(), before);
    }
}

}  // namespace
