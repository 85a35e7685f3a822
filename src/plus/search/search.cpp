#include "plus/search/search.h"

#include <algorithm>
#include <cmath>

#include "plus/eval/evaluation.h"

namespace plus {
namespace {

using board::PatternBoard;
using board::Stone;

// Nodes between two looks at the clock and the input.
constexpr int64_t POLL_INTERVAL = 256;
// The quiescence's search for a win by continuous fours: fours in a row at most, and its
// node budget.
constexpr int32_t QUIESCE_FOURS = 12;
constexpr int64_t QUIESCE_FOURS_NODES = 20;
// Below this depth, a cell that makes nothing for either side is not searched.
constexpr int32_t QUIET_CELL_DEPTH = 4;
// A move farther than this from both sides' last stones is reduced one ply more.
constexpr int32_t FAR_DISTANCE = 4;
// The aspiration window from this depth on, and its first half-width.
constexpr int32_t ASPIRATION_DEPTH = 5;
constexpr int32_t ASPIRATION_WIDTH = 80;
constexpr int32_t HISTORY_LIMIT = 1 << 24;
// The continuous-fours searches at the root: fours in a row at most, the node budgets of
// the search for a win and of each test of a defence, and the nodes a planned millisecond
// buys.
constexpr int32_t ROOT_FOURS = 40;
constexpr int64_t ROOT_WIN_NODES = 40000;
constexpr int64_t ROOT_DEFENCE_NODES = 2000;
constexpr int64_t FOURS_NODES_PER_MS = 100;

struct Tables {
    int32_t moveCount[MAX_DEPTH + 1][2];  // [depth][improving]
    int8_t reduction[MAX_DEPTH + 1][64];  // [depth][move number]
    Tables() {
        for (int32_t d = 0; d <= MAX_DEPTH; ++d) {
            const double limit = 3.0 + std::pow(double(d), 1.3);
            moveCount[d][1] = int32_t(limit);
            moveCount[d][0] = int32_t(limit * 0.65);
            for (int32_t m = 0; m < 64; ++m)
                reduction[d][m] = int8_t(d == 0 || m == 0 ? 0 : std::log(double(d)) * std::log(double(m)) * 0.85);
        }
    }
};
const Tables& SearchTables() {
    static const Tables tables;
    return tables;
}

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

int32_t Distance(int32_t a, int32_t b) {
    return std::max(std::abs(board::CellX(a) - board::CellX(b)), std::abs(board::CellY(a) - board::CellY(b)));
}

// A class at least `from` (a forbidden cell is no threat: black cannot play it).
bool AtLeast(board::CellClass c, board::CellClass from) { return c >= from && c != board::C_FORBIDDEN; }

bool IsThreatMove(const PatternBoard& b, int32_t cell, Stone me) {
    return AtLeast(b.ClassOf(cell, me), board::C_OPEN_THREE) ||
           AtLeast(b.ClassOf(cell, board::Opponent(me)), board::C_FOUR_THREE);
}

bool MakesNothing(const PatternBoard& b, int32_t cell) {
    return b.ClassOf(cell, board::BLACK) == board::C_NONE && b.ClassOf(cell, board::WHITE) == board::C_NONE;
}

// What a move on the cell is worth for ordering: its own attack counted twice, plus what it
// takes from the opponent.
int32_t OrderScore(const PatternBoard& b, int32_t cell, Stone side) {
    return 2 * b.ScoreOf(cell, side) + b.ScoreOf(cell, board::Opponent(side));
}

// Brings the move of highest key among [from, count) to from.
void PickBest(int32_t* cells, int32_t* keys, int32_t from, int32_t count) {
    int32_t best = from;
    for (int32_t i = from + 1; i < count; ++i)
        if (keys[i] > keys[best]) best = i;
    std::swap(cells[from], cells[best]);
    std::swap(keys[from], keys[best]);
}

}  // namespace

// Root moves by their score, best first; equal ones keep their order.
void Search::SortByScore(RootMove* first, RootMove* last) {
    std::stable_sort(first, last, [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
}

Search::Search(TimeManager::Clock clock, protocol::StopSource* stop) : time_(std::move(clock)), stop_(stop) {
    table_.Resize(TableBytesForMemory(0));
    ClearHistory();
}

void Search::ClearHistory() {
    for (auto& side : history_)
        for (auto& h : side) h = 0;
    for (auto& side : counter_)
        for (auto& c : side) c = board::NO_CELL;
}

void Search::Begin(PatternBoard& board, const SearchLimits& limits) {
    board_ = &board;
    limits_ = limits;
    if (limits_.maxDepth > MAX_DEPTH) limits_.maxDepth = MAX_DEPTH;
    nodes_ = tableCutoffs_ = 0;
    selectiveDepth_ = 0;
    stopped_ = false;
    table_.NewSearch();
    for (auto& side : history_)
        for (auto& h : side) h /= 8;
}

bool Search::PollStop() {
    if (stopped_) return true;
    if (limits_.maxNodes > 0 && nodes_ >= limits_.maxNodes) return stopped_ = true;
    if (nodes_ % POLL_INTERVAL == 0) {
        if (time_.StopReached() || (stop_ != nullptr && stop_->StopRequested())) stopped_ = true;
    }
    return stopped_;
}

// The static value at ply, averaged with the parent's (seen from this side) to damp the
// swing between plies.
int32_t Search::Averaged(int32_t ply) const {
    const int32_t raw = rawEval_[ply];
    const int32_t value = ply > 0 ? (raw - rawEval_[ply - 1]) / 2 : raw;
    return std::clamp(value, -EVAL_LIMIT, EVAL_LIMIT);
}

int32_t Search::OrderKey(int32_t cell, Stone side, int32_t tableCell, int32_t counter) const {
    if (cell == tableCell) return 1 << 30;
    const PatternBoard& b = *board_;
    int32_t key = OrderScore(b, cell, side) * 64;
    key += history_[board::SideIndex(side)][cell] >> 10;
    if (cell == counter) key += 64 * 20;
    return key;
}

bool Search::FarFromLastStones(int32_t cell) const {
    const int32_t a = board_->LastMove(0), b = board_->LastMove(1);
    return (a == board::NO_CELL || Distance(cell, a) > FAR_DISTANCE) && (b == board::NO_CELL || Distance(cell, b) > FAR_DISTANCE);
}

void Search::NoteCutoff(int32_t cell, Stone side, int32_t depth) {
    if (sideVariation_) return;
    int32_t& h = history_[board::SideIndex(side)][cell];
    h += depth * depth * 1024;
    if (h > HISTORY_LIMIT) {
        for (auto& s : history_)
            for (auto& v : s) v /= 2;
    }
    const int32_t last = board_->LastMove(0);
    if (last != board::NO_CELL) counter_[board::SideIndex(side)][last] = cell;
}

// What every node does first: it counts itself, looks at the clock, narrows the window to
// the wins and losses still possible, and reads the threat rules and the evaluation. True
// when that settles the node, with its value in score.
bool Search::EnterNode(int32_t ply, int32_t& alpha, int32_t& beta, StaticVerdict& verdict, int32_t& score) {
    ++nodes_;
    if (PollStop()) return score = 0, true;
    if (ply > selectiveDepth_) selectiveDepth_ = ply;
    alpha = std::max(alpha, LossIn(ply, 2));
    beta = std::min(beta, WinIn(ply, 1));
    if (alpha >= beta) return score = alpha, true;
    PatternBoard& b = *board_;
    verdict = ReadThreats(b, ply);
    if (verdict.decided) return score = verdict.score, true;
    if (b.IsFull()) return score = 0, true;
    rawEval_[ply] = eval::Evaluate(b);
    return false;
}

int32_t Search::Quiesce(int32_t ply, int32_t alpha, int32_t beta, int32_t fours) {
    StaticVerdict verdict;
    int32_t settled;
    if (EnterNode(ply, alpha, beta, verdict, settled)) return settled;
    PatternBoard& b = *board_;
    if (verdict.threat == Threat::FIVE) {
        // The block costs nothing.
        b.Play(verdict.forcedCell);
        const int32_t v = ply + 1 < MAX_PLY ? -Quiesce(ply + 1, -beta, -alpha, fours) : 0;
        b.Undo();
        return v;
    }
    const int32_t stand = Averaged(ply);
    if (stand >= beta || fours <= 0 || b.FourMakingCount(b.SideToMove()) == 0) return stand;
    // A win by continuous fours ends the node; anything else stands on the evaluation.
    foursNodesLeft_ = QUIESCE_FOURS_NODES;
    const int32_t plies = WinByFours(ply, fours, nullptr);
    return plies > 0 ? WinIn(ply, plies) : stand;
}

// Whether the side to move wins by continuous fours within `fours` of its own fours (an
// open four or a winning four-three on the way ends it): the plies to the five from this
// node, or 0. The defender's only answer to a four is its block, or a five of its own.
int32_t Search::WinByFours(int32_t ply, int32_t fours, int32_t* firstMove) {
    ++nodes_;
    if (PollStop() || --foursNodesLeft_ < 0) return 0;
    PatternBoard& b = *board_;
    const StaticVerdict v = ReadThreats(b, ply);
    if (v.decided) {
        if (v.score <= 0) return 0;
        if (firstMove != nullptr) *firstMove = v.winCell;
        return MATE - ply - v.score;
    }
    if (fours <= 0 || ply + 4 >= MAX_PLY) return 0;
    const Stone me = b.SideToMove();
    int32_t cells[board::MAX_MOVES];
    int32_t count = 0;
    if (v.threat == Threat::FIVE) {
        // The block goes on only when it is a four too.
        if (!board::MakesFour(b.ClassOf(v.forcedCell, me))) return 0;
        cells[count++] = v.forcedCell;
    } else {
        for (const board::CellClass c : {board::C_FOUR_THREE, board::C_FOUR_PLUS, board::C_FOUR})
            b.CellsOf(me, c).ForEach([&](int32_t cell) {
                if (b.IsLegal(cell, me)) cells[count++] = cell;
            });
    }
    for (int32_t i = 0; i < count; ++i) {
        b.Play(cells[i]);
        int32_t plies = 0;
        const StaticVerdict reply = ReadThreats(b, ply + 1);
        if (reply.decided) {
            if (reply.score < 0) plies = 3;  // two five-points: the block of one, then the other
        } else if (reply.threat == Threat::FIVE) {
            b.Play(reply.forcedCell);
            const int32_t rest = WinByFours(ply + 2, fours - 1, nullptr);
            b.Undo();
            if (rest > 0) plies = rest + 2;
        }
        b.Undo();
        if (plies > 0) {
            if (firstMove != nullptr) *firstMove = cells[i];
            return plies;
        }
        if (stopped_ || foursNodesLeft_ < 0) return 0;
    }
    return 0;
}

// WinByFours for side at the root (the side to move or, as if it were to move, its
// opponent) within a node budget.
int32_t Search::RootWinByFours(Stone side, int64_t budget, int32_t* firstMove) {
    PatternBoard& b = *board_;
    const Stone toMove = b.SideToMove();
    b.SetSideToMove(side);
    foursNodesLeft_ = budget;
    const int32_t plies = WinByFours(0, ROOT_FOURS, firstMove);
    b.SetSideToMove(toMove);
    return plies;
}

// The node budget of one continuous-fours search at the root: a share of the planned time.
int64_t Search::FoursBudget(int64_t nodes) const {
    if (time_.Unlimited()) return nodes;
    return std::clamp<int64_t>(time_.Plan().plannedMs * FOURS_NODES_PER_MS, nodes / 20, nodes);
}

int32_t Search::Node(int32_t ply, int32_t depth, int32_t alpha, int32_t beta, bool pv) {
    if (depth <= 0) return Quiesce(ply, alpha, beta, QUIESCE_FOURS);
    StaticVerdict verdict;
    int32_t settled;
    if (EnterNode(ply, alpha, beta, verdict, settled)) return settled;
    PatternBoard& b = *board_;
    if (ply + 2 >= MAX_PLY) return Averaged(ply);
    if (verdict.threat == Threat::FIVE) {
        b.Play(verdict.forcedCell);
        const int32_t v = -Node(ply + 1, depth, -beta, -alpha, pv);
        b.Undo();
        return v;
    }
    const int32_t originalAlpha = alpha;
    int32_t tableCell = board::NO_CELL;
    if (limits_.useTable) {
        const ProbeResult entry = table_.Probe(b.Key());
        if (entry.found) {
            tableCell = entry.move;
            if (!pv && entry.depth >= depth) {
                const int32_t score = FromTable(entry.score, ply);
                if (entry.bound == Bound::EXACT || (entry.bound == Bound::LOWER && score >= beta) ||
                    (entry.bound == Bound::UPPER && score <= alpha)) {
                    ++tableCutoffs_;
                    return score;
                }
            }
        }
    }

    const Stone me = b.SideToMove();
    int32_t cells[board::MAX_MOVES];
    int32_t keys[board::MAX_MOVES];
    int32_t count = 0;
    const bool restricted = verdict.threat != Threat::NONE;
    if (restricted) {
        count = DefenceMoves(b, verdict.threat, cells);
        if (count == 0) return verdict.threat == Threat::OPEN_THREE ? LossIn(ply, 4) : LossIn(ply, 6);
    } else {
        b.ForEachCandidate([&](int32_t cell) {
            if (b.IsLegal(cell, me)) cells[count++] = cell;
        });
        if (count == 0) return Averaged(ply);
    }
    const int32_t last = b.LastMove(0);
    const int32_t counter = last == board::NO_CELL ? board::NO_CELL : counter_[board::SideIndex(me)][last];
    for (int32_t i = 0; i < count; ++i) keys[i] = OrderKey(cells[i], me, tableCell, counter);

    const Tables& tables = SearchTables();
    const bool improving = ply < 2 || rawEval_[ply] >= rawEval_[ply - 2];
    const int32_t moveLimit = tables.moveCount[std::min(depth, MAX_DEPTH)][improving ? 1 : 0];
    int32_t best = -INFINITE_SCORE;
    int32_t bestCell = board::NO_CELL;
    int32_t searched = 0;
    bool holding = false;  // a move that does not lose has been searched
    for (int32_t i = 0; i < count; ++i) {
        PickBest(cells, keys, i, count);
        const int32_t cell = cells[i];
        const bool threatMove = IsThreatMove(b, cell, me);
        const bool selective = !restricted && holding;
        if (selective && !pv) {
            if (depth < QUIET_CELL_DEPTH && MakesNothing(b, cell)) continue;
            if (!threatMove && searched >= moveLimit) continue;
        }
        const int32_t newDepth = restricted && !board::MakesFour(b.ClassOf(cell, me)) ? depth : depth - 1;
        const bool far = FarFromLastStones(cell);
        b.Play(cell);
        int32_t v;
        if (searched == 0) {
            v = -Node(ply + 1, newDepth, -beta, -alpha, pv);
        } else {
            int32_t r = 0;
            if (selective && depth >= 3 && searched >= 2) {
                r = tables.reduction[std::min(depth, MAX_DEPTH)][std::min(searched, 63)];
                if (threatMove) r -= 1;
                if (far && searched >= 8) r += 1;
                if (pv) r -= 1;
                r = std::clamp(r, 0, depth - 2);
            }
            v = -Node(ply + 1, newDepth - r, -alpha - 1, -alpha, false);
            if (v > alpha && r > 0 && !stopped_) v = -Node(ply + 1, newDepth, -alpha - 1, -alpha, false);
            if (v > alpha && v < beta && pv && !stopped_) v = -Node(ply + 1, newDepth, -beta, -alpha, true);
        }
        b.Undo();
        if (stopped_) return 0;
        ++searched;
        if (v > -WIN_MIN) holding = true;
        if (v > best) {
            best = v;
            bestCell = cell;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    if (!restricted) NoteCutoff(cell, me, depth);
                    break;
                }
            }
        }
    }

    if (limits_.useTable && !sideVariation_) {
        const Bound bound = best <= originalAlpha ? Bound::UPPER : (best >= beta ? Bound::LOWER : Bound::EXACT);
        table_.Store(b.Key(), depth, bound, ToTable(best, ply), bestCell);
    }
    return best;
}

// One iteration over the root moves [from, to) within [alpha, beta]: the first with the
// window, the others with a null window first. Returns the best score; bestCell changes
// only to a root move searched to its end that raised alpha, which then moves to from.
int32_t Search::RootIteration(int32_t depth, int32_t alpha, int32_t beta, int32_t& bestCell, int32_t from,
                              int32_t to) {
    PatternBoard& b = *board_;
    const Stone me = b.SideToMove();
    int32_t best = -INFINITE_SCORE;
    int32_t bestIndex = -1;
    for (int32_t i = from; i < to; ++i) {
        const int32_t cell = rootMoves_[i].cell;
        const bool threatMove = IsThreatMove(b, cell, me);
        b.Play(cell);
        int32_t v;
        if (i == from) {
            v = -Node(1, depth - 1, -beta, -alpha, true);
        } else {
            const int32_t r = (depth >= 4 && i - from >= 6 && !threatMove) ? 1 : 0;
            v = -Node(1, depth - 1 - r, -alpha - 1, -alpha, false);
            if (v > alpha && r > 0 && !stopped_) v = -Node(1, depth - 1, -alpha - 1, -alpha, false);
            if (v > alpha && v < beta && !stopped_) v = -Node(1, depth - 1, -beta, -alpha, true);
        }
        b.Undo();
        if (stopped_) break;
        rootMoves_[i].score = v;
        if (v > best) {
            best = v;
            if (v > alpha) {
                bestIndex = i;
                bestCell = cell;
                alpha = v;
                if (v >= beta) break;
            }
        }
    }
    // The best move leads the next iteration; the others keep their order.
    if (bestIndex > from) std::rotate(rootMoves_ + from, rootMoves_ + bestIndex, rootMoves_ + bestIndex + 1);
    return best;
}

SearchResult Search::Think(PatternBoard& board, const SearchLimits& limits) {
    Begin(board, limits);
    SearchResult result{SearchOutcome::SEARCH, -1, 0, 0, 0, 0, 0};
    auto finish = [&](SearchOutcome outcome, int32_t cell) {
        result.outcome = outcome;
        result.move = board::CellToCode(cell);
        result.nodes = nodes_;
        result.tableCutoffs = tableCutoffs_;
        result.selectiveDepth = selectiveDepth_;
        return result;
    };
    const Stone me = board.SideToMove();

    // 1. What needs no search.
    const StaticVerdict verdict = ReadThreats(board, 0);
    if (verdict.decided) {
        result.score = verdict.score;
        if (verdict.score > 0) return finish(SearchOutcome::WIN, verdict.winCell);
        return finish(SearchOutcome::NO_DEFENCE, LegalLosingMove(verdict.forcedCell));
    }
    // A forced move is valued by the position after it.
    auto forced = [&](int32_t cell) {
        board.Play(cell);
        result.score = -eval::Evaluate(board);
        board.Undo();
        return finish(SearchOutcome::SINGLE, cell);
    };
    const bool oneVariation = limits_.variations <= 1;
    if (verdict.threat == Threat::FIVE && oneVariation) return forced(verdict.forcedCell);

    // 2. The root moves: the block of a five-point; the defences when a threat stands (when
    // none holds, the cells that stop one of the threats, so that the loss is the slowest);
    // else every candidate.
    rootCount_ = 0;
    int32_t cells[board::MAX_MOVES];
    auto addLegal = [&](int32_t cell) {
        if (board.IsLegal(cell, me)) rootMoves_[rootCount_++] = {cell, 0};
    };
    if (verdict.threat == Threat::FIVE) {
        rootMoves_[rootCount_++] = {verdict.forcedCell, 0};
    } else if (verdict.threat != Threat::NONE) {
        const int32_t count = DefenceMoves(board, verdict.threat, cells);
        for (int32_t i = 0; i < count; ++i) rootMoves_[rootCount_++] = {cells[i], 0};
        if (rootCount_ == 0) board.ForEachFourMaking(board::Opponent(me), addLegal);
    }
    if (rootCount_ == 0) board.ForEachCandidate(addLegal);
    if (rootCount_ == 0) {
        for (int32_t cell = board.FirstCell(); cell < board.EndCell(); ++cell)
            if (board.IsEmpty(cell)) addLegal(cell);
    }
    if (rootCount_ == 0) {
        // Every empty cell is forbidden for black: nothing legal is left to play.
        for (int32_t cell = board.FirstCell(); cell < board.EndCell(); ++cell)
            if (board.IsEmpty(cell)) rootMoves_[rootCount_++] = {cell, 0};
    }
    for (int32_t i = 0; i < rootCount_; ++i) rootMoves_[i].score = OrderScore(board, rootMoves_[i].cell, me);
    SortByScore(rootMoves_, rootMoves_ + rootCount_);
    rootTotal_ = rootCount_;

    // 3. A win by fours is played; against the opponent's, only the moves after which it
    // has none are searched (all of them when none is left).
    int32_t foursWin = board::NO_CELL;
    const int32_t foursPlies = RootWinByFours(me, FoursBudget(ROOT_WIN_NODES), &foursWin);
    if (foursPlies > 0) {
        result.score = WinIn(0, foursPlies);
        return finish(SearchOutcome::WIN, foursWin);
    }
    if (stopped_) return finish(SearchOutcome::SEARCH, rootMoves_[0].cell);
    if (verdict.threat == Threat::NONE && RootWinByFours(board::Opponent(me), FoursBudget(ROOT_WIN_NODES), nullptr) > 0) {
        int32_t kept = 0;
        const int64_t budget = FoursBudget(ROOT_DEFENCE_NODES);
        for (int32_t i = 0; i < rootCount_ && !stopped_; ++i) {
            board.Play(rootMoves_[i].cell);
            const bool holds = RootWinByFours(board::Opponent(me), budget, nullptr) == 0;
            board.Undo();
            if (holds) std::swap(rootMoves_[kept++], rootMoves_[i]);
        }
        if (stopped_) return finish(SearchOutcome::SEARCH, rootMoves_[0].cell);
        if (kept > 0) {
            // The moves that lose stay behind the others, for more variations.
            SortByScore(rootMoves_, rootMoves_ + kept);
            SortByScore(rootMoves_ + kept, rootMoves_ + rootCount_);
            rootCount_ = kept;
        }
        if (kept == 1 && oneVariation) return forced(rootMoves_[0].cell);
    }
    int32_t bestCell = rootMoves_[0].cell;
    if (rootCount_ == 1 && verdict.threat != Threat::NONE && oneVariation) return forced(bestCell);
    if (!oneVariation) AddOtherRootMoves();

    // 4. Deepening.
    rawEval_[0] = eval::Evaluate(board);
    int64_t lastMs = 0, previousMs = 0;
    int32_t score = 0;
    for (int32_t depth = 1; depth <= limits_.maxDepth && !stopped_; ++depth) {
        const int64_t started = time_.Elapsed();
        int32_t delta = ASPIRATION_WIDTH;
        int32_t alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
        if (depth >= ASPIRATION_DEPTH && !IsProven(score)) {
            alpha = score - delta;
            beta = score + delta;
        }
        int32_t cell = bestCell;
        int32_t s;
        for (;;) {
            s = RootIteration(depth, alpha, beta, cell, 0, rootCount_);
            if (stopped_) break;
            if (s <= alpha && alpha > -INFINITE_SCORE) {
                alpha = std::max(s - delta, -INFINITE_SCORE);
                if (IsProven(s)) alpha = -INFINITE_SCORE;
            } else if (s >= beta && beta < INFINITE_SCORE) {
                beta = std::min(s + delta, INFINITE_SCORE);
                if (IsProven(s)) beta = INFINITE_SCORE;
            } else {
                break;
            }
            delta *= 3;
        }
        // A cut iteration counts through the root moves it searched to the end.
        if (cell != bestCell || !stopped_) {
            bestCell = cell;
            if (!stopped_) score = s;
        }
        if (stopped_) break;
        result.depth = depth;
        result.score = score;
        const int32_t shown = std::min(limits_.variations, rootTotal_);
        if (limits_.onIteration)
            limits_.onIteration({0, std::max(shown, 1), depth, selectiveDepth_, board::CellToCode(bestCell), score, nodes_,
                                 time_.Elapsed()});
        // The next variations: the best of the moves after the earlier ones, to the same depth.
        // The root order they leave is the first variation's again.
        if (shown > 1) std::copy(rootMoves_, rootMoves_ + rootTotal_, savedRootMoves_);
        for (int32_t k = 1; k < shown && !stopped_; ++k) {
            int32_t other = rootMoves_[k].cell;
            sideVariation_ = true;
            const int32_t v = RootIteration(depth, -INFINITE_SCORE, INFINITE_SCORE, other, k, k < rootCount_ ? rootCount_ : rootTotal_);
            sideVariation_ = false;
            if (stopped_) break;
            if (limits_.onIteration)
                limits_.onIteration({k, shown, depth, selectiveDepth_, board::CellToCode(other), v, nodes_, time_.Elapsed()});
        }
        if (shown > 1) std::copy(savedRootMoves_, savedRootMoves_ + rootTotal_, rootMoves_);
        if (stopped_) break;
        if (score >= WIN_MIN) break;
        previousMs = lastMs;
        lastMs = time_.Elapsed() - started;
        if (!time_.StartNextIteration(lastMs, previousMs)) break;
    }
    if (result.depth == 0) result.score = score;
    return finish(SearchOutcome::SEARCH, bestCell);
}

// With more than one variation, the candidates the threat rules left out follow the
// others, so that every variation asked for has a move.
void Search::AddOtherRootMoves() {
    PatternBoard& b = *board_;
    const Stone me = b.SideToMove();
    board::CellSet listed;
    for (int32_t i = 0; i < rootTotal_; ++i) listed.Insert(rootMoves_[i].cell);
    const int32_t first = rootTotal_;
    b.ForEachCandidate([&](int32_t cell) {
        if (!listed.Contains(cell) && b.IsLegal(cell, me))
            rootMoves_[rootTotal_++] = {cell, OrderScore(b, cell, me)};
    });
    SortByScore(rootMoves_ + first, rootMoves_ + rootTotal_);
}

// The move of a lost position: the given block when the side to move may play it, else
// (black under renju) another of the opponent's five-points, the candidate of best order
// score, or any legal cell.
int32_t Search::LegalLosingMove(int32_t cell) {
    PatternBoard& b = *board_;
    const Stone me = b.SideToMove();
    if (!b.Renju() || (cell != board::NO_CELL && b.IsLegal(cell, me))) return cell;
    int32_t found = LegalCellOf(b, board::Opponent(me), board::C_FIVE);
    if (found != board::NO_CELL && b.IsLegal(found, me)) return found;
    found = board::NO_CELL;
    int32_t bestScore = -1;
    b.ForEachCandidate([&](int32_t c) {
        const int32_t score = OrderScore(b, c, me);
        if (score > bestScore && b.IsLegal(c, me)) {
            bestScore = score;
            found = c;
        }
    });
    for (int32_t c = b.FirstCell(); found == board::NO_CELL && c < b.EndCell(); ++c)
        if (b.IsEmpty(c) && b.IsLegal(c, me)) found = c;
    return found != board::NO_CELL ? found : cell;
}

SearchResult Search::SearchToDepth(PatternBoard& board, int32_t depth, const SearchLimits& limits) {
    time_.StartUnlimited();
    SearchLimits l = limits;
    l.maxDepth = depth;
    return Think(board, l);
}

}  // namespace plus
