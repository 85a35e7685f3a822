// The logistic curve from an evaluation to the win rate, and its printed form.
#include <gtest/gtest.h>

#include "search/win_rate.h"

namespace {

TEST(WinRate, LogisticCurveOfTheScale) {
    const struct {
        int32_t evaluation;
        double scale;
        const char* text;
    } cases[] = {
        {0, 400, "0.500"},        {400, 400, "0.731"},      {-400, 400, "0.269"},  // 1 / (1 + e^-1)
        {-30, 400, "0.481"},      {840, 400, "0.891"},      {-2500, 400, "0.002"},
        {42000, 400, "1.000"},    {-250000, 400, "0.000"},  {100000000, 400, "1.000"},
        {-100000000, 400, "0.000"}, {400, 800, "0.622"},    {2147483647, 1, "1.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.evaluation << " / " << c.scale);
        EXPECT_EQ(search::WinRateText(search::WinRate(c.evaluation, c.scale)), c.text);
    }
    // Symmetric about an even game and rising with the evaluation.
    for (int32_t e = 0; e < 5000; e += 37) {
        EXPECT_NEAR(search::WinRate(e, 400) + search::WinRate(-e, 400), 1.0, 1e-12);
        EXPECT_LT(search::WinRate(e, 400), search::WinRate(e + 37, 400) + 1e-15);
    }
}

}  // namespace
