#include "threat/vct.h"

#include <algorithm>
#include <array>

#include "board/rules.h"
#include "search/clock.h"
#include "threat/three_detectors.h"
#include "threat/vcf.h"

namespace threat {
namespace {

constexpr int32_t CELLS = MAX_WINDOW * MAX_WINDOW;
constexpr int32_t MAX_PLY = 128;         // stones a line may add below the root
constexpr int32_t ROOT_VCF_REQUEST = 8;  // FindVcfFor's deepest: four fours before the decisive move

constexpr uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Position hash keys: [side index][x * MAX_WINDOW + y], then the salts.
struct HashKeys {
    uint64_t stones[2][CELLS];
    uint64_t defenceNode;  // a defender-to-move node
    uint64_t secondAttacker;
    uint64_t exactFive;
    uint64_t window[MAX_WINDOW + 1];
    uint64_t request[16];
};

constexpr HashKeys MakeHashKeys() {
    HashKeys k{};
    uint64_t state = 0x4b6f727665737361ull;
    for (auto& side : k.stones)
        for (uint64_t& key : side) key = SplitMix(state);
    k.defenceNode = SplitMix(state);
    k.secondAttacker = SplitMix(state);
    k.exactFive = SplitMix(state);
    for (uint64_t& key : k.window) key = SplitMix(state);
    for (uint64_t& key : k.request) key = SplitMix(state);
    return k;
}
constexpr HashKeys HASH_KEYS = MakeHashKeys();

inline uint64_t StoneKey(int32_t code, int32_t side, int32_t n) {
    return HASH_KEYS.stones[LineSide(side)][(code % n) * MAX_WINDOW + code / n];
}

// Ordering rank of an attacking move: double threats first, then fours, then threes.
int32_t Rank(ThreatShape shape) {
    switch (shape) {
        case ThreatShape::FIVE:
        case ThreatShape::OPEN_FOUR:
        case ThreatShape::DOUBLE_FOUR: return 6;
        case ThreatShape::FOUR_THREE: return 5;
        case ThreatShape::DOUBLE_THREE: return 4;
        case ThreatShape::FOUR: return 3;
        case ThreatShape::THREE: return 2;
        default: return 0;
    }
}

// Calls visit(x, y) for every cell of the columns in scan order.
template <typename Visit>
void ForEachCell(const CellColumns& cells, Visit visit) {
    for (uint32_t xs = cells.used; xs != 0; xs &= xs - 1) {
        const int32_t x = __builtin_ctz(xs);
        for (uint32_t ys = cells.columns[x]; ys != 0; ys &= ys - 1) visit(x, __builtin_ctz(ys));
    }
}

// Moves the listed cell to the front, keeping the order of the others.
void PutFirst(int32_t* cells, int32_t count, int32_t cell) {
    for (int32_t i = 0; i < count; ++i) {
        if (cells[i] != cell) continue;
        for (; i > 0; --i) cells[i] = cells[i - 1];
        cells[0] = cell;
        return;
    }
}

}  // namespace

VctSearch::VctSearch(int32_t tableBits) : table(size_t(1) << tableBits), mask((uint64_t(1) << tableBits) - 1) {}

void VctSearch::Clear() { std::fill(table.begin(), table.end(), Entry{}); }

VctSearch::Entry* VctSearch::Probe(uint64_t key) {
    Entry& e = table[key & mask];
    return e.kind != EMPTY && e.key == key ? &e : nullptr;
}

void VctSearch::Store(uint64_t key, uint8_t kind, int32_t move, int32_t depth) {
    Entry& e = table[key & mask];
    e = {key, int16_t(move), uint8_t(std::min(depth, int32_t(SETTLED))), kind};
}

void VctSearch::Play(int32_t code, int32_t side) {
    PlaceDirectionStone(dir, code % n, code / n, side);
    ++work.stoneCount;
    hash ^= StoneKey(code, side, n);
}

void VctSearch::TakeBack(int32_t code, int32_t side) {
    RemoveDirectionStone(dir, code % n, code / n, side);
    --work.stoneCount;
    hash ^= StoneKey(code, side, n);
}

bool VctSearch::Stopped() {
    if (stopped) return true;
    // Every node checks the budget; the clock is read every 8 nodes (FindVcfFor reads it
    // at each of its own), the stop check every 64.
    if (nodes >= limits->nodeBudget || ((nodes & 7) == 0 && search::DeadlinePassed()) ||
        (limits->stop && (nodes & 63) == 0 && limits->stop())) {
        stopped = true;
    }
    return stopped;
}

VctResult VctSearch::Find(const board::SearchBoard& board, int32_t side, const VctLimits& lim) {
    limits = &lim;
    n = board::boardRules.windowSize;
    attacker = side;
    work = board;
    BuildDirectionBoard(dir, work);
    hash = HASH_KEYS.window[n] ^ HASH_KEYS.request[lim.vcfRequest & 15];
    if (board::boardRules.exactFive) hash ^= HASH_KEYS.exactFive;
    if (side < 0) hash ^= HASH_KEYS.secondAttacker;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (board.cells[x][y] != 0) hash ^= StoneKey(x + n * y, board.cells[x][y], n);
        }
    }
    nodes = 0;
    stopped = false;
    rootStones = work.stoneCount;
    killers.fill(-1);

    VctResult result;
    // 1. A win by fours alone, searched to FindVcfFor's full depth: the certain kind.
    if (!Stopped()) {
        const int32_t vcf = FindVcfForOn(work, dir, side, ROOT_VCF_REQUEST);
        if (search::searchClock.timedOut) stopped = true;
        if (vcf < n * n) {
            result.move = vcf;
            result.byFours = true;
            Store(hash, WIN, vcf, SETTLED);  // the proof walk starts from the table
        }
    }
    // 2. Deepening over threes and fours.
    for (int32_t depth = 1; depth <= lim.maxDepth && !result.Won() && !stopped; ++depth) {
        cut = false;
        const int32_t move = AttackNode(depth);
        if (stopped) break;
        result.depth = depth;
        if (move != NO_VCT) {
            result.move = move;
            break;
        }
        if (!cut) {  // nothing was cut by the depth: a deeper iteration finds nothing more
            result.settled = true;
            break;
        }
    }
    result.nodes = nodes;
    result.stopped = stopped;
    totalNodes += nodes;
    return result;
}

