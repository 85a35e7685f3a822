/*
 * Fills a table of 64-bit keys from a constant seed on first use, then XORs its entries into a
 * position's key, starting from size and rule and adding one key per stone.
 */
#include "plus/board/zobrist.h"

namespace plus {
namespace {

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

ZobristKeys MakeKeys() {
    ZobristKeys keys{};
    uint64_t state = 0x4b6f72766573736bULL;
    // All keys are drawn from one running state, so a draw added or moved here changes every later
    // key.
    for (auto& side : keys.stones)
        for (auto& column : side)
            for (auto& key : column) key = SplitMix(state);
    keys.secondToMove = SplitMix(state);
    for (auto& key : keys.boardSize) key = SplitMix(state);
    for (auto& key : keys.exactFive) key = SplitMix(state);
    keys.renju = SplitMix(state);
    return keys;
}

}  // namespace

const ZobristKeys& Zobrist() {
    static const ZobristKeys keys = MakeKeys();
    return keys;
}

uint64_t PositionKey(const ::board::SearchBoard& board, int32_t boardSize, bool exactFive) {
    const ZobristKeys& keys = Zobrist();
    uint64_t key = keys.boardSize[boardSize] ^ keys.exactFive[exactFive ? 1 : 0];
    for (int32_t x = 0; x < boardSize; ++x)
        for (int32_t y = 0; y < boardSize; ++y)
            if (board.cells[x][y] != 0) key ^= StoneKey(board.cells[x][y], x, y);
    // Parity gives the turn: mixed in after 3 stones, not after 4.
    if (board.stoneCount & 1) key ^= keys.secondToMove;
    return key;
}

}  // namespace plus
