#include "plus/board/hand_values.h"

#include <cstddef>

namespace plus::board {
namespace {

// A double four of one line and a forbidden cell (black under renju) are worth nothing to
// black, who cannot play there.
//                           dead b1 o1 b2  o2  b3  o3  o3d  b4   o4  4x4 five over
constexpr int16_t LINE_SCORE[LINE_CLASSES] = {0, 1, 2, 4, 12, 14, 40, 46, 45, 400, 0, 3000, 0};
constexpr int16_t LINE_VALUE[LINE_CLASSES] = {0, 1, 3, 6, 20, 22, 60, 70, 65, 300, 0, 1000, 0};
//                           none o2 b3 2o2 b3s o3 o3+ 2o3 four four+ 4-3 o4 five forbidden
constexpr int16_t CELL_SCORE[CELL_CLASSES] = {0, 0, 0, 6, 8, 0, 10, 60, 0, 10, 150, 600, 8000, 0};
constexpr int16_t CELL_VALUE[CELL_CLASSES] = {0, 0, 0, 15, 10, 0, 30, 120, 0, 20, 200, 300, 0, 0};

// The worth of each part of the threat state, and the table over their combinations.
constexpr int32_t OWN_FOUR_VALUE = 40;
constexpr int32_t OWN_DOUBLE_VALUE = 250;
constexpr int32_t THEIR_OPEN_THREE_VALUE = -350;
constexpr int32_t THEIR_FOUR_VALUE = -30;
constexpr int32_t THEIR_DOUBLE_VALUE = -200;

constexpr int32_t HandThreatValue(int32_t s) {
    int32_t v = 0;
    if (s & OWN_FOUR) v += OWN_FOUR_VALUE;
    if (s & OWN_DOUBLE) v += OWN_DOUBLE_VALUE;
    if (s & THEIR_FOUR) v += THEIR_FOUR_VALUE;
    if (s & THEIR_DOUBLE) v += THEIR_DOUBLE_VALUE;
    if (s & THEIR_OPEN_THREE) {
        // An open three to answer costs less when fours can answer it first.
        v += (s & OWN_FOUR) ? THEIR_OPEN_THREE_VALUE / 2 : THEIR_OPEN_THREE_VALUE;
    }
    return v;
}

// The scale of the win rate: the evaluation as Korvessa reads its own.
constexpr double HAND_WIN_RATE_SCALE = 400;

// One rule's values from its tables (hand-set ones hold 16-bit entries, tuned ones 32-bit).
template <typename Line, typename Cell, typename Threat>
constexpr HandValues MakeValues(const Line* lineScore, const Line* lineValue, const Cell* cellScore,
                                const Cell* cellValue, const Threat* threatValue, double scale, bool tuned) {
    HandValues v{};
    for (int32_t i = 0; i < LINE_CLASSES; ++i) {
        v.lineScore[i] = int16_t(lineScore[i]);
        v.lineValue[i] = int16_t(lineValue[i]);
    }
    for (int32_t i = 0; i < CELL_CLASSES; ++i) {
        v.cellScore[i] = int16_t(cellScore[i]);
        v.cellValue[i] = int16_t(cellValue[i]);
    }
    for (int32_t s = 0; s < THREAT_STATES; ++s) v.threatValue[s] = threatValue[s];
    v.winRateScale = scale;
    v.tuned = tuned;
    return v;
}

constexpr HandValues MakeHandValues() {
    int32_t threat[THREAT_STATES] = {};
    for (int32_t s = 0; s < THREAT_STATES; ++s) threat[s] = HandThreatValue(s);
    return MakeValues(LINE_SCORE, LINE_VALUE, CELL_SCORE, CELL_VALUE, threat, HAND_WIN_RATE_SCALE, false);
}

constexpr HandValues HAND = MakeHandValues();

#ifdef KORVESSA_TUNED_TABLES
// korvessa-tune's output: per rule, its scale and tables in the order of TunedEntry.
struct TunedEntry {
    const char* rule;
    double scale;
    int32_t lineValue[LINE_CLASSES];
    int32_t cellValue[CELL_CLASSES];
    int32_t threatValue[THREAT_STATES];
    int32_t lineScore[LINE_CLASSES];
    int32_t cellScore[CELL_CLASSES];
};
constexpr TunedEntry TUNED[] = {
#include "plus/board/tuned_tables.inc"
};

constexpr bool SameName(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The tuned values of a rule; a rule the file leaves without a scale keeps the hand-set ones.
constexpr HandValues TunedValues(const char* rule) {
    for (const TunedEntry& t : TUNED) {
        if (!SameName(t.rule, rule) || t.scale <= 0) continue;
        return MakeValues(t.lineScore, t.lineValue, t.cellScore, t.cellValue, t.threatValue, t.scale, true);
    }
    return HAND;
}
constexpr HandValues FREE_PLAY = TunedValues("free");
constexpr HandValues EXACT_PLAY = TunedValues("exact");
#else
constexpr HandValues FREE_PLAY = HAND;
constexpr HandValues EXACT_PLAY = HAND;
#endif

}  // namespace

constexpr HandValues FREE_VALUES = FREE_PLAY;
constexpr HandValues EXACT_VALUES = EXACT_PLAY;

const HandValues& HandSetValues() { return HAND; }

}  // namespace plus::board
