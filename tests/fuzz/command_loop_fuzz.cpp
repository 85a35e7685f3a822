// libFuzzer target of the command loop: the input bytes are the manager's lines.
//
// Every input is one whole engine session, as if a fresh process had been started: all
// process-wide state is put back to its start-up value first, the loop reads the bytes
// as protocol lines from memory and writes into a sink that drops everything, and it
// returns on END or at the end of the bytes. The sink reads each line before dropping
// it: a line that is no protocol reply, or a move off the board or on a stone, aborts
// like a crash. Two things are made deterministic and fast:
//   - time: the tick counter advances one millisecond per reading, and no deadline is
//     ever more than MAX_POLLS_AHEAD readings away, whatever budgets the INFO lines set,
//     so every move request ends after a few hundred search nodes at most;
//   - chance: the random generator is reseeded per input and the seconds clock is a
//     constant, so the opening chooser repeats its choices from run to run.
// A finding therefore replays exactly from its input file.
//
// Built with KORVESSA_FUZZ_PLUS defined, the same target drives Korvessa Plus (a fresh
// brain per input, told INFO max_memory 16777216 and INFO max_node 1000 first) instead
// of Korvessa. Its time manager reads a clock of its own, given to the brain, which
// reaches the stop time of any move within PLUS_READINGS_PER_MOVE readings, so that a
// move ends after about a thousand nodes even when the input lifts the node limit.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "board/candidate_table.h"
#include "forbid_line.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "protocol/command_loop.h"
#ifdef KORVESSA_FUZZ_PLUS
#include "plus/plus_brain.h"
#endif
#include "protocol/session.h"
#include "search/clock.h"
#include "search/params.h"
#include "search/root.h"
#include "threat/keys.h"
#include "threat/vcf.h"

