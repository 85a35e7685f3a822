#pragma once
// The additive feedback generator behind glibc's rand() and srand() (its default
// TYPE_3 state: 31 words, feedback taps 31 and 3), reproduced value for value, so
// that a build on another C library draws exactly the numbers the Linux build draws.
#include <cstdint>

namespace platform {

class AdditiveFeedbackRandom {
public:
    static constexpr int32_t MAX = 0x7fffffff;  // glibc's RAND_MAX

    // A new generator is in the state of srand(1), as glibc's before any srand().
    AdditiveFeedbackRandom() { Seed(1); }

    // Restarts the sequence, as srand(seed); seed 0 gives the sequence of seed 1.
    void Seed(uint32_t seed);
    // The next value, 0..MAX, as rand().
    int32_t Next();

private:
    static constexpr int32_t DEGREE = 31;     // state words
    static constexpr int32_t SEPARATION = 3;  // distance between the two taps
    uint32_t state[DEGREE];
    int32_t front;  // the tap that receives the sum
    int32_t rear;
};

}  // namespace platform
