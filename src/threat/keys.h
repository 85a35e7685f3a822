#pragma once
// Keys made of move sequences, and the two tables kept under them: the score table of
// the negamax (one per root selection) and the threat cache of the threat searches.
#include <cassert>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace threat {

// One move: its window move code plus N, so that no unit is 0.
using KeyUnit = char16_t;

inline KeyUnit MakeKeyUnit(int32_t moveCode, int32_t windowSize) {
    return static_cast<KeyUnit>(moveCode + windowSize);
}

// The longest keys: a negamax path of 13 moves (the root move and twelve plies below
// it), a threat line of ten units (five attacker moves and five replies).
constexpr size_t KEY_CAPACITY = 15;

// A sequence of units held in place. The units past the length are always 0, so two
// keys are equal exactly when their 32 bytes are, and a key hashes as four words.
struct SequenceKey {
    KeyUnit units[KEY_CAPACITY] = {};
    uint16_t length = 0;

    SequenceKey() = default;
    SequenceKey(std::initializer_list<KeyUnit> list) {
        assert(list.size() <= KEY_CAPACITY);
        for (const KeyUnit unit : list) units[length++] = unit;
    }
    SequenceKey(size_t count, KeyUnit unit) {
        assert(count <= KEY_CAPACITY);
        for (; length < count; ++length) units[length] = unit;
    }

    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    const KeyUnit* begin() const { return units; }
    const KeyUnit* end() const { return units + length; }
    KeyUnit operator[](size_t i) const { return units[i]; }

    // Lines of play are bounded by the search depth (at most 13 units); a longer key
    // would write past the array, so that stops the process in every build.
    void push_back(KeyUnit unit) {
        if (length >= KEY_CAPACITY) std::abort();
        units[length++] = unit;
    }
    void pop_back() { units[--length] = 0; }
    void clear() { *this = SequenceKey{}; }
};
static_assert(sizeof(SequenceKey) == 32, "a key is four 64-bit words");

bool operator==(const SequenceKey& a, const SequenceKey& b);
// Unit by unit, a shorter key before its extensions (an order for sorted listings).
bool operator<(const SequenceKey& a, const SequenceKey& b);

// h = h * 5 + u over the units, then times the length (mod 2^32).
uint32_t SequenceHash(const SequenceKey& key);

// Even positions (attacker moves) sorted among themselves, odd positions (replies)
// likewise: transposed threat lines share one key.
SequenceKey CanonicalThreatKey(const SequenceKey& line);

// A key as a table holds it: up to 14 units of 9 bits (units are below 512 and never
// 0), seven to a word, the unused fields 0. The length is the number of non-zero fields.
struct PackedKey {
    uint64_t low;
    uint64_t high;
    bool operator==(const PackedKey& o) const { return low == o.low && high == o.high; }
};
constexpr size_t PACKED_UNITS = 14;
constexpr uint32_t PACKED_UNIT_LIMIT = 512;
PackedKey Pack(const SequenceKey& key);
SequenceKey Unpack(const PackedKey& packed);

// A table from keys to 32-bit values: open addressing with linear probing over a
// power-of-two array that doubles when seven eighths full. A generation stamp per entry
// lets Clear empty it at once, keeping the array for the next fill. Which slot a key
// takes is never observed: only look-up, insert-or-get with 0, overwrite and clear are.
class SequenceTable {
public:
    SequenceTable();

    const int32_t* Find(const SequenceKey& key) const { return Find(Pack(key)); }
    int32_t& Slot(const SequenceKey& key) {  // created as 0 when absent
        bool created;
        return Slot(Pack(key), created);
    }
    const int32_t* Find(const PackedKey& key) const;
    // Slot, telling whether the entry was created by this call.
    int32_t& Slot(const PackedKey& key, bool& created);
    // Asks the processor to fetch the key's home slot ahead of a Slot or Find.
    void Prefetch(const PackedKey& key) const { __builtin_prefetch(&slots[Home(key)]); }
    void Clear();
    size_t size() const { return count; }
    bool empty() const { return count == 0; }

    // The entries in slot order, as (key, value) pairs.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<SequenceKey, int32_t>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;
        Iterator(const SequenceTable* owner, size_t start) : table(owner), index(start) { Skip(); }
        value_type operator*() const { return {Unpack(table->slots[index].key), table->slots[index].value}; }
        Iterator& operator++() {
            ++index;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        void Skip() {
            while (index < table->slots.size() && table->slots[index].stamp != table->generation) ++index;
        }
        const SequenceTable* table;
        size_t index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, slots.size()); }

