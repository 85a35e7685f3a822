/*
 * Serves a 32-bit millisecond count through a replaceable function pointer that starts out at the
 * steady clock.
 */
#include "platform/tick.h"

#include <chrono>

namespace platform {
namespace {

uint32_t MonotonicTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Unsigned, so later minus earlier stays right across one wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));  // wraps every 49.7 days
}

TickSource tickSource = MonotonicTick;

}  // namespace

uint32_t GetTickCount() { return tickSource(); }

void SetTickSource(TickSource source) { tickSource = source ? source : MonotonicTick; }

}  // namespace platform
