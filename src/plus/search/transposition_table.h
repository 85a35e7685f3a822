#pragma once
// The transposition table of Korvessa Plus: positions by their Zobrist key, with the
// depth searched, the kind of bound, the score and the best move.
//
// The memory is allocated lazily, at the first probe after a resize, and never
// cleared by writing it: a fresh allocation comes from the system as zero pages, and
// forgetting everything (a new board size, yxhashclear) advances the table's epoch,
// which is mixed into every stored key so that older entries no longer match. Each
// search also advances the generation, which steers replacement toward stale entries.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plus {

enum class Bound : uint8_t { NONE = 0, UPPER = 1, LOWER = 2, EXACT = 3 };

struct TableEntry {
    uint64_t check;       // key ^ epoch key; 0 for a slot never written
    int32_t score;        // relative to the node: wins and losses as distance from it
    int16_t move;         // the searcher's move (Korvessa Plus: a pattern board cell), or -1
    int8_t depth;
    uint8_t boundAndAge;  // bound in the low 2 bits, generation in the high 6
};
static_assert(sizeof(TableEntry) == 16);

struct ProbeResult {
    bool found;
    Bound bound;
    int32_t depth;
    int32_t score;
    int32_t move;
};

// The table's size for INFO max_memory: what is left after 32 MiB for the rest of the
// process, rounded down to a power of two, at most 256 MiB, at least 1 MiB; 64 MiB when
// no limit was sent (0 or less).
size_t TableBytesForMemory(int64_t maxMemoryBytes);

class TranspositionTable {
public:
    TranspositionTable() = default;
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // Takes effect at the next probe or store; the same size keeps the entries.
    void Resize(size_t bytes);
    size_t Bytes() const { return bytes_; }

    void NewSearch() { generation_ = (generation_ + 1) & 63; }
    void ForgetAll() { ++epoch_; }  // entries of earlier epochs never match again

    ProbeResult Probe(uint64_t key);
    void Store(uint64_t key, int32_t depth, Bound bound, int32_t score, int32_t move);

    // Entries written in this generation out of the first thousand slots, in per mille.
    int32_t Usage() const;

private:
    static constexpr size_t BUCKET = 4;  // entries per bucket, one cache line
    TableEntry* BucketOf(uint64_t key);
    uint64_t CheckOf(uint64_t key) const;
    void Allocate();

    TableEntry* entries_ = nullptr;
    size_t bytes_ = 0;        // wanted size
    size_t allocated_ = 0;    // size of entries_
    size_t bucketMask_ = 0;
    uint64_t epoch_ = 0;
    uint8_t generation_ = 0;
};

}  // namespace plus
