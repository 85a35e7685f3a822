#include "plus/search.h"

#include <algorithm>
#include <vector>

#include "board/candidate_table.h"
#include "board/evaluation.h"
#include "board/rules.h"
#include "platform/tick.h"
#include "plus/move_list.h"
#include "plus/board/zobrist.h"
#include "search/clock.h"
#include "threat/vcf.h"

namespace plus {
namespace {

constexpr int32_t STRIDE = board::MAX_WINDOW;  // codes are x + 20 * y
inline int32_t CodeX(int32_t code) { return code % STRIDE; }
inline int32_t CodeY(int32_t code) { return code / STRIDE; }

// Nodes between two looks at the clock and the input.
constexpr int64_t POLL_INTERVAL = 64;
// The continuous-fours searches run at nodes with at least this much depth left.
constexpr int32_t THREAT_MIN_DEPTH = 5;
// Root moves searched at most.
constexpr int32_t ROOT_WIDTH = 32;
// The threes search at the root: node budgets of one search for a win (and of one test
// of a defence) without a clock, and with one: the share of the planned time it may use
// and the nodes it is given per planned millisecond; and how many of the first
// iteration's best moves are tested against the opponent's win besides its refutation set.
constexpr int64_t THREES_ATTACK_NODES = 20000;
constexpr int64_t THREES_CHECK_NODES = 4000;
constexpr int64_t THREES_TIME_PERCENT = 15;
constexpr int64_t THREES_NODES_PER_MS = 20;
constexpr int32_t THREES_ALSO_TESTED = 16;

// Wins and losses are stored relative to the node, read back relative to the root.
int32_t ToTable(int32_t score, int32_t ply) {
    if (score >= WIN_MIN) return score + ply;
    if (score <= -WIN_MIN) return score - ply;
    return score;
}
int32_t FromTable(int32_t score, int32_t ply) {
    if (score >= WIN_MIN) return score - ply;
    if (score <= -WIN_MIN) return score + ply;
    return score;
}

}  // namespace

Search::Search(TimeManager::Clock clock, protocol::StopSource* stop)
    : time_(std::move(clock)), stop_(stop), killers_{}, history_{} {
    table_.Resize(TableBytesForMemory(0));
}

void Search::BeginSearch(board::SearchBoard& board, int32_t boardSize, bool exactFive, const SearchLimits& limits) {
    board_ = &board;
    n_ = boardSize;
    exactFive_ = exactFive;
    limits_ = limits;
    if (limits_.maxDepth > MAX_DEPTH) limits_.maxDepth = MAX_DEPTH;
    key_ = PositionKey(board, boardSize, exactFive);
    rootSide_ = board::SideToMove(board);
    nodes_ = threatNodes_ = tableCutoffs_ = 0;
    stopped_ = false;
    table_.NewSearch();
    for (auto& k : killers_) k[0] = k[1] = -1;
    for (auto& side : history_)
        for (auto& h : side) h /= 4;

    // The threat searches see the time manager's stop limit as the clock's deadline.
    const uint32_t now = platform::GetTickCount();
    const int64_t left = time_.Unlimited() ? int64_t(0x3fffffff) : time_.Plan().stopMs - time_.Elapsed();
    deadlineTick_ = now + uint32_t(int32_t(std::clamp<int64_t>(left, -1000, 0x3fffffff)));
}

void Search::Play(int32_t code, int32_t side) {
    board_->cells[CodeX(code)][CodeY(code)] = side;
    ++board_->stoneCount;
    key_ ^= StoneKey(side, CodeX(code), CodeY(code)) ^ Zobrist().secondToMove;
}

void Search::Undo(int32_t code, int32_t side) {
    board_->cells[CodeX(code)][CodeY(code)] = 0;
    --board_->stoneCount;
    key_ ^= StoneKey(side, CodeX(code), CodeY(code)) ^ Zobrist().secondToMove;
}

bool Search::PollStop() {
    if (stopped_) return true;
    if (limits_.maxNodes > 0 && Nodes() >= limits_.maxNodes) return stopped_ = true;
    if (nodes_ % POLL_INTERVAL == 0) {
        if (time_.StopReached() || (stop_ != nullptr && stop_->StopRequested())) stopped_ = true;
    }
    return stopped_;
}

// One continuous-fours search with the search clock set to this search's limits: its
// nodes count toward the node limit, and a cut by the deadline or the limit stops the
// whole search.
int32_t Search::Vcf(int32_t depth) { return VcfFor(0, depth); }

int32_t Search::VcfFor(int32_t side, int32_t depth) {
    const int32_t noWin = threat::NoWinUnsettled(n_);
    if (stopped_) return noWin;
    search::SearchClock& clock = search::searchClock;
    clock.timedOut = false;
    clock.pollCount = 0;
    clock.pollLimit = limits_.maxNodes > 0 ? std::max<int64_t>(1, limits_.maxNodes - Nodes()) : 0;
    clock.deadlineTick = deadlineTick_;
    const int32_t result = side == 0 ? threat::FindVcf(*board_, depth) : threat::FindVcfFor(*board_, side, depth);
    threatNodes_ += clock.pollCount;
    if (clock.timedOut) stopped_ = true;
    clock.timedOut = false;
    clock.pollLimit = 0;
    return stopped_ ? noWin : result;
}

// Puts a stone of side on code and asks whether the opponent, then to move, still wins
// by continuous fours.
bool Search::OpponentWinsAfter(int32_t code, int32_t side, int32_t depth) {
    Play(code, side);
    const int32_t r = Vcf(depth);
    Undo(code, side);
    return r < n_ * n_;
}

void Search::NoteCutoff(int32_t code, int32_t side, int32_t depth, int32_t ply) {
    int32_t* k = killers_[ply];
    if (k[0] != code) {
        k[1] = k[0];
        k[0] = code;
    }
    int32_t& h = history_[side > 0 ? 0 : 1][code];
    h += depth * depth;
    if (h > (1 << 20)) {
        for (auto& s : history_)
            for (auto& v : s) v /= 2;
    }
}

// A quiet position's static score for the side to move. The pattern cache counts for the
// root's side to move throughout; the totals are then read for the side that moved last.
int32_t Search::Leaf(int32_t ply) {
    board::PatternTotals rootTotals, otherTotals;
    board::CountPatterns(*board_, rootSide_, rootTotals, otherTotals);
    const int32_t stm = board::SideToMove(*board_);
    const board::PatternTotals& mine = stm == rootSide_ ? rootTotals : otherTotals;
    const board::PatternTotals& theirs = stm == rootSide_ ? otherTotals : rootTotals;
    // A four of the side to move is a five next move.
    if (mine.fours + mine.openFours > 0) return MATE - ply - 1;
    const int32_t moverScore = board::EvaluateTotals(theirs, mine);
    return -std::clamp(moverScore, -EVAL_LIMIT, EVAL_LIMIT);
}

int32_t Search::Node(int32_t depth, int32_t alpha, int32_t beta, int32_t ply, bool pvNode) {
    ++nodes_;
    if (PollStop()) return 0;
    if (depth <= 0 || ply >= MAX_PLY - 1) return Leaf(ply);

    const int32_t stm = board::SideToMove(*board_);
    const int32_t originalAlpha = alpha;

    // The table: a move to try first, and an end to the node when the entry's bound
    // settles it.
    int32_t tableMove = -1;
    if (limits_.useTable) {
        const ProbeResult entry = table_.Probe(key_);
        if (entry.found) {
            tableMove = entry.move;
            const bool deepEnough = limits_.exactDepthOnly ? entry.depth == depth : entry.depth >= depth;
            if (!pvNode && deepEnough) {
                const int32_t score = FromTable(entry.score, ply);
                if (entry.bound == Bound::EXACT || (entry.bound == Bound::LOWER && score >= beta) ||
                    (entry.bound == Bound::UPPER && score <= alpha)) {
                    ++tableCutoffs_;
                    return score;
                }
            }
        }
    }

    // Fives on the board's next move decide the node, and one open five of the opponent
    // leaves one reply.
    board::UpdateCandidateTable(*board_);
    MoveList moves;
    const Immediate immediate = ScanImmediate(n_, stm);
    if (immediate.ownFive >= 0) return MATE - ply - 1;
    if (immediate.opponentFives >= 2) return -(MATE - ply - 2);

    int32_t best = -INFINITE_SCORE;
    int32_t bestMove = -1;
    if (immediate.opponentFives == 1) {
        // The block is the only move; the forced pair does not use up depth.
        const int32_t code = immediate.opponentFive;
        Play(code, stm);
        best = -Node(depth, -beta, -alpha, ply + 1, pvNode);
        Undo(code, stm);
        bestMove = code;
    } else {
        // Near the root: a win by fours is taken, and a threatened one must be stopped.
        bool restrict = false;
        if (depth >= THREAT_MIN_DEPTH) {
            if (Vcf(7) < n_ * n_) return MATE - ply - VCF_PLIES;
            restrict = VcfFor(-stm, 7) < n_ * n_;
            if (stopped_) return 0;
        }
        if (restrict) {
            // Every cell may be the defence; the first ones that work, by value.
            RootMove cells[board::MAX_WINDOW * board::MAX_WINDOW];
            const int32_t count = RootCandidates(n_, stm, cells);
            const int32_t width = WidthForDepth(depth);
            for (int32_t i = 0; i < count && moves.count < width; ++i)
                if (!OpponentWinsAfter(cells[i].code, stm, 7)) moves.codes[moves.count++] = cells[i].code;
            if (stopped_) return 0;
            if (moves.count == 0) return -(MATE - ply - VCF_PLIES);
            OrderMoves(moves, stm, tableMove, killers_[ply], history_[stm > 0 ? 0 : 1]);
        } else {
            GenerateMoves(moves, n_, stm, WidthForDepth(depth), tableMove, killers_[ply], history_[stm > 0 ? 0 : 1]);
        }
        if (moves.count == 0) return Leaf(ply);

        for (int32_t i = 0; i < moves.count; ++i) {
            const int32_t code = moves.codes[i];
            Play(code, stm);
            int32_t v;
            if (i == 0) {
                v = -Node(depth - 1, -beta, -alpha, ply + 1, pvNode);
            } else {
                v = -Node(depth - 1, -alpha - 1, -alpha, ply + 1, false);
                if (v > alpha && v < beta && !stopped_) v = -Node(depth - 1, -beta, -alpha, ply + 1, true);
            }
            Undo(code, stm);
            if (stopped_) return 0;
            if (v > best) {
                best = v;
                bestMove = code;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) {
                        NoteCutoff(code, stm, depth, ply);
                        break;
                    }
                }
            }
        }
    }
    if (stopped_) return 0;

    if (limits_.useTable) {
        const Bound bound = best <= originalAlpha ? Bound::UPPER : (best >= beta ? Bound::LOWER : Bound::EXACT);
        table_.Store(key_, depth, bound, ToTable(best, ply), bestMove);
    }
    return best;
}

