#include "board/rules.h"

namespace board {

BoardRules boardRules = {};

}  // namespace board
