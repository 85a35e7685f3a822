#include "threat/vcf.h"

#include "board/rules.h"
#include "search/clock.h"
#include "threat/keys.h"

namespace threat {

bool vcfExhaustive = false;

namespace {

// Side argument of the shared code: FindVcf takes the attacker from the stone
// count's parity at every root and node, FindVcfFor passes a fixed side.
constexpr int32_t SIDE_TO_MOVE = 0;

int32_t AttackerOf(const board::SearchBoard& board, int32_t side) {
    return side == SIDE_TO_MOVE ? board::SideToMove(board) : side;
}

// A stone on the direction board is counted on the search board, whose cells the
// threat search never writes.
void Place(board::SearchBoard& board, DirectionBoard& dir, int32_t code, int32_t value, int32_t n) {
    PlaceDirectionStone(dir, code % n, code / n, value);
    ++board.stoneCount;
}

void TakeBack(board::SearchBoard& board, DirectionBoard& dir, int32_t code, int32_t value, int32_t n) {
    RemoveDirectionStone(dir, code % n, code / n, value);
    --board.stoneCount;
}

// Stores the node's result under the key of the current line; every trial stone has
// been taken back and its units removed, so this is the key the node looked up.
int32_t Store(int32_t depth, int32_t result) {
    ThreatCacheSlot(CanonicalThreatKey(threatSequence)) = MakeThreatCacheEntry(depth, result);
    return result;
}

int32_t NoWin(int32_t depth, int32_t n) {
    return Store(depth, vcfExhaustive ? NoWinSettled(n) : NoWinUnsettled(n));
}

int32_t Node(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth);

// The attacker's stone at `move` made a four whose completing cell is `reply`: the
// defender takes that cell and the line goes on one level down. The reply is taken
// back here; the caller takes back its own move.
int32_t Descend(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t attacker,
                int32_t move, int32_t reply, int32_t depth, int32_t n) {
    Place(board, dir, reply, -attacker, n);
    threatSequence.push_back(MakeKeyUnit(move, n));
    threatSequence.push_back(MakeKeyUnit(reply, n));
    const int32_t g = Node(board, dir, side, depth - 1);
    threatSequence.pop_back();
    threatSequence.pop_back();
    TakeBack(board, dir, reply, -attacker, n);
    return g;
}

// One node of remaining depth 1 or more, at an iteration's root or below it.
int32_t NodeBody(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t attacker,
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
        // 4. Forced block: the only move that does not lose at once. The detectors see
        //    the block as if it stood on the board; it is placed only to descend.
        const int32_t block = defence & 0xffff;
        const int32_t bx = block % n;
        const int32_t by = block / n;
        if (OpenFourIfPlaced(dir, bx, by, attacker)) return Store(depth, block);
        const int32_t four = FourMadeIfPlaced(dir, bx, by, attacker);
        if (four == 0) return NoWin(depth, n);
        Place(board, dir, block, attacker, n);
        const int32_t g = Descend(board, dir, side, attacker, block, four & 0xffff, depth, n);
        TakeBack(board, dir, block, attacker, n);
        if (g < settled) return Store(depth, block);
        return NoWin(depth, n);
    }

    // 5. Free attack, in scan order x outer, y inner: open fours first, then fours.
    //    Only cells where the attacker can make a four at all are visited; every other
    //    empty cell makes neither and would be passed over.
    CellColumns cells;
    FourMakingCells(dir, attacker, cells);
    for (uint32_t xs = cells.used; xs != 0; xs &= xs - 1) {
        const int32_t x = __builtin_ctz(xs);
        for (uint32_t ys = cells.columns[x]; ys != 0; ys &= ys - 1) {
            const int32_t y = __builtin_ctz(ys);
            if (OpenFourIfPlaced(dir, x, y, attacker)) return Store(depth, x + n * y);
        }
    }
    for (uint32_t xs = cells.used; xs != 0; xs &= xs - 1) {
        const int32_t x = __builtin_ctz(xs);
        for (uint32_t ys = cells.columns[x]; ys != 0; ys &= ys - 1) {
            const int32_t y = __builtin_ctz(ys);
            const int32_t four = FourMadeIfPlaced(dir, x, y, attacker);
            if (four == 0) continue;
            const int32_t move = x + n * y;
            Place(board, dir, move, attacker, n);
            const int32_t g = Descend(board, dir, side, attacker, move, four & 0xffff, depth, n);
            TakeBack(board, dir, move, attacker, n);
            if (g < settled) return Store(depth, move);
        }
    }

    // 6. No win.
    return NoWin(depth, n);
}

// A node below an iteration's root: the entry poll, then the depth-0 rule.
int32_t Node(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth) {
    const int32_t n = board::boardRules.windowSize;
    if (search::DeadlinePassed()) return NoWinUnsettled(n);
    if (depth == 0) {
        vcfExhaustive = false;  // the depth limit cut this iteration
        return NoWinUnsettled(n);
    }
    return NodeBody(board, dir, side, AttackerOf(board, side), depth);
}

// The working board of one call: every iteration starts from the same search board and
// takes back every stone it places, so one direction board serves them all. It is the
// caller's when the caller keeps one, else built when the first iteration runs.
struct CallBoard {
    DirectionBoard* dir;    // nullptr until there is one
    DirectionBoard* spare;  // where to build it
};

// Iterative deepening by recursion: each level empties the cache, runs the shallower
// iterations, and runs its own only when they found neither a win nor a settled no-win.
int32_t Deepen(board::SearchBoard& board, int32_t side, int32_t request, CallBoard& call) {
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
    const int32_t shallower = Deepen(board, side, iteration - 1, call);
    if (shallower < NoWinSettled(n)) return shallower;
    if (vcfExhaustive) return NoWinSettled(n);

    // 4. This iteration.
    vcfExhaustive = true;
    threatSequence.clear();
    const int32_t attacker = AttackerOf(board, side);
    if (call.dir == nullptr) {
        BuildDirectionBoard(*call.spare, board);
        call.dir = call.spare;
    }
    return NodeBody(board, *call.dir, side, attacker, iteration);
}

int32_t FindFor(board::SearchBoard& board, int32_t side, int32_t request, DirectionBoard* kept) {
    DirectionBoard spare;
    CallBoard call{kept, &spare};
    return Deepen(board, side, request, call);
}

}  // namespace

int32_t FindVcf(board::SearchBoard& board, int32_t depth) {
    return FindFor(board, SIDE_TO_MOVE, depth, nullptr);
}

int32_t FindVcfFor(board::SearchBoard& board, int32_t side, int32_t depth) {
    return FindFor(board, side, depth, nullptr);
}

int32_t FindVcfOn(board::SearchBoard& board, DirectionBoard& dir, int32_t depth) {
    return FindFor(board, SIDE_TO_MOVE, depth, &dir);
}

int32_t FindVcfForOn(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth) {
    return FindFor(board, side, depth, &dir);
}

int32_t VcfNode(board::SearchBoard& board, DirectionBoard& dir, int32_t depth) {
    return Node(board, dir, SIDE_TO_MOVE, depth);
}

int32_t VcfNodeFor(board::SearchBoard& board, DirectionBoard& dir, int32_t side, int32_t depth) {
    return Node(board, dir, side, depth);
}

}  // namespace threat
