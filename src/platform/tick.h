#pragma once
// Millisecond tick counter: the engine's only notion of time.
#include <cstdint>

namespace platform {

// Milliseconds from a monotonic clock, as an unsigned 32-bit count that wraps.
uint32_t GetTickCount();

// Replaceable tick source, so that tests and tools can drive every time-out path
// without sleeping. nullptr restores the monotonic clock.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);

}  // namespace platform
