#include "threat/keys.h"

#include <cassert>
#include <cstddef>

namespace threat {

SequenceKey searchPath;
SequenceKey threatSequence;
std::unique_ptr<ScoreTable> scoreTable;
ThreatCache threatCache;

uint32_t SequenceHash(const SequenceKey& key) {
    uint32_t h = 0;
    for (const KeyUnit unit : key) h = h * 5u + static_cast<uint32_t>(unit);
    return h * static_cast<uint32_t>(key.size());
}

SequenceKey CanonicalThreatKey(const SequenceKey& line) {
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

SequenceKey ChildPathKey(KeyUnit unit) {
    SequenceKey key;
    key.reserve(searchPath.size() + 1);
    key.append(searchPath);
    key.push_back(unit);
    return key;
}

void ReplaceScoreTable() {
    scoreTable.reset();
    scoreTable = std::make_unique<ScoreTable>();
}

std::optional<int32_t> LookUpScore(const SequenceKey& key) {
    if (!scoreTable) return std::nullopt;
    const auto it = scoreTable->find(key);
    if (it == scoreTable->end()) return std::nullopt;
    return it->second;
}

int32_t& ScoreSlot() {
    assert(scoreTable && "the score table exists from the first root selection on");
    return (*scoreTable)[searchPath];
}

std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key) {
    const auto it = threatCache.find(key);
    if (it == threatCache.end()) return std::nullopt;
    return it->second;
}

ThreatCacheEntry& ThreatCacheSlot(SequenceKey key) {
    return threatCache.try_emplace(std::move(key), 0).first->second;
}

void ClearThreatCache() { threatCache.clear(); }

std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize) {
    const int32_t settled = windowSize * windowSize;
    const int32_t result = EntryResult(entry);
    if (result <= settled) return result;           // a win or a settled no-win
    if (EntryDepth(entry) == depth) return settled + 1;  // unsettled, same remaining depth
    return std::nullopt;
}

}  // namespace threat
