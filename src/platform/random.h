#pragma once
// The C library's pseudo-random generator and a seconds clock, behind one small layer.
// Rand and Srand are glibc's rand() and srand() on Linux; the Windows build runs the same
// generator in its own code, so that both builds draw the same numbers from the same seed.
#include <cstdint>

namespace platform {

int32_t Rand();               // the next number of the sequence: 0..2^31-1
void Srand(uint32_t seed);    // restarts the sequence from a seed, as srand()
int64_t SecondsNow();         // wall clock in seconds (the reseeding source)

// Replaceable seconds clock (the bench makes it a constant); nullptr restores time().
using SecondsSource = int64_t (*)();
void SetSecondsSource(SecondsSource source);

}  // namespace platform
