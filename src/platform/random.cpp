#include "platform/random.h"

#include <cstdlib>
#include <ctime>

#if defined(_WIN32)
#include "platform/additive_feedback_random.h"
#endif

namespace platform {
namespace {

int64_t WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

SecondsSource secondsSource = WallSeconds;

#if defined(_WIN32)
// The Windows C library's rand() is another generator, with values up to 32767 only:
// glibc's sequence here makes the Windows build draw what the Linux build draws.
AdditiveFeedbackRandom generator;
#endif

}  // namespace

#if defined(_WIN32)
int32_t Rand() { return generator.Next(); }

void Srand(uint32_t seed) { generator.Seed(seed); }
#else
int32_t Rand() { return static_cast<int32_t>(std::rand()); }

void Srand(uint32_t seed) { std::srand(seed); }
#endif

int64_t SecondsNow() { return secondsSource(); }

void SetSecondsSource(SecondsSource source) { secondsSource = source ? source : WallSeconds; }

}  // namespace platform
