#pragma once
// The continuous-fours searches as first written, on the oracle detectors and tables,
// kept unchanged as the oracle of the fast search.
#include <cstdint>

#include "board/rules.h"
#include "board/search_board.h"
#include "search/clock.h"
#include "threat/reference_detectors.h"
#include "threat/reference_keys.h"

namespace threat_reference {

// Results: 0..N*N-1 the first attacking move of a win; otherwise no win.
inline int32_t NoWinSettled(int32_t windowSize) { return windowSize * windowSize; }
inline int32_t NoWinUnsettled(int32_t windowSize) { return windowSize * windowSize + 1; }

// Set at the start of each deepening iteration, cleared by every node cut by the depth limit.

// depth is a request code: 8 runs iterations 1..5, any other value >= 4 runs 1..4,
// 1..3 run up to that value, 0 runs nothing. The board is unchanged on return.
inline int32_t FindVcf(board::SearchBoard& board, int32_t depth);
inline int32_t FindVcfFor(board::SearchBoard& board, int32_t side, int32_t depth);

// One node below an iteration's root, with remaining depth.
inline int32_t VcfNode(board::SearchBoard& board, DirectionBoard& dir, int32_t depth);
inline int32_t VcfNodeFor(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth);

}  // namespace threat_reference

namespace threat_reference {

inline bool vcfExhaustive = false;

// Side argument of the shared code: FindVcf takes the attacker from the stone
// count's parity at every root and node, FindVcfFor passes a fixed side.
constexpr int32_t SIDE_TO_MOVE = 0;

inline int32_t AttackerOf(const board::SearchBoard& board, int32_t side) {
    return side == SIDE_TO_MOVE ? board::SideToMove(board) : side;
}

// A stone on the direction board is counted on the search board, whose cells the
// threat search never writes.
inline void Place(board::SearchBoard& board, DirectionBoard& dir, int32_t code, int32_t value, int32_t n) {
    SetDirectionCell(dir, code % n, code / n, value, n);
    ++board.stoneCount;
}

inline void TakeBack(board::SearchBoard& board, DirectionBoard& dir, int32_t code, int32_t n) {
    SetDirectionCell(dir, code % n, code / n, 0, n);
    --board.stoneCount;
}

// Stores the node's result under the key of the current line; every trial stone has
// been taken back and its units removed, so this is the key the node looked up.
inline int32_t Store(int32_t depth, int32_t result) {
    ThreatCacheSlot(CanonicalThreatKey(threatSequence)) = MakeThreatCacheEntry(depth, result);
    return result;
}

inline int32_t NoWin(int32_t depth, int32_t n) {
    return Store(depth, vcfExhaustive ? NoWinSettled(n) : NoWinUnsettled(n));
}

inline int32_t Node(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth);

// The attacker's stone at `move` made a four whose completing cell is `reply`: the
// defender takes that cell and the line goes on one level down. The reply is taken
// back here; the caller takes back its own move.
inline int32_t Descend(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t attacker,
                int32_t move, int32_t reply, int32_t depth, int32_t n) {
    Place(board, dir, reply, -attacker, n);
    threatSequence.push_back(MakeKeyUnit(move, n));
    threatSequence.push_back(MakeKeyUnit(reply, n));
    const int32_t g = Node(board, dir, side, depth - 1);
    threatSequence.resize(threatSequence.size() - 2);
    TakeBack(board, dir, reply, n);
    return g;
}

// One node of remaining depth 1 or more, at an iteration's root or below it.
inline int32_t NodeBody(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t attacker,
                 int32_t depth) {
    const int32_t n = board::boardRules.windowSize;
    const int32_t settled = NoWinSettled(n);

    // 1. A cached verdict for the same stones.
    if (const auto entry = LookUpThreat(CanonicalThreatKey(threatSequence))) {
        if (const auto trusted = TrustedThreatResult(*entry, depth, n)) return *trusted;
    }

    // 2. The attacker completes five.
    const int32_t completion = ScanFours(dir, attacker);
    if (completion != 0) return Store(depth, completion & 0xffff);

    // 3. The defender's fours.
    const int32_t defence = ScanFours(dir, -attacker);
    if (defence >= WIN_FLAG) return NoWin(depth, n);  // one block cannot stop them all

    if (defence != 0) {
        // 4. Forced block: the only move that does not lose at once.
        const int32_t block = defence & 0xffff;
        const int32_t bx = block % n;
        const int32_t by = block / n;
        Place(board, dir, block, attacker, n);
        if (OpenFourAt(dir, bx, by)) {
            TakeBack(board, dir, block, n);
            return Store(depth, block);
        }
        const int32_t four = FourMadeAt(dir, bx, by);
        if (four == 0) {
            TakeBack(board, dir, block, n);
            return NoWin(depth, n);
        }
        const int32_t g = Descend(board, dir, side, attacker, block, four & 0xffff, depth, n);
        TakeBack(board, dir, block, n);
        if (g < settled) return Store(depth, block);
        return NoWin(depth, n);
    }

    // 5. Free attack, in scan order x outer, y inner: open fours first, then fours.
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (dir.rows[x][y] != 0) continue;
            const int32_t move = x + n * y;
            Place(board, dir, move, attacker, n);
            const int32_t open = OpenFourAt(dir, x, y);
            TakeBack(board, dir, move, n);
            if (open) return Store(depth, move);
        }
    }
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (dir.rows[x][y] != 0) continue;
            const int32_t move = x + n * y;
            Place(board, dir, move, attacker, n);
            const int32_t four = FourMadeAt(dir, x, y);
            int32_t g = NoWinUnsettled(n);
            if (four != 0) g = Descend(board, dir, side, attacker, move, four & 0xffff, depth, n);
            TakeBack(board, dir, move, n);
            if (g < settled) return Store(depth, move);
        }
    }

    // 6. No win.
    return NoWin(depth, n);
}

