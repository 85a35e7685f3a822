#include "platform/random.h"

#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

int64_t WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

SecondsSource secondsSource = WallSeconds;

}  // namespace

int32_t Rand() { return static_cast<int32_t>(std::rand()); }

void Srand(uint32_t seed) { std::srand(seed); }

int64_t SecondsNow() { return secondsSource(); }

void SetSecondsSource(SecondsSource source) { secondsSource = source ? source : WallSeconds; }

}  // namespace platform
