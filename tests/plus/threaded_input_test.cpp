// The reader thread's queue and what a search learns from it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pipe_stream.h"
#include "protocol/threaded_input.h"

namespace {

TEST(ThreadedInput, LinesArriveInOrderAndEndWithTheInput) {
    plus_test::PipeStream pipe;
    protocol::ThreadedInput input(pipe.in);
    pipe.buffer.Write("START 15\r\nINFO timeout_turn 1000\n");
    std::string line;
    ASSERT_TRUE(input.ReadLine(line));
    EXPECT_EQ(line, "START 15\r");  // the command loop strips what it must
    ASSERT_TRUE(input.ReadLine(line));
    EXPECT_EQ(line, "INFO timeout_turn 1000");
    EXPECT_FALSE(input.StopRequested());
    pipe.buffer.Write("BEGIN");
    pipe.buffer.Close();
    ASSERT_TRUE(input.ReadLine(line));
    EXPECT_EQ(line, "BEGIN");
    EXPECT_FALSE(input.ReadLine(line));
    EXPECT_TRUE(input.Ended());
    EXPECT_TRUE(input.StopRequested());  // the input has ended: answer now
}

struct StopCase {
    const char* line;  // arrives while a search runs
    bool stops;
    bool staysQueued;  // the command loop still reads it afterwards
    bool ends;         // the reader reads nothing after it
};

// Waits until the reader has queued `count` lines or stopped (a moment at most).
void WaitForQueue(protocol::ThreadedInput& input, size_t count) {
    for (int i = 0; i < 10000 && input.Pending() < count && !input.Ended(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

TEST(ThreadedInput, StopSignalsWhileSearching) {
    const StopCase cases[] = {
        {"yxstop", true, false, false},
        {"YXSTOP", true, false, false},
        {"  yxstop\r", true, false, false},
        {"INFO timeout_turn 0", true, true, false},
        {"info timeout_turn 0\r", true, true, false},
        {"END", true, true, true},
        {"end\r", true, true, true},
        {"INFO timeout_turn 1000", false, true, false},
        {"INFO time_left 0", false, true, false},
        {"yxstopnow", false, true, false},
        {"ABOUT", false, true, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.line);
        plus_test::PipeStream pipe;
        protocol::ThreadedInput input(pipe.in);
        pipe.buffer.Write(std::string(c.line) + "\nMARK\n");
        WaitForQueue(input, 2);
        EXPECT_EQ(input.StopRequested(), c.stops);
        std::string line;
        if (c.staysQueued) {
            ASSERT_TRUE(input.ReadLine(line));
            EXPECT_EQ(line, c.line);
        }
        if (!c.ends) {
            ASSERT_TRUE(input.ReadLine(line));
            EXPECT_EQ(line, "MARK");
        }
        EXPECT_EQ(input.Pending(), 0u);
        pipe.buffer.Close();
    }
}

// The lines of a list are stone lines whatever they say: an END, a yxstop or a move-now
// INFO inside a BOARD list neither stops a search nor ends the reading, and the list's
// end makes the next line a command again.
TEST(ThreadedInput, ListLinesAreNeverCommands) {
    const char* lists[] = {"BOARD", "yxboard", "SWAP2BOARD", "yxquerydatabaseallt", "yxsoosorvstep2"};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        plus_test::PipeStream pipe;
        protocol::ThreadedInput input(pipe.in);
        const std::vector<std::string> sent = {list, "7,7,1", "END", "yxstop", "INFO timeout_turn 0", "done", "ABOUT"};
        for (const std::string& line : sent) pipe.buffer.Write(line + "\n");
        WaitForQueue(input, sent.size());
        EXPECT_FALSE(input.StopRequested());
        EXPECT_FALSE(input.Ended());
        pipe.buffer.Write("END\nABOUT\n");
        WaitForQueue(input, sent.size() + 1);
        EXPECT_TRUE(input.Ended());  // the END after the list is a command
        EXPECT_TRUE(input.StopRequested());
        std::string line;
        for (const std::string& expected : sent) {
            ASSERT_TRUE(input.ReadLine(line));
            EXPECT_EQ(line, expected);
        }
        ASSERT_TRUE(input.ReadLine(line));
        EXPECT_EQ(line, "END");
        EXPECT_FALSE(input.ReadLine(line));  // nothing after END is read
        pipe.buffer.Close();
    }
}

}  // namespace
