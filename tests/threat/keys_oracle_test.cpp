// The fixed-capacity keys and open-addressing tables against the keys and hashed maps as
// first written (reference_keys.h): random streams of look-ups, inserts, overwrites
// and clears, long enough for the tables to grow many times over, and the child sets
// of the score table against a look-up of every child key.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "threat/keys.h"
#include "threat/reference_keys.h"

namespace {

std::u16string Text(const threat::SequenceKey& key) { return std::u16string(key.begin(), key.end()); }

// Keys of the kind the searches make: units of one window, lengths up to the capacity
// the tables hold, often sharing a prefix with an earlier key.
threat::SequenceKey RandomKey(std::mt19937& random, int32_t n, const threat::SequenceKey& previous) {
    threat::SequenceKey key;
    const size_t length = random() % (threat::PACKED_UNITS + 1);
    size_t shared = random() % 2 == 0 ? std::min(length, previous.size()) : 0;
    for (size_t i = 0; i < shared; ++i) key.push_back(previous[i]);
    while (key.size() < length) key.push_back(threat::MakeKeyUnit(static_cast<int32_t>(random() % (n * n)), n));
    return key;
}

TEST(KeysOracle, CanonicalKeyAndHashOfRandomLines) {
    std::mt19937 random(99);
    threat::SequenceKey previous;
    for (int trial = 0; trial < 200000; ++trial) {
        const threat::SequenceKey line = RandomKey(random, 5 + static_cast<int32_t>(random() % 16), previous);
        previous = line;
        const std::u16string text = Text(line);
        ASSERT_EQ(Text(threat::CanonicalThreatKey(line)), threat_reference::CanonicalThreatKey(text));
        ASSERT_EQ(threat::SequenceHash(line), threat_reference::SequenceHash(text));
        ASSERT_EQ(Text(threat::Unpack(threat::Pack(line))), text);
    }
}

// Both threat caches driven by the same stream; the contents compared in full from time
// to time and after every clear.
TEST(KeysOracle, ThreatCacheFollowsTheHashedMap) {
    std::mt19937 random(4711);
    threat::ClearThreatCache();
    threat_reference::ClearThreatCache();
    threat::SequenceKey previous;
    const auto same = [] {
        std::map<std::u16string, int32_t> fast;
        for (const auto& [key, entry] : threat::threatCache) fast[Text(key)] = entry;
        const std::map<std::u16string, int32_t> reference(threat_reference::threatCache.begin(),
                                                          threat_reference::threatCache.end());
        return fast == reference && threat::threatCache.size() == threat_reference::threatCache.size();
    };
    for (int step = 0; step < 400000; ++step) {
        const int32_t n = step / 40000 + 5;  // a window of 5 to 14 cells
        const threat::SequenceKey key = RandomKey(random, n, previous);
        previous = key;
        const uint32_t roll = random() % 100000;
        if (roll < 3) {
            threat::ClearThreatCache();
            threat_reference::ClearThreatCache();
            ASSERT_TRUE(same()) << "step " << step;
        } else if (roll < 50000) {
            const auto fast = threat::LookUpThreat(key);
            const auto reference = threat_reference::LookUpThreat(Text(key));
            ASSERT_EQ(fast, reference) << "step " << step;
        } else {
            const int32_t value = static_cast<int32_t>(random());
            threat::ThreatCacheSlot(key) = value;
            threat_reference::ThreatCacheSlot(Text(key)) = value;
        }
        if (step % 50000 == 0) {
            ASSERT_TRUE(same()) << "step " << step;
        }
    }
    ASSERT_TRUE(same());
    EXPECT_GT(threat::threatCache.size(), 10000u);  // grown well past its first array
    threat::ClearThreatCache();
    threat_reference::ClearThreatCache();
}

// The score table as the negamax uses it: paths pushed and popped, a score stored under
// the path, and every child of the path looked up; replaced between selections.
TEST(KeysOracle, ScoreTableAndChildSetsFollowTheHashedMap) {
    std::mt19937 random(1999);
    const int32_t n = 15;
    threat::ReplaceScoreTable();
    threat_reference::ReplaceScoreTable();
    threat::searchPath.clear();
    for (int step = 0; step < 60000; ++step) {
        const uint32_t roll = random() % 100;
        if (roll < 40 && threat::searchPath.size() < 13) {
            threat::searchPath.push_back(threat::MakeKeyUnit(static_cast<int32_t>(random() % 40), n));
        } else if (roll < 75 && !threat::searchPath.empty()) {
            threat::searchPath.pop_back();
        } else if (roll < 97) {
            const int32_t value = static_cast<int32_t>(random());
            threat::ScoreSlot() = value;
            threat_reference::searchPath = Text(threat::searchPath);
            threat_reference::ScoreSlot() = value;
        } else if (roll < 98) {
            threat::ReplaceScoreTable();
            threat_reference::ReplaceScoreTable();
        }
        if (step % 7 != 0) continue;
        // Every child of the current path: the child sets answer as full look-ups do.
        threat_reference::searchPath = Text(threat::searchPath);
        const threat::ScoredChildren children = threat::ScoredChildrenOfPath();
        for (int32_t code = 0; code < n * n; ++code) {
            const threat::KeyUnit unit = threat::MakeKeyUnit(code, n);
            const int32_t* fast = threat::FindChildScore(children, unit);
            const auto reference = threat_reference::LookUpScore(threat_reference::ChildPathKey(unit));
            ASSERT_EQ(fast != nullptr, reference.has_value()) << "step " << step << " code " << code;
            if (fast != nullptr) {
                ASSERT_EQ(*fast, *reference);
            }
            ASSERT_EQ(threat::LookUpScore(threat::ChildPathKey(unit)), reference);
        }
        ASSERT_EQ(threat::scoreTable->size(), threat_reference::scoreTable->size());
    }
    threat::searchPath.clear();
    threat_reference::searchPath.clear();
    threat::scoreTable.reset();
    threat_reference::scoreTable.reset();
}

}  // namespace
