#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "protocol/command_loop.h"
#include "protocol/session.h"

namespace {

using protocol::gameRecord;
using protocol::MoveCode;
using protocol::sessionSettings;

// Runs one whole session in the process, with the console swapped for strings.
struct Session : testing::Test {
    std::istringstream in;
    std::ostringstream out;
    void SetUp() override { protocol::ResetSession(); }
    void TearDown() override {
        platform::console = {&std::cin, &std::cout};
        protocol::ResetSession();
    }
    // The lines the engine printed after its greeting.
    std::vector<std::string> Run(const std::string& input) {
        in.clear();
        in.str(input);
        out.str("");
        platform::console = {&in, &out};
        EXPECT_EQ(protocol::RunCommandLoop(), 0);
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), protocol::GREETING);
            lines.erase(lines.begin());
        }
        return lines;
    }
    std::vector<int32_t> Moves() const { return {gameRecord.moves, gameRecord.moves + gameRecord.count}; }
};

TEST_F(Session, InfoKeysSetTheBudgetsAndTheRule) {
    const struct {
        const char* line;
        int32_t turn, match, exactFive;
    } cases[] = {
        {"INFO timeout_turn 500", 500, 30000000, 0},
        {"INFO timeout_turn 0", 200, 30000000, 0},
        {"INFO timeout_match 0", 300000, 99999999, 0},
        {"INFO timeout_match 7000", 300000, 7000, 0},
        {"INFO time_left 0", 300000, 0, 0},
        {"INFO time_left -2147483648", 300000, -2147483647 - 1, 0},
        {"info rule 1", 300000, 30000000, 1},
        {"INFO rule 3\r", 300000, 30000000, 1},
        {"INFO rule -1", 300000, 30000000, 1},
        {"INFO rule 2", 300000, 30000000, 0},
        {"INFO Timeout_turn 500", 300000, 30000000, 0},  // keys are case-sensitive
        {"INFO timeout_turn 2147483648", 300000, 30000000, 0},
        {"INFO timeout_turn x", 300000, 30000000, 0},
        {"INFO timeout_turn", 300000, 30000000, 0},
        {"INFO max_memory 83886080", 300000, 30000000, 0},
        {"INFO folder /tmp/x", 300000, 30000000, 0},
        {"INFO vct 0", 300000, 30000000, 0},  // read and ignored by both brains
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        protocol::ResetSession();
        EXPECT_TRUE(Run(std::string(c.line) + "\n").empty());
        EXPECT_EQ(sessionSettings.turnBudgetMs, c.turn);
        EXPECT_EQ(sessionSettings.matchBudgetMs, c.match);
        EXPECT_EQ(sessionSettings.exactFive, c.exactFive);
    }
}

// START and RECTSTART keep the rule that INFO rule set before them; sizes are
// refused with the range the engine plays.
TEST_F(Session, StartAndRectstart) {
    EXPECT_EQ(Run("START 15\nINFO rule 1\nTURN 7,7\n").front(), "OK");
    ASSERT_EQ(gameRecord.count, 2);

    // A refused START still empties the record; the board size and the rule stay.
    EXPECT_EQ(Run("START 21\n"),
              std::vector<std::string>{"ERROR size 21 is not supported: square boards of 5 to 20 cells only"});
    EXPECT_EQ(gameRecord.count, 0);
    EXPECT_EQ(sessionSettings.exactFive, 1);
    EXPECT_EQ(sessionSettings.boardSize, 15);

    // A refused RECTSTART changes nothing.
    Run("TURN 7,7\n");
    const std::vector<std::string> refused = {
        "ERROR board 15x20 is not supported: square boards of 5 to 20 cells only",
        "ERROR size 4 is not supported: square boards of 5 to 20 cells only",
        "ERROR unreadable board size: square boards of 5 to 20 cells only"};
    EXPECT_EQ(Run("RECTSTART 15,20\nRECTSTART 4,4\nRECTSTART 15 ,15\n"), refused);
    EXPECT_EQ(gameRecord.count, 2);
    EXPECT_EQ(Run("RECTSTART 20,20\n"), std::vector<std::string>{"OK"});
    EXPECT_EQ(sessionSettings.boardSize, 20);
    EXPECT_EQ(gameRecord.count, 0);
    EXPECT_EQ(sessionSettings.exactFive, 1);

    // Yixin-Board's lower-case start, sent before every position, keeps the rule too.
    EXPECT_EQ(Run("start 5\nSTART 2147483653\n"),
              (std::vector<std::string>{"OK", "ERROR unreadable board size: square boards of 5 to 20 cells only"}));
    EXPECT_EQ(sessionSettings.boardSize, 5);
    EXPECT_EQ(sessionSettings.exactFive, 1);
    Run("INFO rule 0\nstart 15\n");
    EXPECT_EQ(sessionSettings.exactFive, 0);
}