private:
    struct Entry {
        PackedKey key;
        int32_t value;
        uint32_t stamp;  // the entry is live when it equals the table's generation
    };
    static_assert(sizeof(Entry) == 24);
    size_t Home(const PackedKey& key) const;
    void Grow();

    std::vector<Entry> slots;
    size_t mask;
    int32_t shift;  // 64 - log2 of the slot count
    size_t count;
    uint32_t generation;
};

// The moves from the negamax root to the current node. Empty outside searches.
extern SequenceKey searchPath;
// The current threat line: attacker move, reply, attacker move, reply, ...
extern SequenceKey threatSequence;

// searchPath followed by unit: the score-table key of a candidate child.
inline SequenceKey ChildPathKey(KeyUnit unit) {
    SequenceKey key = searchPath;
    key.push_back(unit);
    return key;
}

// The units of the children of one path that have a score (units below 448).
struct ChildSet {
    uint64_t words[7];
    bool Has(KeyUnit unit) const { return (words[unit >> 6] >> (unit & 63)) & 1u; }
};

// The negamax's table: scores under search paths, and for every path the set of its
// children that have a score. A node scanning its cells asks the table only for the
// children in that set; for every other cell the answer is absence all the same.
class ScoreTable {
public:
    const int32_t* Find(const SequenceKey& key) const { return scores.Find(key); }
    int32_t& Slot(const SequenceKey& key);  // created as 0 when absent
    const ChildSet* Children(const SequenceKey& parent) const;  // nullptr: no child scored
    void Prefetch(const SequenceKey& key) const { scores.Prefetch(Pack(key)); }
    void Clear();
    size_t size() const { return scores.size(); }
    bool empty() const { return scores.empty(); }
    SequenceTable::Iterator begin() const { return scores.begin(); }  // the scores, as (key, value)
    SequenceTable::Iterator end() const { return scores.end(); }

private:
    SequenceTable scores;
    SequenceTable parents;  // a path with scored children -> its index in childSets
    std::vector<ChildSet> childSets;
};

extern std::unique_ptr<ScoreTable> scoreTable;  // the one live table
void ReplaceScoreTable();  // an empty table: the one live table emptied, or made at the first call
std::optional<int32_t> LookUpScore(const SequenceKey& key);
int32_t& ScoreSlot();  // the entry under searchPath, created as 0 when absent
// A node that will store its score fetches its slot early: the table is large and the
// slot is far from everything else the node reads.
inline void PrefetchScoreSlot() {
    if (scoreTable) scoreTable->Prefetch(searchPath);
}

// The look-ups of one node: FindChildScore(children, unit) finds what
// LookUpScore(ChildPathKey(unit)) finds, for the searchPath that ScoredChildrenOfPath
// read; nullptr for absence.
struct ScoredChildren {
    ChildSet set;
    bool any;
};
ScoredChildren ScoredChildrenOfPath();
inline const int32_t* FindChildScore(const ScoredChildren& children, KeyUnit unit) {
    if (!children.any || !children.set.Has(unit)) return nullptr;
    return scoreTable->Find(ChildPathKey(unit));
}

// Packed threat-cache value: remaining depth in bits 16-31, result in bits 0-15.
using ThreatCacheEntry = int32_t;
constexpr ThreatCacheEntry MakeThreatCacheEntry(int32_t depth, int32_t result) {
    return (depth << 16) | result;
}
constexpr int32_t EntryResult(ThreatCacheEntry e) { return e & 0xffff; }
constexpr int32_t EntryDepth(ThreatCacheEntry e) { return (e >> 16) & 0xffff; }

using ThreatCache = SequenceTable;
extern ThreatCache threatCache;  // lives for the process; emptied by each threat search
std::optional<ThreatCacheEntry> LookUpThreat(const SequenceKey& key);
ThreatCacheEntry& ThreatCacheSlot(const SequenceKey& key);  // created as 0 when absent
void ClearThreatCache();

// The trust rule: a win or a settled no-win (result <= N*N) holds at any depth, an
// unsettled no-win only for a node of the same remaining depth. Returns the result
// to answer with, or nothing when the entry must be ignored.
std::optional<int32_t> TrustedThreatResult(ThreatCacheEntry entry, int32_t depth, int32_t windowSize);

}  // namespace threat
