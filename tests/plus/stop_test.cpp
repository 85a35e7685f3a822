// The managers' "move now" signals reach a running search through the reader thread:
// the whole engine (command loop, threaded input, plus brain) on a clock that never
// moves, with a turn budget that would let it think for ever, and the signal sent once
// the search is well under way. Each search ends with exactly one move line.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "pipe_stream.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "plus/plus_brain.h"
#include "protocol/command_loop.h"
#include "protocol/session.h"
#include "protocol/threaded_input.h"

namespace {

plus_test::PipeStream* pipe = nullptr;
std::string signalLine;      // sent at the SIGNAL_AT-th reading of the clock
std::string afterMove;       // sent when the engine prints its move
std::atomic<int64_t> readings{0};
constexpr int64_t SIGNAL_AT = 300;   // the search reads the clock every 256 nodes

uint32_t FrozenTick() {
    if (++readings == SIGNAL_AT) pipe->buffer.Write(signalLine);
    return 1000;
}

// Collects the engine's lines and answers its move line with afterMove.
struct Sink : std::streambuf {
    std::vector<std::string> lines;
    std::string line;
    int overflow(int c) override {
        if (c == '\n') {
            lines.push_back(line);
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') pipe->buffer.Write(afterMove);
            line.clear();
        } else if (c != traits_type::eof()) {
            line.push_back(char(c));
        }
        return traits_type::not_eof(c);
    }
};

struct StopCase {
    const char* signal;
    const char* afterMove;
    int32_t turnAfter;  // the turn budget once the session is over
};

TEST(PlusStop, MoveNowSignalsEndTheSearchWithOneMove) {
    const StopCase cases[] = {
        {"yxstop\n", "ABOUT\nEND\n", 2000000},
        {"INFO timeout_turn 0\n", "ABOUT\nEND\n", 200},  // applied by the loop afterwards
        {"END\n", "", 2000000},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.signal);
        protocol::ResetSession();
        plus_test::PipeStream stream;
        pipe = &stream;
        signalLine = c.signal;
        afterMove = c.afterMove;
        readings = 0;
        Sink sink;
        std::ostream out(&sink);
        platform::console.out = &out;
        platform::SetTickSource(FrozenTick);

        stream.buffer.Write(
            "START 15\nINFO timeout_turn 2000000\nINFO max_memory 16777216\n"
            "BOARD\n7,7,2\n8,8,1\n7,8,2\n9,6,1\n6,9,2\nDONE\n");
        int status = -1;
        {
            protocol::ThreadedInput input(stream.in);
            plus::PlusBrain brain(&input);
            protocol::CommandLoop loop(brain, input);
            status = loop.Run();
            EXPECT_EQ(brain.LastResult().outcome, plus::SearchOutcome::SEARCH);
            EXPECT_LT(brain.LastResult().depth, plus::MAX_DEPTH);
            stream.buffer.Close();
        }
        platform::SetTickSource(nullptr);
        platform::console.out = &std::cout;
        EXPECT_EQ(status, 0);
        EXPECT_GE(readings.load(), SIGNAL_AT);

        int32_t moves = 0;
        for (const std::string& line : sink.lines)
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') ++moves;
        EXPECT_EQ(moves, 1);
        ASSERT_GE(sink.lines.size(), 4u);
        EXPECT_EQ(sink.lines[0], plus::PlusGreeting());
        EXPECT_EQ(sink.lines[1], "OK");
        EXPECT_EQ(sink.lines[2].rfind("MESSAGE Expected time=", 0), 0u);
        EXPECT_EQ(sink.lines[3].rfind("MESSAGE Nodes=", 0), 0u);
        if (std::string(c.afterMove).find("ABOUT") != std::string::npos) {
            EXPECT_EQ(sink.lines.back(), plus::PlusAboutLine());
            EXPECT_EQ(sink.lines.size(), 6u);
        } else {
            EXPECT_EQ(sink.lines.size(), 5u);
        }
        EXPECT_EQ(protocol::sessionSettings.turnBudgetMs, c.turnAfter);
    }
    pipe = nullptr;
}

}  // namespace
