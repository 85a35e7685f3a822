#pragma once
// Search parameters, score bands and the fixed-capacity candidate list shared by
// root move selection and the negamax.
#include <cstdint>

namespace search {

struct SearchParams {
    int32_t maxDepth;        // last deepening iteration; the score table is written below it
    int32_t rootCandidates;  // length of the root's candidate list
    int32_t decayNum;        // the candidate count shrinks by decayNum / decayDen per ply
    int32_t decayDen;
    int32_t iteration;       // current deepening iteration
    int32_t lastIteration;   // deepening stops after this one (maxDepth in play; the bench caps it)
};
extern SearchParams searchParams;  // the only instance; set by each root selection

// Score bands. A score belongs to the side that made the last move of its position.
constexpr int32_t WIN_SCORE = 100000000;        // a sure win
constexpr int32_t START_BEST = -100000000;      // starting best of an iteration and a node
constexpr int32_t EMPTY_SLOT = -1000000000;     // empty candidate slot; root base without table entry
constexpr int32_t REFUTED_BASE = -10000000;     // minus level: a move refuted by a cut-off
constexpr int32_t LOSS_STEP = 1000000;          // minus level times this: the mover's opponent completes five
constexpr int32_t UNTABLED_OFFSET = -200000000; // order score of a child without a usable table value
constexpr int32_t UNDECIDED_LIMIT = 9999999;    // deepening continues while |best| <= this
constexpr int32_t REPORT_SHIFT_LIMIT = 999999;  // reported evaluations in this band lose 30
constexpr int32_t REPORT_SHIFT = 30;

inline bool IsUndecided(int32_t score) { return score >= -UNDECIDED_LIMIT && score <= UNDECIDED_LIMIT; }
// A table value usable as an order score (refuted values are not).
inline bool IsUsableTableScore(int32_t score) { return score > REFUTED_BASE; }
inline int32_t ReportedEvaluation(int32_t score) {
    return (score >= -REPORT_SHIFT_LIMIT && score <= REPORT_SHIFT_LIMIT) ? score - REPORT_SHIFT : score;
}

// Up to 30 (score, window move code) pairs in descending score order. A candidate
// goes before older ones of equal score, so among equal scores the later offered
// (higher) code comes first.
constexpr int32_t CANDIDATE_CAPACITY = 30;
struct CandidateList {
    struct Slot {
        int32_t score;
        int32_t code;
    };
    Slot slots[CANDIDATE_CAPACITY];

    void Reset() {
        for (auto& s : slots) s = {EMPTY_SLOT, -1};
    }
    // Inserts into a list of length `length` (at most CANDIDATE_CAPACITY).
    void Insert(int32_t score, int32_t code, int32_t length) {
        // The slots are in descending order: below the last one, below them all.
        if (length <= 0 || slots[length - 1].score > score) return;
        int32_t j = 0;
        while (j < length && slots[j].score > score) ++j;
        if (j >= length) return;
        for (int32_t k = length - 1; k > j; --k) slots[k] = slots[k - 1];
        slots[j] = {score, code};
    }

    // The list that Insert makes of offered[0 .. offeredCount) inserted in that order,
    // for candidates offered in increasing code order with scores of EMPTY_SLOT or
    // more, on a freshly reset list: the
    // first `length` by score, the higher code first among equal scores. It takes them
    // from the last: each one then ranks below every equal one already kept, so a
    // candidate that ties the last kept slot is dropped without shifting the list.
    void FillBest(const Slot* offered, int32_t offeredCount, int32_t length) {
        int32_t filled = 0;
        for (int32_t i = offeredCount - 1; i >= 0; --i) {
            const int32_t score = offered[i].score;
            if (filled == length && (length <= 0 || slots[length - 1].score >= score)) continue;
            int32_t j = filled;
            while (j > 0 && slots[j - 1].score < score) --j;
            const int32_t last = filled < length ? filled : length - 1;
            for (int32_t k = last; k > j; --k) slots[k] = slots[k - 1];
            slots[j] = offered[i];
            if (filled < length) ++filled;
        }
    }
};

}  // namespace search
