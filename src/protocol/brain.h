#pragma once
// What tells one engine from another behind the same command loop: its greeting and
// about line, how it chooses a move, and where it reads its input. pbrain-korvessa
// and pbrain-korvessa-plus share every command handler and differ only here.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/manager_options.h"
#include "protocol/session.h"

namespace protocol {

// The manager's lines, in arrival order.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Reads the next whole line, without its newline. False at end of input.
    virtual bool ReadLine(std::string& line) = 0;
};

// Reads the console directly: nothing is read while a move is being searched.
class ConsoleInput final : public InputSource {
public:
    bool ReadLine(std::string& line) override;
};

class Brain {
public:
    virtual ~Brain() = default;
    virtual std::string_view Greeting() const = 0;   // the first line the process prints
    virtual std::string_view AboutLine() const = 0;  // the answer to ABOUT
    // The engine's move for the record, as a global move code. Preconditions (checked
    // by the command loop): a board size has been accepted, and a non-empty record
    // lies on that board and leaves it an empty cell.
    virtual int32_t ChooseMove(const GameRecord& record, const SessionSettings& settings,
                               const ManagerOptions& options) = 0;
    // The same, showing this many variations in the analysis lines (yxnbest N); a brain
    // that shows one answers as ChooseMove.
    virtual int32_t ChooseMoveShowing(const GameRecord& record, const SessionSettings& settings,
                                      const ManagerOptions& options, int32_t /*variations*/) {
        return ChooseMove(record, settings, options);
    }
    // A new board size was accepted (START, RECTSTART): what the brain keeps for one
    // board no longer applies.
    virtual void BoardSizeChanged(int32_t /*boardSize*/) {}
    // The manager asked to forget what the brain has learnt (yxhashclear).
    virtual void ClearMemory() {}
    // What yxshowinfo reports to Yixin-Board: the most threads the brain can use, and
    // k for its largest hash table of 2^(k - 10) MB (10 or less: the brain keeps none
    // that a setting sizes).
    virtual int32_t MaxThreadNum() const { return 1; }
    virtual int32_t MaxHashSizeExponent() const { return 0; }
    // Whether the brain plays renju when INFO rule asks for it (ManagerOptions::renju).
    virtual bool PlaysRenju() const { return false; }
    // The answer to yxshowforbid for the record: "FORBID ", four digits for each of
    // black's forbidden points (x, then y, two digits each), then ".". A brain that does
    // not play renju forbids nothing.
    virtual std::string ForbidReply(const GameRecord& /*record*/, const SessionSettings& /*settings*/,
                                    const ManagerOptions& /*options*/) {
        return "FORBID .";
    }
};

// Korvessa: root move selection over the window of the stones (RequestMove).
class KorvessaBrain final : public Brain {
public:
    std::string_view Greeting() const override;
    std::string_view AboutLine() const override;
    int32_t ChooseMove(const GameRecord& record, const SessionSettings& settings,
                       const ManagerOptions& options) override;
};

}  // namespace protocol
