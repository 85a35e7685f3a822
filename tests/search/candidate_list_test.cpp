/*
 * Tests the bounded list of best candidates, which keeps its slots in descending score order, and
 * the shift applied to reported evaluations. Two tests fix the order by hand; a random one
 * compares Insert, fed one offer at a time, and FillBest, given all offers at once, with a simple
 * reference insertion. The lists are Reset before use, because an insertion compares the new score
 * with what the slots already hold.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "search/params.h"

namespace {

using search::CandidateList;

// Reads the raw slots, empty ones included, so length may exceed the number of entries but not the
// capacity.
std::vector<std::pair<int, int>> Contents(const CandidateList& list, int length) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < length; ++i) out.emplace_back(list.slots[i].score, list.slots[i].code);
    return out;
}

TEST(CandidateList, KeepsDescendingOrderAndPutsLaterEqualsFirst) {
    CandidateList list;
    list.Reset();
    const int offered[][2] = {{5, 0}, {9, 1}, {5, 2}, {7, 3}, {9, 4}};
    // After four offers the list is 9/1, 7/3, 5/2, 5/0; the second 9 then enters at the front and
    // pushes 5/0 out.
    for (const auto& o : offered) list.Insert(o[0], o[1], 4);
    // Equal scores: the later offered code stands first. The fifth best (5, 0) fell off.
    const std::vector<std::pair<int, int>> want = {{9, 4}, {9, 1}, {7, 3}, {5, 2}};
    EXPECT_EQ(Contents(list, 4), want);
}

TEST(CandidateList, DropsWhatIsBelowAFullListAndLeavesEmptySlotsLast) {
    CandidateList list;
    list.Reset();
    list.Insert(3, 10, 2);
    list.Insert(4, 11, 2);
    list.Insert(1, 12, 2);  // below both: dropped
    const std::vector<std::pair<int, int>> want = {{4, 11}, {3, 10}};
    EXPECT_EQ(Contents(list, 2), want);
    // With a length of 2 the third slot is out of reach and still holds what Reset wrote.
    EXPECT_EQ(list.slots[2].score, search::EMPTY_SLOT);
    EXPECT_EQ(list.slots[2].code, -1);
}

// The insertion as first written, kept as the oracle of the faster ones.
void ReferenceInsert(CandidateList& list, int32_t score, int32_t code, int32_t length) {
    // The strict comparison stops at the first equal score, so a newcomer goes ahead of its ties,
    // and one that ties with the last slot of a full list still replaces it. A length of 0 stores
    // nothing.
    int32_t j = 0;
    while (j < length && list.slots[j].score > score) ++j;
    if (j >= length) return;
    // Shifts from the back; going forward would copy slot j over everything below it.
    for (int32_t k = length - 1; k > j; --k) list.slots[k] = list.slots[k - 1];
    list.slots[j] = {score, code};
}

// Insert (with its early drop) and FillBest against the oracle on random offers in
// code order, with scores drawn from a few values so that ties are everywhere, the
// empty-slot score among them.
TEST(CandidateList, InsertAndFillBestMatchTheFirstInsertion) {
    // The fixed seed and plain remainders, instead of a library distribution, give the same trials
    // on every platform.
    std::mt19937 random(5150);
    const int32_t values[] = {search::EMPTY_SLOT, -200000000, -199999990, -5, 0, 0, 3, 7, 7, 100000000};
    for (int trial = 0; trial < 20000; ++trial) {
        const int32_t length = static_cast<int32_t>(random() % (search::CANDIDATE_CAPACITY + 1));
        const int32_t offeredCount = static_cast<int32_t>(random() % 401);
        // Runs from 2 to 10, the size of the value table: 2 draws only the two first values, 10
        // draws from all.
        const int32_t spread = 2 + static_cast<int32_t>(random() % 9);
        std::vector<CandidateList::Slot> offered;
        for (int32_t code = 0; code < offeredCount; ++code) {
            offered.push_back({values[random() % spread], code});
        }
        CandidateList reference, inserted, filled;
        reference.Reset();
        inserted.Reset();
        filled.Reset();
        for (const auto& o : offered) {
            ReferenceInsert(reference, o.score, o.code, length);
            inserted.Insert(o.score, o.code, length);
        }
        filled.FillBest(offered.data(), offeredCount, length);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " length " << length << " offered " << offeredCount);
        // Compares the whole capacity, not just length slots, so a write past the length shows up
        // too.
        const auto want = Contents(reference, search::CANDIDATE_CAPACITY);
        ASSERT_EQ(Contents(inserted, search::CANDIDATE_CAPACITY), want);
        ASSERT_EQ(Contents(filled, search::CANDIDATE_CAPACITY), want);
    }
}

// Values strictly between -1000000 and 1000000 drop by 30, and 1000000 itself stays. The input
// decides, not the result: -999999 becomes -1000029.
TEST(ScoreBands, ReportedEvaluationShiftsOnlyTheSmallBand) {
    const int cases[][2] = {{500, 470}, {999999, 999969}, {-999999, -1000029}, {1000000, 1000000},
                            {100000000, 100000000}, {-100000000, -100000000}, {0, -30}};
    for (const auto& c : cases) EXPECT_EQ(search::ReportedEvaluation(c[0]), c[1]) << c[0];
}

}  // namespace