// One iteration over the root moves: the first with the full window, the others with a
// null window first. Returns the best score; bestMove is changed only by a root move
// searched to its end.
int32_t Search::RootIteration(int32_t depth, int32_t& bestMove) {
    const int32_t side = rootSide_;
    int32_t alpha = -INFINITE_SCORE;
    const int32_t beta = INFINITE_SCORE;
    int32_t best = -INFINITE_SCORE;
    int32_t bestIndex = -1;
    for (int32_t i = 0; i < rootCount_; ++i) {
        const int32_t code = rootMoves_[i].code;
        Play(code, side);
        int32_t v;
        if (i == 0) {
            v = -Node(depth - 1, -beta, -alpha, 1, true);
        } else {
            v = -Node(depth - 1, -alpha - 1, -alpha, 1, false);
            if (v > alpha && !stopped_) v = -Node(depth - 1, -beta, -alpha, 1, true);
        }
        Undo(code, side);
        if (stopped_) break;
        rootMoves_[i].score = v;
        if (v > best) {
            best = v;
            bestIndex = i;
            bestMove = code;
            if (v > alpha) alpha = v;
        }
    }
    // The best move leads the next iteration; the others keep their order.
    if (bestIndex > 0) std::rotate(rootMoves_, rootMoves_ + bestIndex, rootMoves_ + bestIndex + 1);
    if (!stopped_ && limits_.useTable) table_.Store(key_, depth, Bound::EXACT, best, bestMove);
    return best;
}

