/*
 * Replays each game on a pattern board and gathers the quiet positions it passes through, merging
 * equal ones by a key built from their stones. Training games are replayed first and held-out
 * games are set aside, because a held-out position can be tested against the training part only
 * once that part is complete. The board answers the five-point questions while a parallel pair of
 * sorted stone lists forms the key, so both must advance together with each move.
 */
#include "tune/position_set.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/plus_rule.h"
#include "plus/board/pattern_board.h"

namespace tune {
namespace {

namespace pb = plus::board;

// Each result feeds the next call, so the order of the values matters. A change to these constants
// moves games between the parts for the same seed.
uint64_t Mix(uint64_t hash, uint64_t value) {
    // splitmix64's finaliser over the running hash and the next value.
    uint64_t z = hash + value + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The identity of a position: size, rule and each colour's stones, in bytes.
std::string PositionKey(const TrainingPosition& p) {
    // The stone lists must be sorted, so that different move orders reaching the same stones give
    // the same key. The black count marks where black's codes end and white's begin. Codes go up
    // to 399 and so take two bytes: 399 is stored as 143 and 1.
    std::string key;
    key.reserve(4 + 2 * (p.black.size() + p.white.size()));
    key += static_cast<char>(p.size);
    key += static_cast<char>(p.rule);
    key += static_cast<char>(p.black.size() & 0xff);
    key += static_cast<char>(p.black.size() >> 8);
    for (const auto* stones : {&p.black, &p.white})
        for (const int32_t code : *stones) {
            key += static_cast<char>(code & 0xff);
            key += static_cast<char>(code >> 8);
        }
    return key;
}

void InsertSorted(std::vector<int32_t>& codes, int32_t code) {
    codes.insert(std::lower_bound(codes.begin(), codes.end(), code), code);
}

// One part of the set, with the index of every position in it by its key.
struct Part {
    // A reference to the set's own vector, which must outlive the part. The index holds
    // subscripts, not pointers, since the vector moves its elements as it grows.
    std::vector<TrainingPosition>& positions;
    std::unordered_map<std::string, size_t> index;
};

void AddPosition(Part& part, const TrainingPosition& stones, int32_t halves, int32_t move) {
    // The subscript offered is the one a new position will get from the push below; for a known
    // key it is ignored and the stored one is used.
    auto [found, added] = part.index.try_emplace(PositionKey(stones), part.positions.size());
    if (added) part.positions.push_back(stones);
    TrainingPosition& position = part.positions[found->second];
    ++position.games;
    position.halves += halves;
    auto played = std::lower_bound(position.moves.begin(), position.moves.end(), move,
                                   [](const PlayedMove& m, int32_t code) { return m.code < code; });
    if (played != position.moves.end() && played->code == move) ++played->count;
    else position.moves.insert(played, PlayedMove{move, 1});
}

// Adds the game's positions to the part; with training set, leaves out those it holds.
void AddGame(const GameRecord& game, Part& part, const Part* training, SetCounts& counts) {
    auto board = std::make_unique<pb::PatternBoard>(game.size, tools::PlusRule(game.rule));
    TrainingPosition stones;
    stones.size = game.size;
    stones.rule = game.rule;
    for (size_t k = 0; k < game.moves.size(); ++k) {
        const int32_t move = game.moves[k];
        const bool blackToMove = k % 2 == 0;
        // k is also the number of stones on the board before this move. With an opening of 3, the
        // first position taken has three stones and white to move.
        if (static_cast<int32_t>(k) >= game.opening) {
            ++counts.positions;
            const pb::Stone mover = blackToMove ? pb::BLACK : pb::WHITE;
            // The tests run in order and each position is counted once, so one where both sides
            // have a five-point counts as the mover's.
            if (board->Count(mover, pb::C_FIVE) > 0) {
                ++counts.withFivePoint;
            } else if (board->Count(pb::Opponent(mover), pb::C_FIVE) > 0) {
                ++counts.facingFour;
            } else if (training != nullptr && training->index.count(PositionKey(stones)) > 0) {
                ++counts.seenInTraining;
            } else {
                // Half points of the two sides add up to 2: a first mover's win gives black 2 and
                // white 0, and a draw gives each 1.
                const int32_t halves = blackToMove ? game.firstMoverHalves : WIN_HALVES - game.firstMoverHalves;
                AddPosition(part, stones, halves, move);
            }
        }
        // Opening moves are replayed too, and the move goes in only after its position was taken,
        // so it never shows in the position it answers.
        board->Play(pb::CodeToCell(move));
        InsertSorted(blackToMove ? stones.black : stones.white, move);
    }
}

}  // namespace

bool IsHeldOut(const GameRecord& game, const SplitSettings& split) {
    uint64_t hash = Mix(split.seed, static_cast<uint64_t>(game.size));
    hash = Mix(hash, static_cast<uint64_t>(game.rule));
    // A share of 0 holds out nothing and a share of 1 everything, as the fraction is at least 0
    // and below 1.
    for (const int32_t move : game.moves) hash = Mix(hash, static_cast<uint64_t>(move));
    // The top 53 bits as a fraction in [0, 1).
    return static_cast<double>(hash >> 11) * 0x1.0p-53 < split.heldOutShare;
}

TrainingSet BuildTrainingSet(const std::vector<GameRecord>& games, const SplitSettings& split, SetCounts& counts) {
    counts = {};
    TrainingSet set;
    std::vector<const GameRecord*> heldOut;
    Part training{set.train, {}};
    for (const GameRecord& game : games) {
        if (IsHeldOut(game, split)) {
            heldOut.push_back(&game);
            continue;
        }
        ++counts.trainGames;
        AddGame(game, training, nullptr, counts);
    }
    Part held{set.heldOut, {}};
    for (const GameRecord* game : heldOut) {
        ++counts.heldOutGames;
        AddGame(*game, held, &training, counts);
    }
    return set;
}

}  // namespace tune
