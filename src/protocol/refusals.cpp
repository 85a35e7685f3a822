#include "protocol/refusals.h"

#include "protocol/session.h"

namespace protocol {
namespace {

std::string SupportedSizes() {
    return "square boards of " + std::to_string(MIN_BOARD_SIZE) + " to " + std::to_string(MAX_BOARD_SIZE) +
           " cells only";
}

}  // namespace

std::string BoardSizeRefusal() { return "ERROR unreadable board size: " + SupportedSizes(); }

std::string BoardSizeRefusal(int32_t width, int32_t height) {
    const std::string what = width == height ? "size " + std::to_string(width)
                                             : "board " + std::to_string(width) + "x" + std::to_string(height);
    return "ERROR " + what + " is not supported: " + SupportedSizes();
}

bool HasUnsupportedRuleBits(int32_t ruleValue) { return (static_cast<uint32_t>(ruleValue) & ~1u) != 0; }

std::string UnsupportedRuleMessage(int32_t ruleValue) {
    const uint32_t bits = static_cast<uint32_t>(ruleValue);
    std::string kinds;
    const auto add = [&kinds](const char* kind) { kinds += (kinds.empty() ? "" : "; ") + std::string(kind); };
    // The meaning of 2 depends on the manager, and the engine does not guess which one it is.
    if (bits & 2u) add("continuous game, or renju in Yixin-Board");
    if (bits & 4u) add("renju");
    if (bits & 8u) add("caro");
    if (bits & ~15u) add("unknown bits");
    const char* played = (bits & 1u) ? "exactly five in a row" : "five or more in a row";
    return "MESSAGE rule " + std::to_string(ruleValue) + " is not supported here (" + kinds + "): playing " +
           played;
}

}  // namespace protocol