int32_t VctSearch::AttackNode(int32_t depth) {
    if (Stopped()) return NO_VCT;
    if (Ply() >= MAX_PLY) {  // a long chain of counter-fours: bounds the stack
        cut = true;
        return NO_VCT;
    }
    ++nodes;
    const uint64_t key = hash;
    if (const Entry* e = Probe(key)) {
        if (e->kind == WIN) return e->move;
        if (e->depth >= depth) {
            if (e->depth != SETTLED) cut = true;
            return NO_VCT;
        }
    }
    const bool outerCut = cut;
    cut = false;
    const int32_t move = AttackBody(depth);
    if (!stopped) Store(key, move != NO_VCT ? WIN : NO_WIN, move, cut ? depth : SETTLED);
    cut = cut || outerCut;
    return move;
}

int32_t VctSearch::AttackBody(int32_t depth) {
    // 1. The attacker completes five; the defender completes five in two places.
    const int32_t own = ScanFours(dir, attacker);
    if (own != 0) return own & 0xffff;
    const int32_t other = ScanFours(dir, -attacker);
    if (other >= WIN_FLAG) return NO_VCT;

    // 2. A win by fours alone. The clock it polls is the search's too: a result cut by
    //    the deadline is no verdict.
    const int32_t vcf = FindVcfForOn(work, dir, attacker, limits->vcfRequest);
    if (search::searchClock.timedOut) stopped = true;
    if (vcf < n * n) return vcf;
    if (depth == 0) {
        cut = true;
        return NO_VCT;
    }

    // 3. The defender's four: the block is the only move, and it must leave a threat.
    if (other != 0) {
        const int32_t block = other & 0xffff;
        Play(block, attacker);
        const bool won = DefenceNode(depth);
        TakeBack(block, attacker);
        return won ? block : NO_VCT;
    }

    // 4. Every four and three, double threats first.
    int32_t moves[CELLS];
    const int32_t count = AttackerMoves(moves);
    int16_t& killer = killers[Ply()];
    PutFirst(moves, count, killer);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t move = moves[i];
        Play(move, attacker);
        const bool won = DefenceNode(depth - 1);
        TakeBack(move, attacker);
        if (won) {
            killer = int16_t(move);
            return move;
        }
        if (stopped) break;
    }
    return NO_VCT;
}

