#pragma once
// The search of Korvessa Plus: iterative deepening with aspiration windows over a
// principal variation search on the pattern board, with a transposition table, history
// and counter-move ordering, and a continuous-fours quiescence at the leaves.
//
// The board's threat state decides which moves exist at a node (threats.h): a win or a
// loss that needs no search ends the node, the block of a five-point is the only move
// and costs no depth, and against an open three or a four-three point only the moves
// that stop it and the own fours are searched. Elsewhere every candidate cell is a move,
// and selectivity comes from depth: a move count limit that grows with depth, late-move
// reductions, and no cell that makes nothing for either side near the leaves.
//
// The object owns all its state; searches in different objects may run at once.
#include <cstdint>
#include <functional>

#include "plus/board/pattern_board.h"
#include "plus/search/threats.h"
#include "plus/search/time_manager.h"
#include "plus/search/transposition_table.h"
#include "protocol/threaded_input.h"

namespace plus {

constexpr int32_t MAX_DEPTH = 60;

enum class SearchOutcome {
    WIN,         // a win that needs no search (a five, an open four, a four-three ...)
    SINGLE,      // one move is left by the threat rules: played at once
    NO_DEFENCE,  // the opponent has two five-points: one is blocked
    SEARCH,      // the deepening ran
};

// What one finished deepening iteration found.
struct IterationReport {
    int32_t pvIndex;  // 0: the best variation
    int32_t pvCount;  // variations shown at this depth
    int32_t depth;
    int32_t selectiveDepth;
    int32_t move;  // board move code x + 20 * y
    int32_t score;
    int64_t nodes;
    int64_t elapsedMs;
};

struct SearchLimits {
    int32_t maxDepth = MAX_DEPTH;  // last iteration
    int64_t maxNodes = 0;          // > 0: stop after this many nodes
    bool useTable = true;
    // Variations searched and reported at each depth (yxnbest): the k-th best root move
    // searched to the same depth with the ones before it excluded. 1: the best only.
    int32_t variations = 1;
    std::function<void(const IterationReport&)> onIteration;  // called after each finished iteration
};

struct SearchResult {
    SearchOutcome outcome;
    int32_t move;            // board move code x + 20 * y
    int32_t score;           // for the side to move at the root
    int32_t depth;           // last completed iteration (0: none)
    int32_t selectiveDepth;  // deepest ply reached
    int64_t nodes;
    int64_t tableCutoffs;    // nodes ended by a table entry
};

class Search {
public:
    Search(TimeManager::Clock clock, protocol::StopSource* stop);

    TranspositionTable& Table() { return table_; }
    TimeManager& Time() { return time_; }

    // Chooses a move for the side to move on a board with at least one stone and one empty
    // cell. The time manager must have been started for this move. The board is unchanged
    // on return.
    SearchResult Think(board::PatternBoard& board, const SearchLimits& limits);

    // The value of one fixed-depth search of the position (the root's threat rules
    // included), without a clock: what the tests compare.
    SearchResult SearchToDepth(board::PatternBoard& board, int32_t depth, const SearchLimits& limits);

    // Forgets the move-ordering statistics (a new game).
    void ClearHistory();

private:
    struct RootMove {
        int32_t cell;
        int32_t score;
    };

    void Begin(board::PatternBoard& board, const SearchLimits& limits);
    void AddOtherRootMoves();
    int32_t LegalLosingMove(int32_t cell);
    int32_t RootIteration(int32_t depth, int32_t alpha, int32_t beta, int32_t& bestCell, int32_t from, int32_t to);
    int32_t Node(int32_t ply, int32_t depth, int32_t alpha, int32_t beta, bool pv);
    bool EnterNode(int32_t ply, int32_t& alpha, int32_t& beta, StaticVerdict& verdict, int32_t& score);
    int32_t Quiesce(int32_t ply, int32_t alpha, int32_t beta, int32_t fours);
    int32_t WinByFours(int32_t ply, int32_t fours, int32_t* firstMove);
    int32_t RootWinByFours(board::Stone side, int64_t budget, int32_t* firstMove);
    int64_t FoursBudget(int64_t nodes) const;
    int32_t Averaged(int32_t ply) const;
    int32_t OrderKey(int32_t cell, board::Stone side, int32_t tableCell, int32_t counter) const;
    bool FarFromLastStones(int32_t cell) const;
    void NoteCutoff(int32_t cell, board::Stone side, int32_t depth);
    static void SortByScore(RootMove* first, RootMove* last);
    bool PollStop();

    TranspositionTable table_;
    TimeManager time_;
    protocol::StopSource* stop_;

    board::PatternBoard* board_ = nullptr;
    SearchLimits limits_{};
    int64_t nodes_ = 0;
    int64_t foursNodesLeft_ = 0;  // of the running continuous-fours search
    int64_t tableCutoffs_ = 0;
    int32_t selectiveDepth_ = 0;
    bool stopped_ = false;
    // Searching a variation after the first: it changes neither the table nor the move
    // ordering, so that the first variation is the search it would be alone.
    bool sideVariation_ = false;
    int32_t rawEval_[MAX_PLY + 1] = {};
    RootMove rootMoves_[board::MAX_MOVES];
    RootMove savedRootMoves_[board::MAX_MOVES];
    int32_t rootCount_ = 0;  // the moves the threat rules leave
    int32_t rootTotal_ = 0;  // and after them, for more variations, the other candidates

    // Move ordering, kept from one request to the next (history decays).
    int32_t history_[2][board::CELLS];
    int32_t counter_[2][board::CELLS];  // [side][opponent's last cell]: the reply that cut
};

}  // namespace plus
