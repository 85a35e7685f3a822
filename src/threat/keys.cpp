/*
 * Stores search results under move sequences. A key is packed into two words, hashed to a home
 * slot and probed linearly; threat lines can first be put into a canonical order so that
 * transpositions meet in one entry. The score table pairs its scores with a set of scored children
 * per parent path, and both are updated in the same insertion. The current path and both tables
 * are process-wide state, so a score look-up or store by path depends on what searchPath holds at
 * that moment.
 */
#include "threat/keys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace threat {

SequenceKey searchPath;
SequenceKey threatSequence;
std::unique_ptr<ScoreTable> scoreTable;
ThreatCache threatCache;

namespace {

constexpr size_t INITIAL_SLOTS = 256;

}  // namespace

bool operator==(const SequenceKey& a, const SequenceKey& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

bool operator<(const SequenceKey& a, const SequenceKey& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// For units 1, 2 the sum runs 1, then 1 * 5 + 2 = 7, and the length makes it 14. An empty key
// hashes to 0.
uint32_t SequenceHash(const SequenceKey& key) {
    uint32_t h = 0;
    for (const KeyUnit unit : key) h = h * 5u + static_cast<uint32_t>(unit);
    return h * static_cast<uint32_t>(key.size());
}

// Units 9, 4, 3, 8, 5, 2 become 3, 2, 5, 4, 9, 8: the evens 9, 3, 5 and the odds 4, 8, 2 are each
// sorted in their own places.
SequenceKey CanonicalThreatKey(const SequenceKey& line) {
    SequenceKey key = line;
    // Insertion sort within each parity class, in place: attacker moves stay on the
    // even positions and replies on the odd ones. Lines hold a handful of units.
    const size_t length = key.size();
    for (size_t first = 0; first < 2; ++first) {
        for (size_t i = first + 2; i < length; i += 2) {
            const KeyUnit unit = key.units[i];
            size_t j = i;
            // The bound on j is tested first, since j - 2 is unsigned and would wrap below the
            // class's first position.
            while (j >= first + 2 && key.units[j - 2] > unit) {
                key.units[j] = key.units[j - 2];
                j -= 2;
            }
            key.units[j] = unit;
        }
    }
    return key;
}

PackedKey Pack(const SequenceKey& key) {
    if (key.size() > PACKED_UNITS) std::abort();  // tables hold keys of at most 14 units
    PackedKey packed{0, 0};
    const size_t length = key.size();
    for (size_t i = 0; i < length; ++i) {
        // A unit of 512 or more would spill into the next field and make different keys collide.
        const uint64_t unit = key.units[i];  // 1 .. N * N + N - 1, below 512
        if (i < 7) {
            packed.low |= unit << (9 * i);
        } else {
            packed.high |= unit << (9 * (i - 7));
        }
    }
    return packed;
}

SequenceKey Unpack(const PackedKey& packed) {
    SequenceKey key;
    for (size_t i = 0; i < PACKED_UNITS; ++i) {
        const uint64_t word = i < 7 ? packed.low : packed.high;
        const auto unit = static_cast<KeyUnit>((word >> (9 * (i % 7))) & (PACKED_UNIT_LIMIT - 1));
        // No stored unit is 0, so the first zero field marks the end of the key.
        if (unit == 0) break;
        key.push_back(unit);
    }
    return key;
}

// Fresh slots carry stamp 0, so starting the generation at 1 makes them all free.
SequenceTable::SequenceTable()
    : slots(INITIAL_SLOTS), mask(INITIAL_SLOTS - 1), shift(64 - 8), count(0), generation(1) {
    static_assert(INITIAL_SLOTS == 256, "shift is 64 - log2(INITIAL_SLOTS)");
}

// A multilinear hash of the key's two words; the top bits pick the home slot. Any hash
// serves: it decides only where a key sits, never what the table answers.
size_t SequenceTable::Home(const PackedKey& key) const {
    const uint64_t h = key.low * 0x9e3779b97f4a7c15ull + (key.high + 1) * 0xc2b2ae3d27d4eb4full;
    // The product is shifted last, leaving as many top bits as the index needs: 8 for 256 slots.
    return static_cast<size_t>((h ^ (h >> 29)) * 0xff51afd7ed558ccdull >> shift);
}

const int32_t* SequenceTable::Find(const PackedKey& key) const {
    // The probe ends because Slot keeps at least an eighth of the slots free. Entries are never
    // removed singly, so a free slot proves the key absent.
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Entry& e = slots[i];
        if (e.stamp != generation) return nullptr;
        if (e.key == key) return &e.value;
    }
}

int32_t& SequenceTable::Slot(const PackedKey& key, bool& created) {
    // With 256 slots the limit is 224 entries, and the next call doubles the array even if its key
    // is already present. Growing moves the entries, so references and pointers from earlier calls
    // no longer hold.
    if (8 * (count + 1) > 7 * slots.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Entry& e = slots[i];
        if (e.stamp != generation) {
            e.key = key;
            e.value = 0;
            e.stamp = generation;
            ++count;
            created = true;
            return e.value;
        }
        if (e.key == key) {
            created = false;
            return e.value;
        }
    }
}

void SequenceTable::Clear() {
    if (count == 0) return;
    count = 0;
    if (++generation == 0) {
        // After 2^32 - 1 clears the stamps start over.
        for (Entry& e : slots) e.stamp = 0;
        generation = 1;
    }
}

// Mask and shift must change before the reinsertion, because Home and the probing use them. Keys
// are distinct, so looking for a free slot is enough, and stale entries are dropped.
void SequenceTable::Grow() {
    std::vector<Entry> old(slots.size() * 2);
    old.swap(slots);
    mask = slots.size() - 1;
    --shift;
    const uint32_t oldGeneration = generation;
    generation = 1;
    for (const Entry& e : old) {
        if (e.stamp != oldGeneration) continue;
        size_t i = Home(e.key);
        while (slots[i].stamp == generation) i = (i + 1) & mask;
        slots[i] = {e.key, e.value, generation};
    }
}

int32_t& ScoreTable::Slot(const SequenceKey& key) {
    bool created;
    // This reference survives the insertion below, since parents is a separate table with its own
    // array.
    int32_t& value = scores.Slot(Pack(key), created);
    if (created && !key.empty()) {
        // A new child of the path one unit shorter.
        SequenceKey parent = key;
        const KeyUnit unit = parent.units[parent.length - 1];
        parent.pop_back();
        assert(unit < 64 * 7 && "units stay below N * N + N <= 420");
        bool newParent;
        int32_t& index = parents.Slot(Pack(parent), newParent);
        if (newParent) {
            // The index is stored rather than a pointer, as childSets may move when it grows.
            index = static_cast<int32_t>(childSets.size());
            childSets.push_back(ChildSet{});
        }
        // Unit 70 sets bit 6 of word 1.
        childSets[index].words[unit >> 6] |= uint64_t{1} << (unit & 63);
    }
    return value;
}

const ChildSet* ScoreTable::Children(const SequenceKey& parent) const {
    const int32_t* index = parents.Find(parent);
    return index == nullptr ? nullptr : &childSets[*index];
}

void ScoreTable::Clear() {
    scores.Clear();
    parents.Clear();
    childSets.clear();
}

// The set is copied, so it stays valid while deeper nodes add scores, but children scored after
// this call are missing from it.
ScoredChildren ScoredChildrenOfPath() {
    const ChildSet* set = scoreTable ? scoreTable->Children(searchPath) : nullptr;
    if (set == nullptr) return {ChildSet{}, false};
    return {*set, true};
}

void ReplaceScoreTable() {
    // Emptied in place: its arrays, grown to the largest selection so far, serve the
    // next one without growing again (and without the heap fragmenting around them).
    if (scoreTable) {
        scoreTable->Clear();
    } else {
        scoreTable = std::make_unique<ScoreTable>();
    }
}

// Absence and a stored score of 0 are different answers here.
std::optional<int32_t> LookUpScore(const SequenceKey& key) {
    if (!scoreTable) return std::nullopt;
    const int32_t* value = scoreTable->Find(key);
    if (value == nullptr) return std::nullopt;
    return *value;
}

// The reference holds only until another insertion makes the table grow, so a node should take it
// after its children are searched.
int32_t& ScoreSlot() {
    assert(scoreTable && "the score table exists from the first root selection on");
    return scoreTable->Slot(searchPath);
}

std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key) {
    const int32_t* value = threatCache.Find(key);
    if (value == nullptr) return std::nullopt;
    return *value;
}

// A fresh entry of 0 unpacks to depth 0 and result 0, which TrustedThreatResult accepts at any
// depth, so the caller must overwrite it before it is looked up.
ThreatCacheEntry& ThreatCacheSlot(const SequenceKey& key) { return threatCache.Slot(key); }

void ClearThreatCache() { threatCache.Clear(); }

// With N = 15 the settled limit is 225. An entry of depth 3 and result 226 answers 226 when asked
// at depth 3 and nothing at depth 4, while a result of 225 or less is returned at both.
std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize) {
    const int32_t settled = windowSize * windowSize;
    const int32_t result = EntryResult(entry);
    if (result <= settled) return result;           // a win or a settled no-win
    if (EntryDepth(entry) == depth) return settled + 1;  // unsettled, same remaining depth
    return std::nullopt;
}

}  // namespace threat