int32_t VctSearch::AttackerMoves(int32_t* out) {
    CellColumns fours, threes;
    FourMakingCells(dir, attacker, fours);
    ThreeMakingCells(dir, attacker, threes);
    CellColumns cells{};
    for (int32_t x = 0; x < n; ++x) cells.columns[x] = fours.columns[x] | threes.columns[x];
    cells.used = fours.used | threes.used;

    int32_t ranks[CELLS];
    int32_t count = 0;
    ForEachCell(cells, [&](int32_t x, int32_t y) {
        const StoneThreats threats = ThreatsIfPlaced(dir, x, y, attacker);
        const int32_t rank = Rank(threats.shape);
        if (rank == 0) return;
        out[count] = x + n * y;
        ranks[count++] = rank * 64 + Neighbourhood(x, y);
    });
    // Stable by rank: within a rank the scan order stays.
    int32_t order[CELLS];
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order, order + count, [&](int32_t a, int32_t b) { return ranks[a] > ranks[b]; });
    int32_t sorted[CELLS];
    for (int32_t i = 0; i < count; ++i) sorted[i] = out[order[i]];
    std::copy(sorted, sorted + count, out);
    return count;
}

// Within a rank, cells among more of the attacker's stones first: the square of side 5
// around the cell, the inner square of side 3 counting twice.
int32_t VctSearch::Neighbourhood(int32_t x, int32_t y) const {
    int32_t score = 0;
    for (int32_t dx = -2; dx <= 2; ++dx) {
        const int32_t cx = x + dx;
        if (cx < 0 || cx >= n) continue;
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const int32_t cy = y + dy;
            if (cy < 0 || cy >= n || DirectionCell(dir, cx, cy) != attacker) continue;
            score += (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) ? 2 : 1;
        }
    }
    return std::min(score, 63);
}

int32_t VctSearch::DefenderAnswers(int32_t* out) {
    // A four: its completing cell is the only answer (the defender has no four to make
    // five with first, see DefenceNode).
    const int32_t own = ScanFours(dir, attacker);
    if (own != 0) {
        out[0] = own & 0xffff;
        return 1;
    }
    // A three: the cells of its defence set, then every four of the defender's own.
    const ThreeDefence defence = ThreeDefenceSet(dir, attacker);
    if (!defence.threatened) return -1;
    int32_t count = 0;
    for (int32_t i = 0; i < defence.count; ++i) out[count++] = defence.cells[i];
    CellColumns fours;
    FourMakingCells(dir, -attacker, fours);
    ForEachCell(fours, [&](int32_t x, int32_t y) {
        const int32_t code = x + n * y;
        if (FourMadeIfPlaced(dir, x, y, -attacker) == 0) return;
        if (std::find(defence.cells, defence.cells + defence.count, code) != defence.cells + defence.count) return;
        out[count++] = code;
    });
    return count;
}

bool VctSearch::DefenceNode(int32_t depth) {
    if (Stopped()) return false;
    ++nodes;
    const uint64_t key = hash ^ HASH_KEYS.defenceNode;
    if (const Entry* e = Probe(key)) {
        if (e->kind == WIN) return true;
        if (e->depth >= depth) {
            if (e->depth != SETTLED) cut = true;
            return false;
        }
    }
    const bool outerCut = cut;
    cut = false;
    const bool won = DefenceBody(depth);
    if (!stopped) Store(key, won ? WIN : NO_WIN, 0, cut ? depth : SETTLED);
    cut = cut || outerCut;
    return won;
}

