/*
 * Builds both sides' line views from scratch: all pairs start blocked, window cells are opened,
 * then stones overwrite their own pairs.
 */
#include "board/line_masks.h"

namespace board {

void ResetLineMasks(LineMasks& masks, int32_t windowSize) {
    const int32_t n = windowSize;
    masks.windowSize = n;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t d = 0; d < LINE_DIRECTIONS; ++d)
            for (int32_t line = 0; line < LINES_PER_DIRECTION; ++line) masks.views[s][d][line] = BLOCKED_BITS;
    // Every window cell opens its position on its four lines; what stays blocked is off.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t d = 0; d < LINE_DIRECTIONS; ++d) {
                const LinePlace place = PlaceOn(d, x, y, n);
                const uint64_t pair = uint64_t(3) << PairShift(place.position);
                masks.views[0][d][place.line] &= ~pair;
                masks.views[1][d][place.line] &= ~pair;
            }
        }
    }
}

void LoadLineMasks(LineMasks& masks, const int32_t (&cells)[MAX_WINDOW][MAX_WINDOW], int32_t windowSize) {
    // Must come first: SetMaskCell places stones by masks.windowSize and rewrites only their own
    // pairs, so stones of an earlier board would otherwise remain.
    ResetLineMasks(masks, windowSize);
    for (int32_t x = 0; x < windowSize; ++x)
        for (int32_t y = 0; y < windowSize; ++y)
            if (cells[x][y] == 1 || cells[x][y] == -1) SetMaskCell(masks, x, y, cells[x][y]);
}

}  // namespace board