// A node below an iteration's root: the entry poll, then the depth-0 rule.
inline int32_t Node(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth) {
    const int32_t n = board::boardRules.windowSize;
    if (search::DeadlinePassed()) return NoWinUnsettled(n);
    if (depth == 0) {
        vcfExhaustive = false;  // the depth limit cut this iteration
        return NoWinUnsettled(n);
    }
    return NodeBody(board, dir, side, AttackerOf(board, side), depth);
}

// Iterative deepening by recursion: each level empties the cache, runs the shallower
// iterations, and runs its own only when they found neither a win nor a settled no-win.
inline int32_t Deepen(board::SearchBoard& board, int32_t side, int32_t request) {
    const int32_t n = board::boardRules.windowSize;
    if (search::DeadlinePassed()) return NoWinUnsettled(n);

    // 1. Request code to iteration depth.
    if (request <= 0) {
        vcfExhaustive = false;
        return NoWinUnsettled(n);
    }
    const int32_t iteration = request == 8 ? 5 : (request >= 4 ? 4 : request);

    // 2. and 3. The shallower iterations first, on an empty cache.
    ClearThreatCache();
    const int32_t shallower = Deepen(board, side, iteration - 1);
    if (shallower < NoWinSettled(n)) return shallower;
    if (vcfExhaustive) return NoWinSettled(n);

    // 4. This iteration.
    vcfExhaustive = true;
    threatSequence.clear();
    const int32_t attacker = AttackerOf(board, side);
    DirectionBoard dir;
    BuildDirectionBoard(dir, board);
    return NodeBody(board, dir, side, attacker, iteration);
}


inline int32_t FindVcf(board::SearchBoard& board, int32_t depth) { return Deepen(board, SIDE_TO_MOVE, depth); }

inline int32_t FindVcfFor(board::SearchBoard& board, int32_t side, int32_t depth) {
    return Deepen(board, side, depth);
}

inline int32_t VcfNode(board::SearchBoard& board, DirectionBoard& dir, int32_t depth) {
    return Node(board, dir, SIDE_TO_MOVE, depth);
}

inline int32_t VcfNodeFor(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth) {
    return Node(board, dir, side, depth);
}

}  // namespace threat_reference
