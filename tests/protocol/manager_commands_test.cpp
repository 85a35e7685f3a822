// The commands of today's managers beyond the core protocol: UNKNOWN, Yixin-Board's
// position and query commands, rule notes, node and depth limits, analysis lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "manager_session.h"
#include "protocol/move_request.h"
#include "protocol/refusals.h"
#include "search/analysis_lines.h"
#include "search/params.h"

namespace {

using protocol::gameRecord;
using protocol::MoveCode;
using testing_support::CellText;
using testing_support::ManagerSession;
using testing_support::RecordMoves;
using Lines = std::vector<std::string>;

TEST_F(ManagerSession, UnknownWordsAreAnsweredAndQuietCommandsAreConsumed) {
    const struct {
        const char* input;
        Lines reply;
    } cases[] = {
        {"FOO 1\n", {"UNKNOWN FOO"}},
        {"Play 7,7\n", {"UNKNOWN Play"}},
        {"\n  \t\r\n", {}},
        {"yxsearchdefend\nyxbalanceone 2\n", {"UNKNOWN yxsearchdefend", "UNKNOWN yxbalanceone"}},
        // Coordinate lines inside a list are never taken for commands or moves.
        {"yxquerydatabaseallt\n7,7\n8,8\ndone\nyxquerydatabaseone\ndone\n", {}},
        {"yxsoosorvstep2\n7,7\n8,8\ndone\n", {"UNKNOWN yxsoosorvstep2"}},
        {"yxhashclear\nyxstop\nyxblockreset\ninfo usedatabase 1\ninfo nbestsym 0\n", {}},
        {"yxshowforbid\n", {"FORBID ."}},
        {"yxshowinfo\n", {"MESSAGE INFO MAX_THREAD_NUM 1", "MESSAGE INFO MAX_HASH_SIZE 0"}},
    };
    Run("START 15\nINFO max_node 2000\nBOARD\n7,7,2\n8,8,1\n7,8,2\nDONE\n");
    const std::vector<int32_t> before = RecordMoves();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Run(c.input), c.reply);
        EXPECT_EQ(RecordMoves(), before);
    }
}

// The desync of Multi-PV followed by plain turns: yxboard must set the whole position.
// The opponent (colour 1 after yxboard, to move) then makes a four closed at 4,7 with
// turn 8,7: only 9,7 stops it.
TEST_F(ManagerSession, YxboardSetsThePositionThatTurnContinues) {
    EXPECT_EQ(Run("START 15\nstart 15\nyxboard\n5,7,1\n4,7,2\n6,7,1\n0,0,2\n7,7,1\n14,0,2\ndone\n"), (Lines{"OK", "OK"}));
    EXPECT_EQ(gameRecord.count, 6);
    const Lines reply = Run("INFO max_node 20000\nturn 8,7\n");
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.back(), "9,7");
    EXPECT_EQ(gameRecord.count, 8);
}

// yxnbest answers for the yxboard position like BOARD, and records the engine's move;
// colour 1 is the side to move, here the engine's side.
TEST_F(ManagerSession, YxnbestAnswersTheYxboardPosition) {
    const Lines reply = Run("START 15\nINFO max_node 3000\nyxboard\n7,7,1\n6,6,2\n8,8,1\n5,7,2\ndone\nyxnbest 3\n");
    ASSERT_GE(reply.size(), 2u);
    const std::vector<int32_t> moves = RecordMoves();
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0], MoveCode(7, 7));
    EXPECT_EQ(reply.back(), CellText(moves[4]));
    for (int i = 0; i < 4; ++i) EXPECT_NE(moves[4], moves[i]);
    // The same position sent with BOARD gets the same answer.
    const Lines board = Run("INFO max_node 3000\nBOARD\n7,7,1\n6,6,2\n8,8,1\n5,7,2\nDONE\n");
    EXPECT_EQ(board.back(), reply.back());
}

