#pragma once
// A whole protocol session in the process, with the console swapped for strings and
// the tick counter replaced, for the tests of the manager commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/tick.h"
#include "protocol/brain.h"
#include "protocol/command_loop.h"
#include "protocol/session.h"
#include "search/clock.h"

namespace testing_support {

// The simulated clock: a millisecond passes every `simulatedReadsPerMs` readings (0
// freezes time, so that only node limits end a search). Every search node reads the
// clock once, so 10 readings a millisecond is about a hundred times slower than play.
inline uint32_t simulatedTick = 0;
inline uint32_t simulatedReads = 0;
inline uint32_t simulatedReadsPerMs = 0;
inline uint32_t SimulatedTick() {
    if (simulatedReadsPerMs != 0 && ++simulatedReads % simulatedReadsPerMs == 0) ++simulatedTick;
    return simulatedTick;
}

class StringInput final : public protocol::InputSource {
public:
    explicit StringInput(const std::string& text) : in_(text) {}
    bool ReadLine(std::string& line) override { return static_cast<bool>(std::getline(in_, line)); }

private:
    std::istringstream in_;
};

struct ManagerSession : testing::Test {
    protocol::KorvessaBrain brain;
    std::ostringstream out;
    protocol::ManagerOptions options;  // those of the last Run

    void SetUp() override {
        protocol::ResetSession();
        search::searchClock = {};
        simulatedTick = 1000;
        simulatedReads = 0;
        simulatedReadsPerMs = 0;
        platform::SetTickSource(SimulatedTick);
    }
    void TearDown() override {
        platform::SetTickSource(nullptr);
        platform::console = {&std::cin, &std::cout};
        protocol::ResetSession();
    }
    // The lines printed, greeting left out. Each Run is a new command loop over the
    // same game record and settings, as in one process.
    std::vector<std::string> Run(const std::string& input) { return RunWith(brain, input); }
    // The same with another brain behind the loop.
    std::vector<std::string> RunWith(protocol::Brain& other, const std::string& input) {
        StringInput source(input);
        protocol::CommandLoop loop(other, source);
        out.str("");
        platform::console = {nullptr, &out};
        EXPECT_EQ(loop.Run(), 0);
        options = loop.Options();
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        if (!lines.empty() && lines.front() == other.Greeting()) lines.erase(lines.begin());
        return lines;
    }
};

inline std::string CellText(int32_t code) {
    return std::to_string(protocol::CodeX(code)) + "," + std::to_string(protocol::CodeY(code));
}

inline std::vector<int32_t> RecordMoves() {
    return {protocol::gameRecord.moves, protocol::gameRecord.moves + protocol::gameRecord.count};
}

}  // namespace testing_support