// Every refused command leaves the record exactly as it was and plays no move.
TEST_F(Session, RefusalsChangeNothing) {
    Run("START 15\nINFO timeout_turn 300\nBOARD\n7,7,2\n8,8,1\n7,8,2\nDONE\n");
    const std::vector<int32_t> before = Moves();
    ASSERT_EQ(before.size(), 4u);
    const struct {
        const char* input;
        const char* reply;
    } cases[] = {
        {"TURN 15,0\n", "ERROR move 15,0 is outside the board"},
        {"TURN 3,-1\n", "ERROR move 3,-1 is outside the board"},
        {"TURN 7 ,8\n", "ERROR unreadable move"},
        {"TURN 7\n", "ERROR unreadable move"},
        {"TURN 4294967296,0\n", "ERROR unreadable move"},
        {"BOARD\n1,1,1\n20,1,2\nDONE\n", "ERROR stone 20,1 is outside the board"},
        {"BOARD\n1,1,1\n1,1\nDONE\n", "ERROR unreadable stone line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Run(c.input), std::vector<std::string>{c.reply});
        EXPECT_EQ(Moves(), before);
    }
}

TEST_F(Session, NoBoardSize) {
    // No move request is answered with a move before a size is accepted, not even on
    // an empty record, and a refused START sets none.
    EXPECT_EQ(Run("BEGIN\nTURN 3,3\nBOARD\n1,1,2\nDONE\nBOARD\nDONE\nyxnbest 3\nSTART 25\nBEGIN\n"),
              (std::vector<std::string>{"ERROR board size is not set", "ERROR board size is not set",
                                        "ERROR board size is not set", "ERROR board size is not set",
                                        "ERROR board size is not set",
                                        "ERROR size 25 is not supported: square boards of 5 to 20 cells only",
                                        "ERROR board size is not set"}));
    EXPECT_EQ(Moves(), std::vector<int32_t>{});
    // Once a size is set, a refused START keeps it.
    EXPECT_EQ(Run("START 15\nSTART 25\nBEGIN\n"),
              (std::vector<std::string>{"OK", "ERROR size 25 is not supported: square boards of 5 to 20 cells only",
                                        "10,10"}));
    EXPECT_EQ(Moves(), std::vector<int32_t>{MoveCode(10, 10)});
}

TEST_F(Session, TakebackAndRestart) {
    EXPECT_EQ(Run("TAKEBACK\n"), std::vector<std::string>{"ERROR nothing to take back"});
    EXPECT_EQ(gameRecord.count, 0);
    Run("START 15\nBEGIN\n");
    EXPECT_EQ(Run("TAKEBACK 10,10\nTAKEBACK\n"), (std::vector<std::string>{"OK", "ERROR nothing to take back"}));
    EXPECT_EQ(gameRecord.count, 0);
    Run("INFO timeout_turn 1000\nINFO rule 1\nBEGIN\n");
    EXPECT_EQ(Run("RESTART\n"), std::vector<std::string>{"OK"});
    EXPECT_EQ(gameRecord.count, 0);
    EXPECT_EQ(sessionSettings.boardSize, 15);
    EXPECT_EQ(sessionSettings.turnBudgetMs, 1000);
    EXPECT_EQ(sessionSettings.exactFive, 1);
}

// The record takes at most 400 entries: a TURN needs room for itself and the reply.
TEST_F(Session, RecordCapacity) {
    Run("START 20\n");
    for (int i = 0; i < 398; ++i) gameRecord.moves[i] = MoveCode(i % 20, i / 20);
    gameRecord.count = 398;
    EXPECT_EQ(Run("INFO time_left 0\nTURN 18,19\n").back(), "19,19");
    EXPECT_EQ(gameRecord.count, 400);
    EXPECT_EQ(Run("TAKEBACK\nTURN 0,0\n"), (std::vector<std::string>{"OK", "ERROR game record is full"}));
    EXPECT_EQ(gameRecord.count, 399);
    // A list of 400 stones fits; 401 does not, and leaves the record alone.
    std::string list = "BOARD\n";
    for (int i = 0; i < 400; ++i) list += std::to_string(i % 20) + "," + std::to_string(i / 20) + ",1\n";
    EXPECT_EQ(Run(list + "0,0,1\nDONE\n"), std::vector<std::string>{"ERROR more than 400 stones"});
    EXPECT_EQ(gameRecord.count, 399);
    EXPECT_EQ(Run(list + "DONE\n"), (std::vector<std::string>{"ERROR", "ERROR board is full"}));
    EXPECT_EQ(gameRecord.count, 400);
}

// The manager plays on occupied cells of a 5 x 5 board every other turn: each such
// move is recorded, the engine still answers only on free cells, and once no cell
// is free it gets an error line instead of a move.
TEST_F(Session, OccupiedCellsNeverGetTheEnginesStone) {
    Run("START 5\nINFO time_left 0\n");
    std::set<int32_t> taken;
    for (int turn = 0;; ++turn) {
        ASSERT_LT(turn, 60);
        int32_t code = MoveCode(4, 4);
        if (turn % 2 == 1) code = *taken.begin();
        else
            while (taken.count(code)) code = code % 20 == 0 ? code - 16 : code - 1;
        taken.insert(code);
        const std::string cell = std::to_string(code % 20) + "," + std::to_string(code / 20);
        const std::vector<std::string> lines = Run("TURN " + cell + "\n");
        if (taken.size() == 25) {
            EXPECT_EQ(lines, std::vector<std::string>{"ERROR board is full"});
            break;
        }
        ASSERT_FALSE(lines.empty());
        const int32_t reply = gameRecord.moves[gameRecord.count - 1];
        ASSERT_EQ(lines.back(), std::to_string(reply % 20) + "," + std::to_string(reply / 20));
        ASSERT_TRUE(taken.insert(reply).second) << "played on a taken cell: " << lines.back();
        if (taken.size() == 25) break;
    }
    const int32_t countBefore = gameRecord.count;
    EXPECT_EQ(Run("TURN 0,0\n"), std::vector<std::string>{"ERROR board is full"});
    EXPECT_EQ(gameRecord.count, countBefore + 1);  // the manager's move is recorded all the same
    EXPECT_EQ(Run("BEGIN\n"), std::vector<std::string>{"ERROR board is full"});
}

TEST_F(Session, EndOfInputInsideABoardListEndsQuietly) {
    EXPECT_TRUE(Run("START 15\nBOARD\n7,7,1\n").size() == 1);
    EXPECT_EQ(gameRecord.count, 0);
    // Nothing after END is read.
    EXPECT_EQ(Run("END\nSTART 9\n"), std::vector<std::string>{});
    EXPECT_EQ(sessionSettings.boardSize, 15);
}

}  // namespace
