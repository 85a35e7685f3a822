#pragma once
// The search of Korvessa Plus: iterative deepening one ply at a time over a principal
// variation search with a transposition table, killer moves and a history table, on
// the whole board (board coordinates are the search board's coordinates). The
// continuous-fours searches FindVcf and FindVcfFor run for both sides at the root and
// at the nodes with the most depth left: a found win is taken at once, and against a
// threatened one only the moves that defeat it are searched. The threes search
// (ThreatGuard, VctSearch) does the same at the root, after the first iteration.
//
// The object owns everything a search keeps between its nodes and its move requests;
// it works on the process-wide candidate table, pattern cache, board rules, threat
// cache and search clock, so one search runs at a time.
#include <cstdint>
#include <functional>

#include "board/search_board.h"
#include "plus/threat_guard.h"
#include "plus/time_manager.h"
#include "plus/transposition_table.h"
#include "protocol/threaded_input.h"

namespace plus {

// Scores, for the side to move. A win in p plies from the root scores MATE - p.
constexpr int32_t MATE = 100000000;
constexpr int32_t WIN_MIN = MATE - 1000;     // at or beyond: a proven win (or loss, negated)
constexpr int32_t EVAL_LIMIT = 50000000;     // static scores are clamped to this
constexpr int32_t INFINITE_SCORE = MATE + 1;
constexpr int32_t MAX_DEPTH = 60;
constexpr int32_t MAX_PLY = 128;
// A win by continuous fours is counted as this many plies long.
constexpr int32_t VCF_PLIES = 40;

inline bool IsProven(int32_t score) { return score >= WIN_MIN || score <= -WIN_MIN; }

enum class SearchOutcome {
    WIN,         // a forced win by fours (or a five) from the root: played at once
    SINGLE,      // the opponent's forced win leaves one defence: played at once
    NO_DEFENCE,  // no move stops the opponent's forced win
    SEARCH,      // the deepening ran
};

// What one finished deepening iteration found.
struct IterationReport {
    int32_t depth;
    int32_t move;  // board move code x + 20 * y
    int32_t score;
    int64_t nodes;
    int64_t elapsedMs;
};

struct SearchLimits {
    int32_t maxDepth = MAX_DEPTH;  // last iteration
    int64_t maxNodes = 0;          // > 0: stop after this many nodes of all searches
    bool useTable = true;
    bool threes = true;            // VctSearch at the root (INFO vct 0 turns it off)
    // Test mode: a table entry ends a node only when its depth is exactly the node's,
    // so that a search with the table must give the value of one without it.
    bool exactDepthOnly = false;
    std::function<void(const IterationReport&)> onIteration;  // called after each finished iteration
};

struct SearchResult {
    SearchOutcome outcome;
    int32_t move;           // board move code x + 20 * y
    int32_t score;          // for the side to move at the root
    int32_t depth;          // last completed iteration (0: none)
    int64_t nodes;          // all nodes, the continuous-fours searches' included
    int64_t tableCutoffs;   // nodes ended by a table entry
};

class Search {
public:
    Search(TimeManager::Clock clock, protocol::StopSource* stop);

    TranspositionTable& Table() { return table_; }
    TimeManager& Time() { return time_; }

    // Chooses a move for the side to move on a board of boardSize cells with at least
    // one stone and one empty cell. The time manager must have been started for this
    // move. The board is unchanged on return.
    SearchResult Think(board::SearchBoard& board, int32_t boardSize, bool exactFive, const SearchLimits& limits);

    // The value of one fixed-depth search of the root, without the root's threat
    // checks: what the table tests compare. Resets the time manager to unlimited.
    SearchResult SearchToDepth(board::SearchBoard& board, int32_t boardSize, bool exactFive, int32_t depth,
                               const SearchLimits& limits);

private:
    struct RootMove {
        int32_t code;
        int32_t score;
    };

    void BeginSearch(board::SearchBoard& board, int32_t boardSize, bool exactFive, const SearchLimits& limits);
    int32_t RootIteration(int32_t depth, int32_t& bestMove);
    int32_t Node(int32_t depth, int32_t alpha, int32_t beta, int32_t ply, bool pvNode);
    int32_t Leaf(int32_t ply);
    void Play(int32_t code, int32_t side);
    void Undo(int32_t code, int32_t side);
    bool PollStop();
    int32_t Vcf(int32_t depth);
    int32_t VcfFor(int32_t side, int32_t depth);
    bool OpponentWinsAfter(int32_t code, int32_t side, int32_t depth);
    bool RootThrees(int32_t side, int32_t candidates, SearchResult& result);
    void NoteCutoff(int32_t code, int32_t side, int32_t depth, int32_t ply);
    int64_t Nodes() const { return nodes_ + threatNodes_; }

    TranspositionTable table_;
    TimeManager time_;
    ThreatGuard guard_;
    protocol::StopSource* stop_;

    // The position being searched.
    board::SearchBoard* board_ = nullptr;
    int32_t n_ = 0;
    bool exactFive_ = false;
    uint64_t key_ = 0;
    int32_t rootSide_ = 1;
    SearchLimits limits_{};
    uint32_t deadlineTick_ = 0;

    // Per move request.
    int64_t nodes_ = 0;
    int64_t threatNodes_ = 0;
    int64_t tableCutoffs_ = 0;
    bool stopped_ = false;
    RootMove rootMoves_[board::MAX_WINDOW * board::MAX_WINDOW];
    int32_t rootCount_ = 0;

    // Move ordering, kept from one request to the next (history decays).
    int32_t killers_[MAX_PLY][2];
    int32_t history_[2][board::MAX_WINDOW * board::MAX_WINDOW];
};

}  // namespace plus
