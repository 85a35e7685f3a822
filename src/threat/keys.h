#pragma once
// Keys made of move sequences, and the two tables kept under them: the score table of
// the negamax (one per root selection) and the threat cache of the threat searches.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace threat {

// One move: its window move code plus N, so that no unit is 0.
using KeyUnit = char16_t;
using SequenceKey = std::u16string;

inline KeyUnit MakeKeyUnit(int32_t moveCode, int32_t windowSize) {
    return static_cast<KeyUnit>(moveCode + windowSize);
}

// h = h * 5 + u over the units, then times the length (mod 2^32).
uint32_t SequenceHash(const SequenceKey& key);
struct SequenceHasher {
    size_t operator()(const SequenceKey& key) const { return SequenceHash(key); }
};

// Even positions (attacker moves) sorted among themselves, odd positions (replies)
// likewise: transposed threat lines share one key.
SequenceKey CanonicalThreatKey(const SequenceKey& line);

// The moves from the negamax root to the current node. Empty outside searches.
extern SequenceKey searchPath;
// The current threat line: attacker move, reply, attacker move, reply, ...
extern SequenceKey threatSequence;

// searchPath followed by unit: the score-table key of a candidate child.
SequenceKey ChildPathKey(KeyUnit unit);

using ScoreTable = std::unordered_map<SequenceKey, int32_t, SequenceHasher>;
extern std::unique_ptr<ScoreTable> scoreTable;  // the one live table
void ReplaceScoreTable();                       // destroys the old table, makes an empty one
std::optional<int32_t> LookUpScore(const SequenceKey& key);
int32_t& ScoreSlot();  // the entry under searchPath, created as 0 when absent

// Packed threat-cache value: remaining depth in bits 16-31, result in bits 0-15.
using ThreatCacheEntry = int32_t;
constexpr ThreatCacheEntry MakeThreatCacheEntry(int32_t depth, int32_t result) {
    return (depth << 16) | result;
}
constexpr int32_t EntryResult(ThreatCacheEntry e) { return e & 0xffff; }
constexpr int32_t EntryDepth(ThreatCacheEntry e) { return (e >> 16) & 0xffff; }

using ThreatCache = std::unordered_map<SequenceKey, ThreatCacheEntry, SequenceHasher>;
extern ThreatCache threatCache;  // lives for the process; emptied by each threat search
std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key);
ThreatCacheEntry& ThreatCacheSlot(SequenceKey key);  // created as 0 when absent
void ClearThreatCache();

// The trust rule: a win or a settled no-win (result <= N*N) holds at any depth, an
// unsettled no-win only for a node of the same remaining depth. Returns the result
// to answer with, or nothing when the entry must be ignored.
std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize);

}  // namespace threat
