#pragma once
// The eight symmetries of a square board, for running one case in every orientation.
#include <cstdint>

namespace test_common {

// The cell (x, y) of a size x size board under symmetry s (0..7): s % 4 quarter turns,
// mirrored first for s >= 4.
inline void Transform(int32_t s, int32_t size, int32_t& x, int32_t& y) {
    if (s >= 4) x = size - 1 - x;
    for (int32_t turn = 0; turn < s % 4; ++turn) {
        const int32_t oldX = x;
        x = size - 1 - y;
        y = oldX;
    }
}

}  // namespace test_common
