#pragma once
// An input source that keeps reading while the engine thinks: a reader thread takes
// the manager's lines as they arrive and queues them, and the command loop pops them
// one at a time. A search asks StopRequested at its clock checks, which is how the
// managers' "move now" signals reach it while the loop itself waits for the move.
#include <condition_variable>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <thread>

#include "protocol/brain.h"

namespace protocol {

// What a search polls to learn that it must answer now.
class StopSource {
public:
    virtual ~StopSource() = default;
    virtual bool StopRequested() = 0;
};

class ThreadedInput final : public InputSource, public StopSource {
public:
    // Starts reading at once. The stream must outlive this object.
    explicit ThreadedInput(std::istream& in);
    ~ThreadedInput() override;  // waits for the reader, which stops at END or end of input
    ThreadedInput(const ThreadedInput&) = delete;
    ThreadedInput& operator=(const ThreadedInput&) = delete;

    // The next line in arrival order; false once the input has ended and all is read.
    bool ReadLine(std::string& line) override;

    // Looks at the command lines queued since the loop last read:
    //   - a `yxstop` line is taken out of the queue (it was meant for this search);
    //   - `INFO timeout_turn 0` stays queued, so that the loop still applies it;
    //   - an END line or the end of input stays as it is: the search stops and the loop
    //     then finds it.
    // True when any of them is there. The lines of a BOARD list (or of any command
    // that reads a list) are not commands: an END there is an unreadable stone line.
    bool StopRequested() override;

    // Lines queued and not yet read, and whether the reader has stopped.
    size_t Pending();
    bool Ended();

private:
    void ReadAll();

    std::istream& in_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    struct QueuedLine {
        std::string text;
        bool command;  // false inside a list, up to and including the line that ends it
    };
    std::deque<QueuedLine> lines_;
    bool ended_ = false;
    std::thread reader_;
};

// The command word of a line, folded to lower case ("" when there is none).
std::string LowerCommandWord(std::string_view line);
// Whether a line is `INFO timeout_turn 0`, read as the command loop reads INFO.
bool IsMoveNowInfo(std::string_view line);

}  // namespace protocol
