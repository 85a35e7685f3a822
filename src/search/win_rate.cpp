/*
 * Maps an evaluation onto a chance between 0 and 1 and prints it clamped; evaluation 0 gives 0.5,
 * "0.500".
 */
#include "search/win_rate.h"

#include <cmath>
#include <cstdio>

namespace search {

double WinRate(int32_t evaluation, double scale) { return 1.0 / (1.0 + std::exp(-double(evaluation) / scale)); }

std::string WinRateText(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", rate < 0 ? 0.0 : (rate > 1 ? 1.0 : rate));
    return text;
}

}  // namespace search
