#pragma once
// A position's rule as Korvessa Plus's board names it, for the tools that search with it.
#include "common/position_file.h"
#include "plus/board/line_class.h"

namespace tools {

inline plus::board::Rule PlusRule(Rule rule) {
    switch (rule) {
        case Rule::RENJU: return plus::board::Rule::RENJU;
        case Rule::EXACT: return plus::board::Rule::EXACT_FIVE;
        case Rule::FREE: break;
    }
    return plus::board::Rule::FREE;
}

inline plus::board::Rule PlusRule(const Position& position) { return PlusRule(RuleOf(position)); }

}  // namespace tools
