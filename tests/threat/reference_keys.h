#pragma once
// The move-sequence keys and tables as first written, kept unchanged as the oracle of the
// fixed-capacity keys and open-addressing tables: growable strings in hashed maps.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace threat_reference {

// One move: its window move code plus N, so that no unit is 0.
using KeyUnit = char16_t;
using SequenceKey = std::u16string;

inline KeyUnit MakeKeyUnit(int32_t moveCode, int32_t windowSize) {
    return static_cast<KeyUnit>(moveCode + windowSize);
}

// h = h * 5 + u over the units, then times the length (mod 2^32).
inline uint32_t SequenceHash(const SequenceKey& key);
struct SequenceHasher {
    size_t operator()(const SequenceKey& key) const { return SequenceHash(key); }
};

// Even positions (attacker moves) sorted among themselves, odd positions (replies)
// likewise: transposed threat lines share one key.
inline SequenceKey CanonicalThreatKey(const SequenceKey& line);

// The moves from the negamax root to the current node. Empty outside searches.
// The current threat line: attacker move, reply, attacker move, reply, ...

// searchPath followed by unit: the score-table key of a candidate child.
inline SequenceKey ChildPathKey(KeyUnit unit);

using ScoreTable = std::unordered_map<SequenceKey, int32_t, SequenceHasher>;
inline void ReplaceScoreTable();                       // destroys the old table, makes an empty one
inline std::optional<int32_t> LookUpScore(const SequenceKey& key);
inline int32_t& ScoreSlot();  // the entry under searchPath, created as 0 when absent

// Packed threat-cache value: remaining depth in bits 16-31, result in bits 0-15.
using ThreatCacheEntry = int32_t;
constexpr ThreatCacheEntry MakeThreatCacheEntry(int32_t depth, int32_t result) {
    return (depth << 16) | result;
}
constexpr int32_t EntryResult(ThreatCacheEntry e) { return e & 0xffff; }
constexpr int32_t EntryDepth(ThreatCacheEntry e) { return (e >> 16) & 0xffff; }

using ThreatCache = std::unordered_map<SequenceKey, ThreatCacheEntry, SequenceHasher>;
inline std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key);
inline ThreatCacheEntry& ThreatCacheSlot(SequenceKey key);  // created as 0 when absent
inline void ClearThreatCache();

// The trust rule: a win or a settled no-win (result <= N*N) holds at any depth, an
// unsettled no-win only for a node of the same remaining depth. Returns the result
// to answer with, or nothing when the entry must be ignored.
inline std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize);

}  // namespace threat_reference

namespace threat_reference {

inline SequenceKey searchPath;
inline SequenceKey threatSequence;
inline std::unique_ptr<ScoreTable> scoreTable;
inline ThreatCache threatCache;

inline uint32_t SequenceHash(const SequenceKey& key) {
    uint32_t h = 0;
    for (const KeyUnit unit : key) h = h * 5u + static_cast<uint32_t>(unit);
    return h * static_cast<uint32_t>(key.size());
}

inline SequenceKey CanonicalThreatKey(const SequenceKey& line) {
    SequenceKey key = line;
    // Insertion sort within each parity class, in place: attacker moves stay on the
    // even positions and replies on the odd ones. Lines hold a handful of units.
    const size_t length = key.size();
    for (size_t first = 0; first < 2; ++first) {
        for (size_t i = first + 2; i < length; i += 2) {
            const KeyUnit unit = key[i];
            size_t j = i;
            while (j >= first + 2 && key[j - 2] > unit) {
                key[j] = key[j - 2];
                j -= 2;
            }
            key[j] = unit;
        }
    }
    return key;
}

inline SequenceKey ChildPathKey(KeyUnit unit) {
    SequenceKey key;
    key.reserve(searchPath.size() + 1);
    key.append(searchPath);
    key.push_back(unit);
    return key;
}

inline void ReplaceScoreTable() {
    scoreTable.reset();
    scoreTable = std::make_unique<ScoreTable>();
}

inline std::optional<int32_t> LookUpScore(const SequenceKey& key) {
    if (!scoreTable) return std::nullopt;
    const auto it = scoreTable->find(key);
    if (it == scoreTable->end()) return std::nullopt;
    return it->second;
}

inline int32_t& ScoreSlot() {
    assert(scoreTable && "the score table exists from the first root selection on");
    return (*scoreTable)[searchPath];
}

inline std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key) {
    const auto it = threatCache.find(key);
    if (it == threatCache.end()) return std::nullopt;
    return it->second;
}

inline ThreatCacheEntry& ThreatCacheSlot(SequenceKey key) {
    return threatCache.try_emplace(std::move(key), 0).first->second;
}

inline void ClearThreatCache() { threatCache.clear(); }

inline std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize) {
    const int32_t settled = windowSize * windowSize;
    const int32_t result = EntryResult(entry);
    if (result <= settled) return result;           // a win or a settled no-win
    if (EntryDepth(entry) == depth) return settled + 1;  // unsettled, same remaining depth
    return std::nullopt;
}

}  // namespace threat_reference