SearchResult Search::Think(board::SearchBoard& board, int32_t boardSize, bool exactFive, const SearchLimits& limits) {
    BeginSearch(board, boardSize, exactFive, limits);
    const int32_t side = rootSide_;
    SearchResult result{SearchOutcome::SEARCH, -1, 0, 0, 0, 0};
    auto finish = [&](SearchOutcome outcome) {
        result.outcome = outcome;
        result.nodes = Nodes();
        result.tableCutoffs = tableCutoffs_;
        return result;
    };

    board::UpdateCandidateTable(board);
    rootCount_ = RootCandidates(n_, side, rootMoves_);
    result.move = rootMoves_[0].code;

    // 1. A five or a win by fours is played at once.
    const int32_t win = Vcf(8);
    if (win < n_ * n_) {
        result.move = win % n_ + STRIDE * (win / n_);
        result.score = MATE - VCF_PLIES;
        return finish(SearchOutcome::WIN);
    }

    // 2. The opponent's win by fours leaves only the moves that stop it.
    if (VcfFor(-side, 7) < n_ * n_) {
        int32_t kept = 0;
        for (int32_t i = 0; i < rootCount_ && !stopped_; ++i)
            if (!OpponentWinsAfter(rootMoves_[i].code, side, 7)) rootMoves_[kept++] = rootMoves_[i];
        if (!stopped_) {
            if (kept == 0) return finish(SearchOutcome::NO_DEFENCE);
            rootCount_ = kept;
            result.move = rootMoves_[0].code;
            if (kept == 1) return finish(SearchOutcome::SINGLE);
        }
    }
    const int32_t candidates = rootCount_;
    if (rootCount_ > ROOT_WIDTH) rootCount_ = ROOT_WIDTH;

    // 3. Deepening, one ply at a time; after the first iteration, the threes.
    int64_t lastMs = 0, previousMs = 0;
    for (int32_t depth = 1; depth <= limits_.maxDepth && !stopped_; ++depth) {
        const int64_t started = time_.Elapsed();
        int32_t move = result.move;
        const int32_t score = RootIteration(depth, move);
        // A cut iteration counts only through the root moves it searched to the end.
        if (move != result.move || !stopped_) {
            result.move = move;
            result.score = score;
        }
        if (stopped_) break;
        result.depth = depth;
        if (limits_.onIteration) limits_.onIteration({depth, result.move, score, Nodes(), time_.Elapsed()});
        // A proven loss may still be escaped by moves beyond the nodes' widths: search on.
        if (score >= WIN_MIN) break;
        previousMs = lastMs;
        lastMs = time_.Elapsed() - started;
        if (depth == 1 && limits_.threes) {
            if (RootThrees(side, candidates, result)) return finish(result.outcome);
            if (stopped_) break;
        }
        if (!time_.StartNextIteration(lastMs, previousMs)) break;
    }
    return finish(SearchOutcome::SEARCH);
}

