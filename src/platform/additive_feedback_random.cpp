#include "platform/additive_feedback_random.h"

namespace platform {

void AdditiveFeedbackRandom::Seed(uint32_t seed) {
    // The seed starts a Lehmer sequence (16807 * word mod 2^31 - 1) that fills the state.
    // Schrage's decomposition keeps every product in 32 bits; the arithmetic is signed as
    // glibc's, so a seed of 2^31 or more starts from a negative word exactly as it does there.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state[0] = static_cast<uint32_t>(word);
    for (int32_t i = 1; i < DEGREE; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        state[i] = static_cast<uint32_t>(word);
    }
    front = SEPARATION;
    rear = 0;
    // The first ten rounds of the state are thrown away.
    for (int32_t i = 0; i < 10 * DEGREE; ++i) Next();
}

int32_t AdditiveFeedbackRandom::Next() {
    state[front] += state[rear];  // modulo 2^32
    const auto value = static_cast<int32_t>(state[front] >> 1);
    front = front + 1 == DEGREE ? 0 : front + 1;
    rear = rear + 1 == DEGREE ? 0 : rear + 1;
    return value;
}

}  // namespace platform