namespace {

// Readings of the tick counter a move request may make before its deadline passes.
constexpr int32_t MAX_POLLS_AHEAD = 500;

uint32_t fakeTick = 0;

#ifdef KORVESSA_FUZZ_PLUS
// Readings of Korvessa Plus's clock in which a move reaches its stop time: its search
// reads the clock once every few hundred nodes.
constexpr int64_t PLUS_READINGS_PER_MOVE = 4;

// Korvessa Plus's clock: each reading advances it by a share of the running move's stop
// time (one millisecond at least, and for a move without limits).
class PlusFuzzClock {
public:
    void Watch(const plus::TimeManager* time) { time_ = time; }
    int64_t Read() {
        int64_t step = 1;
        if (time_ != nullptr && !time_->Unlimited())
            step = std::max<int64_t>(1, time_->Plan().stopMs / PLUS_READINGS_PER_MOVE);
        now_ += step;
        return now_;
    }

private:
    const plus::TimeManager* time_ = nullptr;
    int64_t now_ = 0;
};
#endif

// One millisecond per reading, and a deadline further ahead than MAX_POLLS_AHEAD is
// pulled in by moving the counter forward. The counter only ever grows, and a deadline
// already behind it (a budget of zero or less) stays behind it.
uint32_t FuzzTick() {
    ++fakeTick;
    const uint32_t deadline = search::searchClock.deadlineTick;
    if (static_cast<int32_t>(deadline - fakeTick) > MAX_POLLS_AHEAD) fakeTick = deadline - MAX_POLLS_AHEAD;
    return fakeTick;
}

int64_t FixedSeconds() { return 1234567; }

// Reads a move line "x,y" (two decimals, a sign allowed); false for anything else.
bool ReadMoveLine(std::string_view line, int32_t& x, int32_t& y) {
    const char* end = line.data() + line.size();
    const auto [afterX, errorX] = std::from_chars(line.data(), end, x);
    if (errorX != std::errc() || afterX == end || *afterX != ',') return false;
    const auto [afterY, errorY] = std::from_chars(afterX + 1, end, y);
    return errorY == std::errc() && afterY == end;
}

[[noreturn]] void Fail(const char* what, std::string_view line) {
    std::fprintf(stderr, "command_loop_fuzz: the engine printed '%.*s': %s\n", int(line.size()), line.data(),
                 what);
    std::abort();
}

// A move on the board, which must have a size, that is the record's entry `index` and
// on no earlier entry.
void CheckRecordedMove(std::string_view line, int32_t x, int32_t y, int32_t index) {
    const protocol::GameRecord& record = protocol::gameRecord;
    if (index < 0 || record.moves[index] != protocol::MoveCode(x, y)) Fail("not the move just recorded", line);
    const int32_t size = protocol::sessionSettings.boardSize;
    if (size == 0) Fail("a move before any board size", line);
    if (x < 0 || y < 0 || x >= size || y >= size) Fail("a move off the board", line);
    for (int32_t i = 0; i < index; ++i)
        if (record.moves[i] == record.moves[index]) Fail("a move on a stone", line);
}

// A swap2 answer of two or three stones, "x,y x,y[ x,y]": the record's last entries.
bool CheckStonePairs(std::string_view line) {
    int32_t pairs[3][2];
    int32_t count = 0;
    for (size_t start = 0; count < 3;) {
        const size_t space = line.find(' ', start);
        const std::string_view token = line.substr(start, space == std::string_view::npos ? line.npos : space - start);
        if (!ReadMoveLine(token, pairs[count][0], pairs[count][1])) return false;
        ++count;
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    if (count < 2 || line.find(' ') == std::string_view::npos) return false;
    const int32_t first = protocol::gameRecord.count - count;
    if (first < 0) Fail("more stones than the record holds", line);
    for (int32_t i = 0; i < count; ++i) CheckRecordedMove(line, pairs[i][0], pairs[i][1], first + i);
    return true;
}

// An analysis line: an INFO key with a value, which Yixin-Board reads after every key.
bool IsAnalysisLine(std::string_view line) {
    constexpr std::string_view KEYS[] = {"INFO PV ",       "INFO NUMPV ", "INFO DEPTH ",
                                         "INFO BESTLINE ", "INFO EVAL ",  "INFO WINRATE "};
    for (const std::string_view key : KEYS)
        if (line.starts_with(key) && line.size() > key.size()) return true;
    return false;
}

// A FORBID answer: Korvessa forbids nothing; Korvessa Plus names empty cells on the
// board, each once.
void CheckForbidLine(std::string_view line) {
#ifndef KORVESSA_FUZZ_PLUS
    if (line != "FORBID .") Fail("Korvessa forbids no point", line);
#else
    const protocol::GameRecord& record = protocol::gameRecord;
    const int32_t size = protocol::sessionSettings.boardSize;
    bool named[protocol::MAX_MOVES] = {};
    for (int32_t i = 0; i < fuzz_support::ForbidPointCount(line); ++i) {
        int32_t x = 0, y = 0;
        fuzz_support::ForbidPoint(line, i, x, y);
        if (x >= size || y >= size) Fail("a forbidden point off the board", line);
        const int32_t code = protocol::MoveCode(x, y);
        if (named[code]) Fail("a forbidden point named twice", line);
        named[code] = true;
        for (int32_t m = 0; m < record.count; ++m)
            if (record.moves[m] == code) Fail("a forbidden point on a stone", line);
    }
#endif
}

// Every line the engine prints is a message, OK, an error, UNKNOWN, SWAP, FORBID, an
// analysis line, the about line, a move, or the two or three stones of a swap2 answer.
// A move is printed right after it was appended to the record: it must be the record's
// last entry, on the board (once a size is set) and on no earlier entry.
void CheckLine(std::string_view line) {
#ifdef KORVESSA_FUZZ_PLUS
    static const std::string aboutLine = plus::PlusAboutLine();
#else
    static const std::string aboutLine(protocol::ABOUT_LINE);
#endif
    if (line.starts_with("MESSAGE ") || line == "OK" || line == "ERROR" || line.starts_with("ERROR ") ||
        line.starts_with("UNKNOWN ") || line == "SWAP" || IsAnalysisLine(line) || line == aboutLine)
        return;
    if (fuzz_support::IsForbidLine(line)) return CheckForbidLine(line);
    int32_t x = 0, y = 0;
    if (ReadMoveLine(line, x, y)) return CheckRecordedMove(line, x, y, protocol::gameRecord.count - 1);
    if (!CheckStonePairs(line)) Fail("not a protocol line", line);
}

// Forgets every byte once the line it ends has been checked.
struct CheckingSink : std::streambuf {
    std::string line;
    int overflow(int c) override {
        if (c == '\n') {
            CheckLine(line);
            line.clear();
        } else if (c != traits_type::eof()) {
            line.push_back(static_cast<char>(c));
        }
        return traits_type::not_eof(c);
    }
};

// Everything that lives for the process, back to how a new process finds it.
void ResetProcessState() {
    protocol::ResetSession();
    search::searchClock = {};
    search::searchParams = {};
    search::rootReport = {};
    board::boardRules = {};
    board::candidateTable = {};
    board::patternCache = {};
    threat::searchPath.clear();
    threat::threatSequence.clear();
    threat::scoreTable.reset();
    threat::ClearThreatCache();
    threat::vcfExhaustive = false;
    platform::Srand(1);
    fakeTick = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetTickSource(FuzzTick);
    platform::SetSecondsSource(FixedSeconds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetProcessState();
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    CheckingSink sink;
    std::ostream output(&sink);
    platform::console = {&input, &output};
#ifdef KORVESSA_FUZZ_PLUS
    {
        PlusFuzzClock clock;
        plus::PlusBrain brain([&clock] { return clock.Read(); }, nullptr);
        clock.Watch(&brain.Searcher().Time());
        protocol::ConsoleInput console;
        protocol::CommandLoop loop(brain, console);
        loop.HandleCommand("INFO max_memory 16777216");
        // A node limit keeps each request as short as Korvessa's; an input that sends
        // its own is held by the clock.
        loop.HandleCommand("INFO max_node 1000");
        loop.Run();
    }
#else
    protocol::RunCommandLoop();
#endif
    platform::console = {nullptr, nullptr};
    return 0;
}