bool VctSearch::DefenceBody(int32_t depth) {
    // 1. The defender completes five first; two completing cells of the attacker's
    //    cannot both be taken.
    if (ScanFours(dir, -attacker) != 0) return false;
    if (ScanFours(dir, attacker) >= WIN_FLAG) return true;

    // 2. Every answer that does not lose at once must lose to the search.
    int32_t answers[CELLS];
    const int32_t count = DefenderAnswers(answers);
    if (count < 0) return false;  // no threat: the defender moves freely
    int16_t& killer = killers[Ply()];
    PutFirst(answers, count, killer);
    for (int32_t i = 0; i < count; ++i) {
        Play(answers[i], -attacker);
        const bool won = AttackNode(depth) != NO_VCT;
        TakeBack(answers[i], -attacker);
        if (!won) {
            killer = int16_t(answers[i]);
            return false;
        }
    }
    return true;
}

void VctSearch::CollectProof(bool attackerToMove, std::vector<uint8_t>& marks, int64_t& budget) {
    if (--budget < 0 || stopped) return;
    if (attackerToMove) {
        int32_t move = NO_VCT;
        if (const Entry* e = Probe(hash); e != nullptr && e->kind == WIN) move = e->move;
        if (move == NO_VCT) {
            cut = false;
            move = AttackNode(limits->maxDepth);
        }
        if (move == NO_VCT) {
            budget = -1;  // the proof is lost (a budget ran out): the walk is incomplete
            return;
        }
        marks[move] = 1;
        if (ScanFours(dir, attacker) != 0 && move == (ScanFours(dir, attacker) & 0xffff)) return;  // five
        Play(move, attacker);
        CollectProof(false, marks, budget);
        TakeBack(move, attacker);
        return;
    }
    if (ScanFours(dir, attacker) >= WIN_FLAG) {
        // Two completing cells: each is a cell where a stone of the mover's, put there
        // now, would have counted.
        CellColumns fours;
        FourMakingCells(dir, attacker, fours);
        ForEachCell(fours, [&](int32_t x, int32_t y) {
            if (ThreatsIfPlaced(dir, x, y, attacker).fives > 0) marks[x + n * y] = 1;
        });
        return;
    }
    // Each of the attacker's threes, not only their common defence: a stone put there
    // before the threat is made spoils one of them.
    CellColumns stops;
    OpenFourStoppingCells(dir, attacker, stops);
    ForEachCell(stops, [&](int32_t x, int32_t y) { marks[x + n * y] = 1; });
    int32_t answers[CELLS];
    const int32_t count = DefenderAnswers(answers);
    for (int32_t i = 0; i < count; ++i) {
        marks[answers[i]] = 1;
        Play(answers[i], -attacker);
        CollectProof(true, marks, budget);
        TakeBack(answers[i], -attacker);
    }
}

Refutations VctSearch::RefutationsOf(const board::SearchBoard& board, int32_t opponent, const VctLimits& lim) {
    Refutations r;
    r.threat = Find(board, opponent, lim);
    if (!r.threat.Won()) return r;

    // 1. The proof: the opponent's moves and every answer considered, found again from
    //    the table (or searched again where an entry was overwritten).
    std::vector<uint8_t> marks(size_t(n) * n, 0);
    int64_t budget = 20000;
    nodes = 0;
    CollectProof(true, marks, budget);
    r.complete = budget >= 0 && !stopped;
    r.threat.nodes += nodes;
    totalNodes += nodes;

    // 2. The mover's own fours and threes.
    const int32_t mover = -opponent;
    CellColumns fours, threes;
    FourMakingCells(dir, mover, fours);
    ThreeMakingCells(dir, mover, threes);
    ForEachCell(fours, [&](int32_t x, int32_t y) {
        if (FourMadeIfPlaced(dir, x, y, mover) != 0) marks[x + n * y] = 1;
    });
    ForEachCell(threes, [&](int32_t x, int32_t y) { marks[x + n * y] = 1; });

    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (marks[x + n * y] && DirectionCell(dir, x, y) == 0) r.cells.push_back(x + n * y);
        }
    }
    return r;
}

}  // namespace threat