// The threes search at the root (ThreatGuard) under this search's clock and node limit,
// over the first `candidates` root moves (the root's width keeps fewer for the search).
// A win is played; against the opponent's, the root moves become those that refute it,
// each kept in its place. Returns true when the move is decided (result set); a stop or
// the deadline set stopped_, and the first iteration's move stands.
bool Search::RootThrees(int32_t side, int32_t candidates, SearchResult& result) {
    GuardLimits g;
    g.deadlineTick = deadlineTick_;
    g.phaseTick = deadlineTick_;
    g.nodesLeft = limits_.maxNodes > 0 ? std::max<int64_t>(1, limits_.maxNodes - Nodes()) : 0;
    g.attackNodes = THREES_ATTACK_NODES;
    g.checkNodes = THREES_CHECK_NODES;
    if (!time_.Unlimited()) {
        // A share of the planned time, and node budgets in proportion.
        const int64_t planned = std::max<int64_t>(time_.Plan().plannedMs, 1);
        const int64_t phaseMs = std::max<int64_t>(planned * THREES_TIME_PERCENT / 100 - time_.Elapsed(), 0);
        const uint32_t phaseEnd = platform::GetTickCount() + uint32_t(std::min<int64_t>(phaseMs, 0x3fffffff));
        if (search::TickReached(deadlineTick_, phaseEnd)) g.phaseTick = phaseEnd;
        g.attackNodes = std::clamp<int64_t>(planned * THREES_NODES_PER_MS, 500, THREES_ATTACK_NODES);
        g.checkNodes = std::clamp<int64_t>(g.attackNodes / 5, 100, THREES_CHECK_NODES);
    }
    // A stop is taken once (a yxstop leaves the input when it is seen): kept as stopped_.
    if (stop_ != nullptr) g.stop = [this] { return stopped_ = stopped_ || stop_->StopRequested(); };

    board::UpdateCandidateTable(*board_);
    // Besides the refutation set, the first iteration's best moves are tested.
    std::vector<int32_t> also;
    for (int32_t i = 0; i < std::min(THREES_ALSO_TESTED, rootCount_); ++i) also.push_back(rootMoves_[i].code);
    const RootThreats t = guard_.AtRoot(*board_, n_, side, g, also);
    threatNodes_ += t.nodes;
    if (t.stopped || stopped_) {
        stopped_ = true;
        return false;
    }
    if (t.win >= 0) {
        result.move = t.win;
        result.score = MATE - VCF_PLIES;
        result.outcome = SearchOutcome::WIN;
        return true;
    }
    if (!t.threatened) return false;
    // The root moves that are left, in their order; none: all stay.
    int32_t kept = 0;
    for (int32_t i = 0; i < candidates; ++i)
        if (std::find(t.moves.begin(), t.moves.end(), rootMoves_[i].code) != t.moves.end())
            rootMoves_[kept++] = rootMoves_[i];
    if (kept == 0) return false;
    rootCount_ = std::min(kept, ROOT_WIDTH);
    result.move = rootMoves_[0].code;
    if (kept == 1 && t.refuted) {
        result.outcome = SearchOutcome::SINGLE;
        return true;
    }
    return false;
}

SearchResult Search::SearchToDepth(board::SearchBoard& board, int32_t boardSize, bool exactFive, int32_t depth,
                                   const SearchLimits& limits) {
    time_.StartUnlimited();
    BeginSearch(board, boardSize, exactFive, limits);
    board::UpdateCandidateTable(board);
    const int32_t score = Node(depth, -INFINITE_SCORE, INFINITE_SCORE, 0, true);
    return {SearchOutcome::SEARCH, -1, score, depth, Nodes(), tableCutoffs_};
}

}  // namespace plus