TEST(Refusals, UnsupportedRuleMessageNamesTheValue) {
    const struct {
        int32_t rule;
        const char* text;
    } cases[] = {
        {2, "MESSAGE rule 2 is not supported here (continuous game, or renju in Yixin-Board): playing five or more in a row"},
        {4, "MESSAGE rule 4 is not supported here (renju): playing five or more in a row"},
        {9, "MESSAGE rule 9 is not supported here (caro): playing exactly five in a row"},
        {6, "MESSAGE rule 6 is not supported here (continuous game, or renju in Yixin-Board; renju): playing five "
            "or more in a row"},
        {17, "MESSAGE rule 17 is not supported here (unknown bits): playing exactly five in a row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_TRUE(protocol::HasUnsupportedRuleBits(c.rule));
        EXPECT_EQ(protocol::UnsupportedRuleMessage(c.rule), c.text);
    }
    EXPECT_FALSE(protocol::HasUnsupportedRuleBits(0));
    EXPECT_FALSE(protocol::HasUnsupportedRuleBits(1));
    EXPECT_TRUE(protocol::HasUnsupportedRuleBits(-1));
}

// The note comes once, with the next move request, before the search's own lines.
TEST_F(ManagerSession, UnsupportedRuleIsNotedAtTheNextMoveRequest) {
    const std::string note = protocol::UnsupportedRuleMessage(4);
    EXPECT_EQ(Run("START 15\nINFO rule 4\nBEGIN\n"), (Lines{"OK", note, "10,10"}));
    const Lines once = Run("INFO max_node 2000\nINFO rule 4\nTURN 0,0\nTURN 0,1\n");
    EXPECT_EQ(std::count(once.begin(), once.end(), note), 1);
    EXPECT_EQ(once.front(), note);
    // A supported rule after it withdraws the note.
    const Lines withdrawn = Run("INFO max_node 2000\nINFO rule 8\nINFO rule 1\nTURN 0,2\n");
    EXPECT_EQ(std::count(withdrawn.begin(), withdrawn.end(), protocol::UnsupportedRuleMessage(8)), 0);
}

TEST(RequestLimits, DepthAndNodeLimits) {
    const struct {
        int32_t maxDepth, lastIteration;
    } depths[] = {{-5, -1}, {0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {13, 6}, {14, 6}, {100, 6}, {400, 6}};
    for (const auto& d : depths) EXPECT_EQ(protocol::LastIterationForDepth(d.maxDepth), d.lastIteration) << d.maxDepth;
    const struct {
        int64_t maxNodes, pollLimit;
    } nodes[] = {{-1, 0}, {0, 0}, {1, 1}, {1000000000, 1000000000}, {2147483647, 2147483647}, {2147483648LL, 0}};
    for (const auto& n : nodes) EXPECT_EQ(protocol::PollLimitForNodes(n.maxNodes), n.pollLimit) << n.maxNodes;
}

// With time frozen only the node limit ends the search: the polls stop at the limit,
// and the limits managers send by default change nothing.
TEST_F(ManagerSession, MaxNodeAndMaxDepthShapeTheSearch) {
    const std::string position = "START 15\nBOARD\n7,7,2\n8,8,1\n7,8,2\n9,6,1\nDONE\n";
    Run("INFO max_node 700\n" + position);
    EXPECT_LE(search::searchClock.nodeCount, 700);
    EXPECT_GT(search::searchClock.nodeCount, 0);
    EXPECT_EQ(search::searchClock.pollLimit, 700);

    // max_depth 3: iterations 0 and 1 only; a node limit makes both requests alike.
    const Lines shallow = Run("INFO max_node 200000\nINFO max_depth 3\n" + position);
    EXPECT_EQ(search::searchParams.lastIteration, 1);
    EXPECT_LE(search::searchParams.iteration, 2);

    const Lines limited = Run("INFO max_node 20000\n" + position);
    const Lines defaults = Run("INFO max_node 20000\nINFO max_depth 225\n" + position);
    EXPECT_EQ(limited, defaults);
    EXPECT_EQ(search::searchParams.lastIteration, 6);

    // Node limits that set no limit: -1, 0 and a value beyond 32 bits (which also
    // lifts an earlier limit).
    for (const char* value : {"-1", "0", "4294967296"}) {
        Run(std::string("INFO max_node 500\nINFO max_node ") + value + "\nINFO max_depth 1\n" + position);
        EXPECT_EQ(options.maxNodes <= 0, true) << value;
        EXPECT_EQ(search::searchClock.pollLimit, 0) << value;
    }
}

TEST(AnalysisLines, BlockFormat) {
    const search::BoardCell line[] = {{7, 8}, {9, 10}, {11, 12}};
    const Lines want = {"MESSAGE REALTIME BEST 7,8", "INFO PV 0", "INFO NUMPV 1", "INFO DEPTH 5",
                        "INFO BESTLINE 7,8 9,10", "INFO EVAL -42", "INFO WINRATE 0.474", "INFO PV DONE"};
    EXPECT_EQ(search::AnalysisLines({0, 1, 5, -42, {line, 2}, 400}), want);
    // A later variation of the same depth does not move the best-move marker.
    const Lines second = search::AnalysisLines({1, 2, 5, -42, {line, 1}, 400});
    EXPECT_EQ(second.front(), "INFO PV 1");
    EXPECT_EQ(second[3], "INFO BESTLINE 7,8");
    // A proven result names its distance, whatever the evaluation, and the win rate is
    // certain.
    const struct {
        int32_t mate;
        const char* eval;
        const char* winRate;
    } proven[] = {{3, "INFO EVAL +M3", "INFO WINRATE 1.000"}, {-2, "INFO EVAL -M2", "INFO WINRATE 0.000"},
                  {41, "INFO EVAL +M41", "INFO WINRATE 1.000"}};
    for (const auto& p : proven) {
        const Lines block = search::AnalysisLines({0, 1, 3, -5000, line, 400, p.mate});
        ASSERT_EQ(block.size(), 8u);
        EXPECT_EQ(block[4], "INFO BESTLINE 7,8 9,10 11,12");
        EXPECT_EQ(block[5], p.eval);
        EXPECT_EQ(block[6], p.winRate);
    }
}

// show_detail 1 or more adds the analysis blocks, in board coordinates, one per
// finished iteration; the last names the move played. Without it nothing changes.
TEST_F(ManagerSession, ShowDetailPrintsAnalysisAsTheSearchDeepens) {
    const std::string request = "INFO max_node 20000\nBOARD\n7,7,2\n8,8,1\n7,8,2\n9,6,1\nDONE\n";
    Run("START 15\n");
    const Lines plain = Run(request);
    const Lines detailed = Run("info show_detail 3\n" + request);
    ASSERT_FALSE(detailed.empty());
    Lines stripped;
    std::string lastBest;
    int32_t depth = -1;
    for (const std::string& line : detailed) {
        if (line.starts_with("MESSAGE REALTIME BEST ")) lastBest = line.substr(22);
        if (line.starts_with("INFO DEPTH ")) {
            EXPECT_GT(std::stoi(line.substr(11)), depth);
            depth = std::stoi(line.substr(11));
        }
        if (line.starts_with("INFO ")) {  // every key has a value
            const size_t space = line.find(' ', 5);
            EXPECT_TRUE(space != std::string::npos && space + 1 < line.size()) << line;
        }
        if (!line.starts_with("INFO ") && !line.starts_with("MESSAGE REALTIME ")) stripped.push_back(line);
    }
    EXPECT_GE(depth, 3);
    EXPECT_EQ(lastBest, detailed.back());
    EXPECT_EQ(stripped, plain);
}

}  // namespace
