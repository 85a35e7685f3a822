#pragma once
// Victory by continuous threats: a deepening threat-space search over fours and threes
// for a side named by the caller.
//
// The attacker plays only moves that make a four or an open three (ThreatsIfPlaced). The
// defender answers a four at its completing cell, and a three at any cell of the defence
// set of the attacker's threes (ThreeDefenceSet) or with any four of its own, which the
// attacker must then block. Every attacker node first asks FindVcfFor for a win by fours
// alone; the search itself adds the threes. A win is claimed only when every defender
// answer considered leads to a win again, and the answers considered are all the moves
// that do not lose at once: a defender stone outside the defence set that makes no four
// lets the attacker make an open four. So every claimed win is real.
//
// Each search object owns its table (a position hash over the window cells) and counts
// its own nodes; it is bounded by a node budget, by search::DeadlinePassed() (polled at
// every node, as FindVcfFor does) and by an optional stop check. The continuous-fours search it calls keeps process-wide state (the
// threat cache and sequence), so only one search of either kind runs at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/search_board.h"
#include "threat/direction_board.h"

namespace threat {

constexpr int32_t NO_VCT = -1;

struct VctLimits {
    int32_t maxDepth = 8;          // attacker threats in a line, besides the fours of FindVcfFor
    int64_t nodeBudget = 100000;   // nodes of one Find call
    int32_t vcfRequest = 3;        // FindVcfFor's request at every attacker node below the root
                                   // (the root asks with 8, its deepest)
    std::function<bool()> stop;    // optional: stop when it returns true (polled every 64 nodes)
};

struct VctResult {
    int32_t move = NO_VCT;  // the first move of a win (window move code), or NO_VCT
    int32_t depth = 0;      // the iteration that found it (0: FindVcfFor at the root), or the last one completed
    bool byFours = false;   // the win is FindVcfFor's, by fours alone
    int64_t nodes = 0;      // nodes searched by this call
    bool stopped = false;   // the budget, the clock or the stop check ended the call
    bool settled = false;   // no win, and no line was cut by the depth: none at any depth
    bool Won() const { return move != NO_VCT; }
};

// The moves worth trying against the opponent's win: every cell of its proof (the
// attacker's moves, every defender answer the search considered, and at each defender
// turn every cell that spoils one of the attacker's threes: a stone there now stops that
// three before it is made) and the mover's own fours and threes, each once, in scan order
// (x outer, y inner).
struct Refutations {
    VctResult threat;            // the opponent's search
    std::vector<int32_t> cells;  // empty when the opponent has no win
    bool complete = false;       // the whole proof was walked (else the set may miss cells)
};

class VctSearch {
public:
    // A table of 2^tableBits entries (16 bytes each).
    explicit VctSearch(int32_t tableBits = 18);

    // Whether attacker (+1 or -1), moving now on the board, wins by continuous threats.
    // Window size and rule come from board::boardRules. The board is unchanged on return.
    VctResult Find(const board::SearchBoard& board, int32_t attacker, const VctLimits& limits);

    // Whether the opponent of the side to move has a win, as if it moved now, and the
    // cells whose stone may stop it. A stone elsewhere leaves every line of the proof as
    // it was, though it can still matter by giving the mover a four later in a line; the
    // caller tries each candidate (Find for the opponent after it).
    Refutations RefutationsOf(const board::SearchBoard& board, int32_t opponent, const VctLimits& limits);

    // Empties the table (results stay valid across calls of one window size and rule,
    // which the hash includes).
    void Clear();

    int64_t TotalNodes() const { return totalNodes; }

private:
    struct Entry {
        uint64_t key;
        int16_t move;   // the winning move of an attacker node
        uint8_t depth;  // the remaining depth a no-win was searched to
        uint8_t kind;   // EMPTY, WIN or NO_WIN
    };
    static_assert(sizeof(Entry) == 16);

    enum : uint8_t { EMPTY = 0, WIN = 1, NO_WIN = 2 };
    static constexpr uint8_t SETTLED = 255;  // depth of a no-win that no depth changes

    bool Stopped();
    // The attacker to move, with depth threats left: a winning move, or NO_VCT.
    int32_t AttackNode(int32_t depth);
    int32_t AttackBody(int32_t depth);
    // The defender to move: whether every answer loses.
    bool DefenceNode(int32_t depth);
    bool DefenceBody(int32_t depth);
    // The answers that do not lose at once, in the order tried; -1 when the attacker
    // threatens nothing.
    int32_t DefenderAnswers(int32_t* out);
    int32_t AttackerMoves(int32_t* out);
    int32_t Neighbourhood(int32_t x, int32_t y) const;
    void Play(int32_t code, int32_t side);
    void TakeBack(int32_t code, int32_t side);
    Entry* Probe(uint64_t key);
    void Store(uint64_t key, uint8_t kind, int32_t move, int32_t depth);
    void CollectProof(bool attackerToMove, std::vector<uint8_t>& marks, int64_t& budget);

    std::vector<Entry> table;
    uint64_t mask;
    int64_t totalNodes = 0;

    // One call's state.
    board::SearchBoard work{};
    DirectionBoard dir{};
    const VctLimits* limits = nullptr;
    int32_t n = 0;
    int32_t attacker = 1;
    uint64_t hash = 0;
    int64_t nodes = 0;
    bool stopped = false;
    bool cut = false;  // a no-win below the current node was cut by the depth limit
    int32_t rootStones = 0;
    // By ply: the last answer that refuted a threat, the last threat that won; tried first.
    std::array<int16_t, board::MAX_WINDOW * board::MAX_WINDOW + 1> killers{};
    int32_t Ply() const { return work.stoneCount - rootStones; }
};

}  // namespace threat
