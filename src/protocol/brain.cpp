/*
 * Binds the command loop's brain and input interfaces to the console and to RequestMove,
 * translating the manager's options into search limits on each move request.
 */
#include "protocol/brain.h"

#include "platform/console.h"
#include "protocol/command_loop.h"
#include "protocol/move_request.h"

namespace protocol {

bool ConsoleInput::ReadLine(std::string& line) { return platform::ReadLine(line); }

std::string_view KorvessaBrain::Greeting() const { return GREETING; }
std::string_view KorvessaBrain::AboutLine() const { return ABOUT_LINE; }

// RequestMove reads the process-wide record and settings, which are the ones passed.
int32_t KorvessaBrain::ChooseMove(const GameRecord&, const SessionSettings&, const ManagerOptions& options) {
    RequestLimits limits;
    limits.pollLimit = PollLimitForNodes(options.maxNodes);
    limits.lastIteration = LastIterationForDepth(options.maxDepth);
    // Analysis is on from show_detail 1 upward; zero and negative values leave it off.
    limits.analysis = options.showDetail >= 1;
    return RequestMove(limits);
}

}  // namespace protocol
