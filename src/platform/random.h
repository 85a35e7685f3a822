#pragma once
// The C library's pseudo-random generator and a seconds clock, behind one small layer.
#include <cstdint>

namespace platform {

int32_t Rand();               // the C library's rand(): a non-negative integer
void Srand(uint32_t seed);    // the C library's srand(): restarts the sequence
int64_t SecondsNow();         // wall clock in seconds (the reseeding source)

// Replaceable seconds clock (the bench makes it a constant); nullptr restores time().
using SecondsSource = int64_t (*)();
void SetSecondsSource(SecondsSource source);

}  // namespace platform
