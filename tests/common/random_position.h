#pragma once
// Random search-board positions for property tests: stones of alternating colours in a
// random square of the window, the first player's first, so the stone count's parity
// names the side to move.
#include <algorithm>
#include <cstdint>
#include <random>

#include "board/search_board.h"

namespace test_support {

struct RandomSquare {
    int32_t minSpan;      // the square's side is minSpan + random() % spanChoices, at most n
    int32_t spanChoices;
    int32_t minStones;    // minStones + random() % stoneChoices stones,
    int32_t stoneChoices;
    int32_t emptyLeft;    // leaving at least this many cells of the square empty
};

inline board::SearchBoard RandomStonesInSquare(std::mt19937& random, int32_t n, const RandomSquare& shape) {
    board::SearchBoard b{};
    const int32_t span = std::min(n, shape.minSpan + static_cast<int32_t>(random() % shape.spanChoices));
    const int32_t ox = static_cast<int32_t>(random() % (n - span + 1));
    const int32_t oy = static_cast<int32_t>(random() % (n - span + 1));
    const int32_t stones = std::min(span * span - shape.emptyLeft,
                                    shape.minStones + static_cast<int32_t>(random() % shape.stoneChoices));
    for (int32_t placed = 0; placed < stones;) {
        const int32_t x = ox + static_cast<int32_t>(random() % span);
        const int32_t y = oy + static_cast<int32_t>(random() % span);
        if (b.cells[x][y] != 0) continue;
        b.cells[x][y] = placed % 2 == 0 ? 1 : -1;
        ++placed;
    }
    b.stoneCount = stones;
    return b;
}

}  // namespace test_support
