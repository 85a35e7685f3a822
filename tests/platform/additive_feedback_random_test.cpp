// The Windows build's generator against the C library's rand() of the Linux build.
#include "platform/additive_feedback_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

#if defined(__GLIBC__)
constexpr int32_t DRAWS = 2000;  // well past the 310 discarded rounds and the 34-word lags

TEST(AdditiveFeedbackRandom, DrawsGlibcSequenceFromEverySeed) {
    // 0 and 1 give the same sequence; seeds of 2^31 and more start from a negative word;
    // the last is a wall-clock second, as the opening chooser reseeds with.
    for (const uint32_t seed : {0u, 1u, 2u, 42u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                                0xdeadbeefu, 0xffffffffu, 1798156800u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        platform::AdditiveFeedbackRandom generator;
        generator.Seed(seed);
        for (int32_t i = 0; i < DRAWS; ++i) {
            const int32_t expected = std::rand();
            ASSERT_EQ(generator.Next(), expected) << "draw " << i;
        }
    }
}

TEST(AdditiveFeedbackRandom, NewGeneratorDrawsWhatRandDrawsBeforeAnySrand) {
    // A process that never called srand() draws the sequence of seed 1.
    std::srand(1);
    platform::AdditiveFeedbackRandom generator;
    for (int32_t i = 0; i < DRAWS; ++i) ASSERT_EQ(generator.Next(), std::rand()) << "draw " << i;
}

TEST(AdditiveFeedbackRandom, ReseedingAfterDrawsRestartsTheSequence) {
    platform::AdditiveFeedbackRandom generator;
    for (int32_t i = 0; i < 100; ++i) generator.Next();  // both taps away from their start
    generator.Seed(7);
    std::srand(7);
    for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(generator.Next(), std::rand()) << "draw " << i;
}
#endif

}  // namespace
