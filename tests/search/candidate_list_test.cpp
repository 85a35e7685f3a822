#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "search/params.h"

namespace {

using search::CandidateList;

std::vector<std::pair<int, int>> Contents(const CandidateList& list, int length) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < length; ++i) out.emplace_back(list.slots[i].score, list.slots[i].code);
    return out;
}

TEST(CandidateList, KeepsDescendingOrderAndPutsLaterEqualsFirst) {
    CandidateList list;
    list.Reset();
    const int offered[][2] = {{5, 0}, {9, 1}, {5, 2}, {7, 3}, {9, 4}};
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
    EXPECT_EQ(list.slots[2].score, search::EMPTY_SLOT);
    EXPECT_EQ(list.slots[2].code, -1);
}

TEST(ScoreBands, ReportedEvaluationShiftsOnlyTheSmallBand) {
    const int cases[][2] = {{500, 470}, {999999, 999969}, {-999999, -1000029}, {1000000, 1000000},
                            {100000000, 100000000}, {-100000000, -100000000}, {0, -30}};
    for (const auto& c : cases) EXPECT_EQ(search::ReportedEvaluation(c[0]), c[1]) << c[0];
}

}  // namespace
