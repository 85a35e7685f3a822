/*
 * Caches search results in a hash table of small buckets and picks the table's size from a memory
 * limit. Probe and Store both go through BucketOf, which allocates on demand, and both match
 * entries by CheckOf, so a key must be hashed and checked the same way on either path. When memory
 * cannot be had, probes miss and stores are dropped, and the search runs on without a table.
 */
#include "plus/search/transposition_table.h"

#include <cstdlib>

namespace plus {
namespace {

constexpr size_t MIB = size_t(1) << 20;
constexpr int64_t RESERVED_FOR_PROCESS = 32 * int64_t(MIB);
constexpr size_t MIN_TABLE = MIB;
constexpr size_t MAX_TABLE = 256 * MIB;
constexpr size_t DEFAULT_TABLE = 64 * MIB;

inline Bound BoundOf(const TableEntry& e) { return Bound(e.boundAndAge & 3); }
inline uint8_t AgeOf(const TableEntry& e) { return uint8_t(e.boundAndAge >> 2); }

}  // namespace

size_t TableBytesForMemory(int64_t maxMemoryBytes) {
    if (maxMemoryBytes <= 0) return DEFAULT_TABLE;
    const int64_t left = maxMemoryBytes - RESERVED_FOR_PROCESS;
    if (left < int64_t(MIN_TABLE)) return MIN_TABLE;
    // Doubling from 1 MiB keeps the size a power of two, which the bucket mask relies on: a 100
    // MiB limit leaves 68 and gives 64 MiB.
    size_t bytes = MIN_TABLE;
    while (bytes * 2 <= size_t(left) && bytes * 2 <= MAX_TABLE) bytes *= 2;
    return bytes;
}

TranspositionTable::~TranspositionTable() { std::free(entries_); }

void TranspositionTable::Resize(size_t bytes) { bytes_ = bytes; }

void TranspositionTable::Allocate() {
    std::free(entries_);
    entries_ = nullptr;
    allocated_ = 0;
    // calloc hands out fresh zero pages for a block this large without writing them,
    // and the process pays for a page only when an entry on it is first written.
    const size_t count = bytes_ / sizeof(TableEntry);
    entries_ = static_cast<TableEntry*>(std::calloc(count, sizeof(TableEntry)));
    if (entries_ == nullptr) return;
    // Set only on success, so after a failed allocation the next probe or store tries again.
    allocated_ = bytes_;
    // Works as a mask only for a power-of-two bucket count: 1 MiB holds 65536 entries, so 16384
    // buckets and mask 16383.
    bucketMask_ = count / BUCKET - 1;
}

uint64_t TranspositionTable::CheckOf(uint64_t key) const {
    // Never 0, so that a zero slot never matches.
    return (key ^ (epoch_ * 0x9e3779b97f4a7c15ULL)) | 1;
}

TableEntry* TranspositionTable::BucketOf(uint64_t key) {
    if (allocated_ != bytes_ || entries_ == nullptr) Allocate();
    if (entries_ == nullptr) return nullptr;
    return entries_ + (size_t(key >> 20) & bucketMask_) * BUCKET;
}

ProbeResult TranspositionTable::Probe(uint64_t key) {
    TableEntry* bucket = BucketOf(key);
    if (bucket == nullptr) return {false, Bound::NONE, 0, 0, -1};
    const uint64_t check = CheckOf(key);
    for (size_t i = 0; i < BUCKET; ++i) {
        const TableEntry& e = bucket[i];
        if (e.check != check) continue;
        return {true, BoundOf(e), e.depth, e.score, e.move};
    }
    return {false, Bound::NONE, 0, 0, -1};
}

void TranspositionTable::Store(uint64_t key, int32_t depth, Bound bound, int32_t score, int32_t move) {
    TableEntry* bucket = BucketOf(key);
    if (bucket == nullptr) return;
    const uint64_t check = CheckOf(key);
    // The same position, else the least worth keeping: an entry of an older search,
    // then the shallowest.
    TableEntry* victim = bucket;
    int32_t victimWorth = INT32_MAX;
    for (size_t i = 0; i < BUCKET; ++i) {
        TableEntry& e = bucket[i];
        if (e.check == check) {
            victim = &e;
            // Keep the known move when this search found none.
            if (move < 0) move = e.move;
            break;
        }
        // The mask makes the age difference survive the wrap of the 6-bit generation: now 2,
        // stored at 62, gives 4.
        const int32_t stale = (generation_ - AgeOf(e)) & 63;
        // Each search of age costs eight plies of depth, so a depth 10 entry two searches old is
        // worth -6 and goes before a fresh depth 0 one. An empty slot goes first, but the scan
        // continues because a later slot may hold the same position.
        const int32_t worth = e.check == 0 ? INT32_MIN : e.depth - 8 * stale;
        if (worth < victimWorth) {
            victimWorth = worth;
            victim = &e;
        }
    }
    victim->check = check;
    victim->score = score;
    victim->move = int16_t(move);
    // Clamped to 0..127 to fit the signed byte.
    victim->depth = int8_t(depth < 0 ? 0 : (depth > 127 ? 127 : depth));
    victim->boundAndAge = uint8_t(uint8_t(bound) | (generation_ << 2));
}

int32_t TranspositionTable::Usage() const {
    if (entries_ == nullptr || allocated_ == 0) return 0;
    const size_t count = allocated_ / sizeof(TableEntry);
    const size_t sample = count < 1000 ? count : 1000;
    int32_t used = 0;
    for (size_t i = 0; i < sample; ++i)
        if (entries_[i].check != 0 && AgeOf(entries_[i]) == generation_) ++used;
    return int32_t(used * 1000 / int32_t(sample));
}

}  // namespace plus
