#include "protocol/swap2.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/search_board.h"
#include "platform/console.h"
#include "platform/tick.h"
#include "protocol/move_request.h"
#include "search/clock.h"
#include "search/params.h"
#include "search/root.h"

namespace protocol {
namespace {

// A forced defence is followed this many times before the position counts as even.
constexpr int32_t MAX_FORCED_REPLIES = 4;

struct Candidate {
    int32_t stones[3];
    int32_t count;
    int64_t distance = -1;  // |evaluation| at the screening budget; -1 until screened
};

struct Judge {
    const SessionSettings& settings;
    bool outOfTime = false;
    board::SearchBoard board{};

    // The position's value for the side to move, from root selection at the given
    // budget. A position whose only defence is forced is judged after that defence.
    int32_t Evaluate(GameRecord& record, int64_t budget, int32_t forcedReplies = 0) {
        search::searchClock.pollCount = 0;
        search::searchClock.pollLimit = budget;
        const Window window = PrepareSearchBoard(record, settings.boardSize, settings.exactFive, board);
        const platform::Console saved = platform::console;
        platform::console.out = nullptr;
        const int32_t move = search::SelectRootMove(board, SEARCH_MAX_DEPTH, SEARCH_ROOT_CANDIDATES,
                                                    SEARCH_DECAY_NUM, SEARCH_DECAY_DEN);
        platform::console = saved;
        search::searchClock.pollLimit = 0;
        const search::RootReport report = search::rootReport;
        switch (report.outcome) {
            case search::RootOutcome::WIN:
                return search::WIN_SCORE;
            case search::RootOutcome::FALLBACK:  // every move leaves the opponent a forced win
                return -search::WIN_SCORE;
            case search::RootOutcome::SINGLE: {
                if (forcedReplies >= MAX_FORCED_REPLIES || record.count >= MAX_MOVES) return 0;
                record.moves[record.count++] = WindowToGlobal(window, move);
                const int32_t after = Evaluate(record, budget, forcedReplies + 1);
                --record.count;
                return -after;
            }
            case search::RootOutcome::SEARCH:
                // No root move was searched to the end within the budget.
                return report.evaluation == search::START_BEST ? 0 : report.evaluation;
            case search::RootOutcome::OPENING:
                break;
        }
        return 0;
    }

    bool DeadlinePassed() {
        if (!outOfTime) outOfTime = search::TickReached(platform::GetTickCount(), search::searchClock.deadlineTick);
        return outOfTime;
    }

    // |value| of the opening with the candidate's stones; false once the deadline has
    // passed, when the value is not to be trusted and nothing more is judged.
    bool Distance(const GameRecord& opening, const Candidate& candidate, int64_t budget, int64_t& distance) {
        if (outOfTime) return false;
        GameRecord record = opening;
        for (int32_t i = 0; i < candidate.count; ++i) record.moves[record.count++] = candidate.stones[i];
        const int32_t value = Evaluate(record, budget);
        if (DeadlinePassed()) return false;
        distance = std::llabs(int64_t(value));
        return true;
    }

    // Screens every candidate not yet screened (stopping at the deadline), then judges
    // the nearest at the full budget. Equal distances keep the earlier candidate.
    Swap2Decision Choose(const GameRecord& opening, std::vector<Candidate>& candidates) {
        size_t screened = 0;
        for (; screened < candidates.size(); ++screened) {
            Candidate& candidate = candidates[screened];
            if (candidate.distance < 0 && !Distance(opening, candidate, SWAP2_SCREEN_BUDGET, candidate.distance)) break;
        }
        if (screened == 0) screened = 1;  // something to play even when nothing could be judged
        candidates.resize(screened);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        const Candidate* best = &candidates[0];
        int64_t bestDistance = -1;
        for (size_t i = 0; i < candidates.size() && i < SWAP2_FINALISTS; ++i) {
            int64_t distance = 0;
            if (!Distance(opening, candidates[i], SWAP2_POLL_BUDGET, distance)) break;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = &candidates[i];
            }
        }
        Swap2Decision decision{Swap2Choice::STONES, {}, best->count};
        for (int32_t i = 0; i < best->count; ++i) decision.stones[i] = best->stones[i];
        return decision;
    }
};

bool Occupied(const GameRecord& record, int32_t code) {
    for (int32_t i = 0; i < record.count; ++i)
        if (record.moves[i] == code) return true;
    return false;
}

// The empty cells at most two cells from a stone, in row order.
std::vector<int32_t> NearbyCells(const GameRecord& record, int32_t boardSize) {
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < boardSize; ++y)
        for (int32_t x = 0; x < boardSize; ++x) {
            const int32_t code = MoveCode(x, y);
            if (Occupied(record, code)) continue;
            bool near = false;
            for (int32_t i = 0; i < record.count && !near; ++i)
                near = std::abs(CodeX(record.moves[i]) - x) <= 2 && std::abs(CodeY(record.moves[i]) - y) <= 2;
            if (near) cells.push_back(code);
        }
    return cells;
}

