#include "plus/board/hand_values.h"

namespace plus::board {
namespace {

// A double four of one line and a forbidden cell (black under renju) are worth nothing to
// black, who cannot play there.
//                           dead b1 o1 b2  o2  b3  o3  o3d  b4   o4  4x4 five over
constexpr HandValues VALUES = {{0, 1, 2, 4, 12, 14, 40, 46, 45, 400, 0, 3000, 0},
                               {0, 1, 3, 6, 20, 22, 60, 70, 65, 300, 0, 1000, 0},
                               // none o2 b3 2o2 b3s o3 o3+ 2o3 four four+ 4-3 o4 five forbidden
                               {0, 0, 0, 6, 8, 0, 10, 60, 0, 10, 150, 600, 8000, 0},
                               {0, 0, 0, 15, 10, 0, 30, 120, 0, 20, 200, 300, 0, 0}};

}  // namespace

const HandValues& HandValuesFor(bool) { return VALUES; }

}  // namespace plus::board
