#include <gtest/gtest.h>

#include "threat/keys.h"

namespace {

using threat::SequenceKey;

TEST(SequenceHash, MultiplyAddThenLength) {
    struct Case {
        SequenceKey key;
        uint32_t want;
    };
    const Case cases[] = {
        {SequenceKey{}, 0u},
        {{25, 46}, 342u},
        {{1, 2}, 14u},
        {{2, 1}, 22u},
        {{7}, 7u},
        {SequenceKey(10, char16_t(419)), 1639556548u},  // the product by the length wraps
        {SequenceKey(14, char16_t(419)), 93817732u},    // the running value wraps too
    };
    for (const auto& c : cases) EXPECT_EQ(threat::SequenceHash(c.key), c.want) << c.key.size();
    // The unit 0xffff is read unsigned.
    EXPECT_EQ(threat::SequenceHash(SequenceKey(1, char16_t(0xffff))), 0xffffu);
}

TEST(CanonicalThreatKey, SortsEachParityClassApart) {
    struct Case {
        SequenceKey line;
        SequenceKey want;
    };
    const Case cases[] = {
        {SequenceKey{}, SequenceKey{}},
        {{30}, {30}},
        {{41, 25}, {41, 25}},  // one attacker move, one reply: nothing to sort
        {{30, 41, 25, 52}, {25, 41, 30, 52}},
        {{25, 52, 30, 41}, {25, 41, 30, 52}},
        {{50, 9, 40, 8, 30, 7, 20, 6, 10, 5}, {10, 5, 20, 6, 30, 7, 40, 8, 50, 9}},
        {{3, 100, 2, 1, 1}, {1, 1, 2, 100, 3}},  // odd length: the last unit is an attacker move
        {{0x8000, 2, 1, 3}, {1, 2, 0x8000, 3}},  // compared as unsigned units
    };
    for (const auto& c : cases) {
        const SequenceKey copy = c.line;
        EXPECT_EQ(threat::CanonicalThreatKey(c.line), c.want);
        EXPECT_EQ(c.line, copy);  // the argument is untouched
    }
    EXPECT_NE(threat::CanonicalThreatKey({25, 41}), threat::CanonicalThreatKey({41, 25}));
}

TEST(ThreatCache, TrustRule) {
    const int32_t n = 15;  // settled 225, unsettled 226
    struct Case {
        int32_t storedDepth, result, nodeDepth;
        std::optional<int32_t> want;
    };
    const Case cases[] = {
        {3, 17, 5, 17},     // a win holds at any depth
        {5, 17, 1, 17},
        {1, 0, 4, 0},       // move code 0 is a win too
        {1, 225, 5, 225},   // a settled no-win holds at any depth
        {4, 225, 2, 225},
        {3, 226, 3, 226},   // unsettled: only at the same remaining depth
        {3, 226, 4, std::nullopt},
        {3, 226, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedDepth << "/" << c.result << " at " << c.nodeDepth);
        const auto entry = threat::MakeThreatCacheEntry(c.storedDepth, c.result);
        EXPECT_EQ(threat::EntryDepth(entry), c.storedDepth);
        EXPECT_EQ(threat::EntryResult(entry), c.result);
        EXPECT_EQ(threat::TrustedThreatResult(entry, c.nodeDepth, n), c.want);
    }
    // The same values in a 20-wide window: 225 and 226 are moves there.
    EXPECT_EQ(threat::TrustedThreatResult(threat::MakeThreatCacheEntry(3, 226), 4, 20), 226);
    EXPECT_EQ(threat::TrustedThreatResult(threat::MakeThreatCacheEntry(3, 401), 4, 20), std::nullopt);
}

TEST(ThreatCache, SlotCreatesZeroAndOverwrites) {
    threat::ClearThreatCache();
    const SequenceKey key = {30, 41};
    EXPECT_FALSE(threat::LookUpThreat(key).has_value());
    threat::ThreatCacheEntry& slot = threat::ThreatCacheSlot(key);
    EXPECT_EQ(slot, 0);
    slot = threat::MakeThreatCacheEntry(2, 99);
    EXPECT_EQ(threat::LookUpThreat(key), threat::MakeThreatCacheEntry(2, 99));
    threat::ThreatCacheSlot(key) = threat::MakeThreatCacheEntry(4, 226);
    EXPECT_EQ(threat::LookUpThreat(key), threat::MakeThreatCacheEntry(4, 226));
    EXPECT_FALSE(threat::LookUpThreat({41, 30}).has_value());
    EXPECT_EQ(threat::threatCache.size(), 1u);
    threat::ClearThreatCache();
    EXPECT_FALSE(threat::LookUpThreat(key).has_value());
    EXPECT_TRUE(threat::threatCache.empty());
}

TEST(ScoreTable, PathKeysSlotsAndReplacement) {
    threat::scoreTable.reset();
    EXPECT_FALSE(threat::LookUpScore(SequenceKey{}).has_value());  // no table before the first selection

    threat::ReplaceScoreTable();
    threat::searchPath = {20, 35};
    EXPECT_EQ(threat::ChildPathKey(50), (SequenceKey{20, 35, 50}));
    EXPECT_EQ(threat::searchPath, (SequenceKey{20, 35}));

    int32_t& slot = threat::ScoreSlot();
    EXPECT_EQ(slot, 0);
    slot = -1234;
    EXPECT_EQ(threat::LookUpScore({20, 35}), -1234);
    threat::ScoreSlot() = 77;  // the same entry, overwritten
    EXPECT_EQ(threat::LookUpScore({20, 35}), 77);
    EXPECT_FALSE(threat::LookUpScore({35, 20}).has_value());  // order matters here

    // What a parent looks up under ChildPathKey is what the child stored.
    threat::searchPath = {20};
    EXPECT_EQ(threat::LookUpScore(threat::ChildPathKey(35)), 77);

    threat::searchPath.clear();
    threat::ReplaceScoreTable();
    EXPECT_TRUE(threat::scoreTable->empty());
    EXPECT_FALSE(threat::LookUpScore({20, 35}).has_value());
    threat::ScoreSlot() = 5;  // the root's own entry: the empty path
    EXPECT_EQ(threat::LookUpScore(SequenceKey{}), 5);
    threat::scoreTable.reset();
}

}  // namespace
