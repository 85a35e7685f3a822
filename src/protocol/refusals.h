#pragma once
// The texts that tell a manager, and the player behind it, why the engine refuses a
// setting or plays it differently. Piskvork looks for "20" in a refused START or
// RECTSTART to offer its 20 x 20 board, so every size refusal names the range.
#include <cstdint>
#include <string>

namespace protocol {

// A START or RECTSTART whose size could not be read.
std::string BoardSizeRefusal();
// A size the engine does not play: "size N" for a square board, "board WxH" otherwise.
std::string BoardSizeRefusal(int32_t width, int32_t height);

// True when the INFO rule value has bits besides the exact-five bit (1): continuous
// game (2, which Yixin-Board sends for renju), renju (4), caro (8) or any other.
bool HasUnsupportedRuleBits(int32_t ruleValue);

// The MESSAGE line a move request prints once after such an INFO rule, naming the
// value and what the engine plays instead.
std::string UnsupportedRuleMessage(int32_t ruleValue);

// How an engine reads an INFO rule value.
struct RuleReading {
    bool renju;        // renju is played
    std::string note;  // the MESSAGE line for the next move request; empty: none
};

// An engine that does not play renju reads every bit but 1 as unsupported, with the
// note above. One that plays renju plays it for bit 4, and for bit 2 when the manager
// is Yixin-Board (its Free Renju); renju then wins over bits 1 and 8. Its note names
// only the bits it does not play (2 outside Yixin-Board, Piskvork's continuous game;
// 8, caro; unknown bits) and what it plays instead.
RuleReading ReadRule(int32_t ruleValue, bool playsRenju, bool yixinBoard);

}  // namespace protocol