// Black at the centre, white on one of the five cells that stand for all the others
// of the central 5 x 5 by symmetry, black's second stone anywhere else in it.
Swap2Decision FirstStep(Judge& judge, int32_t boardSize) {
    const int32_t c = boardSize / 2;
    constexpr int32_t WHITE_OFFSETS[][2] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
    std::vector<Candidate> candidates;
    for (const auto& offset : WHITE_OFFSETS)
        for (int32_t y = c - 2; y <= c + 2; ++y)
            for (int32_t x = c - 2; x <= c + 2; ++x) {
                const Candidate candidate{{MoveCode(c, c), MoveCode(c + offset[0], c + offset[1]), MoveCode(x, y)}, 3};
                if (candidate.stones[2] != candidate.stones[0] && candidate.stones[2] != candidate.stones[1])
                    candidates.push_back(candidate);
            }
    return judge.Choose(GameRecord{}, candidates);
}

// White's stone alone, or (with pairs) a white stone and then a black one. The pairs
// start from the white stones whose own positions screen nearest 0.
Swap2Decision PlaceStones(Judge& judge, const GameRecord& opening, int32_t boardSize, bool pairs) {
    const std::vector<int32_t> cells = NearbyCells(opening, boardSize);
    if (cells.empty()) return {Swap2Choice::SWAP, {}, 0};
    std::vector<Candidate> candidates;
    for (const int32_t cell : cells) candidates.push_back({{cell}, 1});
    if (pairs) {
        for (Candidate& single : candidates)
            if (!judge.Distance(opening, single, SWAP2_SCREEN_BUDGET, single.distance)) break;
        if (judge.outOfTime) return judge.Choose(opening, candidates);
        std::vector<Candidate> singles = candidates;
        std::stable_sort(singles.begin(), singles.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        for (size_t i = 0; i < singles.size() && i < SWAP2_PAIR_STARTS; ++i) {
            GameRecord withWhite = opening;
            withWhite.moves[withWhite.count++] = singles[i].stones[0];
            for (const int32_t black : NearbyCells(withWhite, boardSize))
                candidates.push_back({{singles[i].stones[0], black}, 2});
        }
    }
    return judge.Choose(opening, candidates);
}

}  // namespace

int32_t Swap2Step(int32_t stoneCount) {
    switch (stoneCount) {
        case 0: return 1;
        case 3: return 2;
        case 5: return 3;
        default: return 0;
    }
}

Swap2Decision DecideSwap2(const GameRecord& opening, const SessionSettings& settings) {
    StartRequestClock(settings);
    Judge judge{settings};
    const int32_t step = Swap2Step(opening.count);
    if (step == 1) return FirstStep(judge, settings.boardSize);

    // White is to move in both later steps, and it is the side the engine keeps
    // unless it answers SWAP.
    GameRecord position = opening;
    const int32_t white = judge.Evaluate(position, SWAP2_POLL_BUDGET);
    if (white < -SWAP2_THRESHOLD && !judge.DeadlinePassed()) return {Swap2Choice::SWAP, {}, 0};
    return PlaceStones(judge, opening, settings.boardSize, step == 2);
}

}  // namespace protocol
