/*
 * Builds the reply texts for board sizes and rule values that the engine does not play as asked.
 * Both size refusals end in the same range text, taken from the session's limits. Rule values are
 * split into bits: ReadRule decides which are played, and RuleNote words the rest together with
 * the rule used instead.
 */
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

// The cast makes a negative value a plain bit pattern, so -1 counts as having unsupported bits.
bool HasUnsupportedRuleBits(int32_t ruleValue) { return (static_cast<uint32_t>(ruleValue) & ~1u) != 0; }

namespace {

constexpr uint32_t EXACT_FIVE_BIT = 1, CONTINUOUS_BIT = 2, RENJU_BIT = 4, CARO_BIT = 8, KNOWN_BITS = 15;

// The note for the given unplayed bits of the value, and what is played instead.
std::string RuleNote(int32_t ruleValue, uint32_t unplayed, const char* played) {
    std::string kinds;
    // Joins the kinds with "; ", so 12 with both bits unplayed reads "renju; caro".
    const auto add = [&kinds](const char* kind) { kinds += (kinds.empty() ? "" : "; ") + std::string(kind); };
    if (unplayed & CONTINUOUS_BIT) add("continuous game, or renju in Yixin-Board");
    if (unplayed & RENJU_BIT) add("renju");
    if (unplayed & CARO_BIT) add("caro");
    if (unplayed & ~KNOWN_BITS) add("unknown bits");
    return "MESSAGE rule " + std::to_string(ruleValue) + " is not supported here (" + kinds + "): playing " +
           played;
}

const char* FiveRule(uint32_t bits) {
    return (bits & EXACT_FIVE_BIT) ? "exactly five in a row" : "five or more in a row";
}

}  // namespace

// The meaning of 2 depends on the manager, and Korvessa does not guess which one it is.
std::string UnsupportedRuleMessage(int32_t ruleValue) {
    const uint32_t bits = static_cast<uint32_t>(ruleValue);
    return RuleNote(ruleValue, bits & ~EXACT_FIVE_BIT, FiveRule(bits));
}

RuleReading ReadRule(int32_t ruleValue, bool playsRenju, bool yixinBoard) {
    const uint32_t bits = static_cast<uint32_t>(ruleValue);
    if (!playsRenju) return {false, HasUnsupportedRuleBits(ruleValue) ? UnsupportedRuleMessage(ruleValue) : ""};
    const bool renju = (bits & RENJU_BIT) || (yixinBoard && (bits & CONTINUOUS_BIT));
    // Bit 1 is never listed as unplayed, even when renju overrides it. Value 3 outside Yixin-Board
    // leaves bit 2 unplayed and the note says exactly five; in Yixin-Board it is renju with no
    // note. Value 12 plays renju and notes caro.
    const uint32_t unplayed = (yixinBoard ? 0 : CONTINUOUS_BIT & bits) | (bits & CARO_BIT) | (bits & ~KNOWN_BITS);
    if (unplayed == 0) return {renju, ""};
    return {renju, RuleNote(ruleValue, unplayed, renju ? "renju" : FiveRule(bits))};
}

}  // namespace protocol
