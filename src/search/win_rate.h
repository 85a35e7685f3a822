#pragma once
// The chance of winning that graphical managers show beside a best move, read from an
// evaluation by a logistic curve: 1 / (1 + e^(-evaluation / scale)). Each brain passes
// the scale of its own evaluation.
#include <cstdint>
#include <string>

namespace search {

double WinRate(int32_t evaluation, double scale);

// A rate as INFO WINRATE carries it: three decimals, from 0.000 to 1.000.
std::string WinRateText(double rate);

}  // namespace search
