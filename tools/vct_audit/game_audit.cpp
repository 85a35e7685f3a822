/*
 * Replays lost games and asks the search where the winner's proven win first shows and whether
 * another move would have avoided it. A record line is first sorted into skipped, malformed or
 * lost; a lost game then goes through Audit, which rebuilds the board for each position it
 * examines. The verdicts come from one shared search object, reset before every search. They are
 * seen from the side to move, so the sign turns with each move followed.
 */
#include "game_audit.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "common/plus_rule.h"
#include "plus/plus_brain.h"
#include "plus/search/threats.h"
#include "protocol/session.h"

namespace vct_audit {
namespace {

namespace board = plus::board;

// Forced moves followed in a row before the verdict is taken as it stands: far more than
// the fours and blocks a board can hold in one line of play.
constexpr int32_t MAX_FORCED_MOVES = 64;

// Replays the moves from the start; stones must not exceed the number of moves in the game.
board::PatternBoard BoardAfter(const tools::Position& game, int32_t stones) {
    protocol::GameRecord record{};
    for (int32_t i = 0; i < stones; ++i) record.moves[record.count++] = game.moves[i];
    return plus::BoardOfRecord(record, game.size, tools::PlusRule(game));
}

std::string Field(const std::string& comment, const std::string& key) {
    // The leading space keeps a key from matching the tail of a longer one.
    const size_t at = comment.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    // For the last field find gives npos, and substr cuts the huge length to the end of the
    // comment.
    return comment.substr(start, comment.find(' ', start) - start);
}

}  // namespace

// The clock stands at 0 for good, so elapsed time cannot end a search.
WinAuditor::WinAuditor(int64_t nodes) : search_([] { return int64_t(0); }, nullptr), nodes_(nodes) {}

int32_t WinAuditor::Verdict(board::PatternBoard& board, int32_t forcedLeft) {
    if (board.IsFull()) return 0;
    // Entries left from another position could change what is proven within the node limit, so the
    // verdict would depend on the order of the audits.
    search_.Table().ForgetAll();
    search_.ClearHistory();
    search_.Time().StartUnlimited();
    plus::SearchLimits limits;
    limits.maxNodes = nodes_;
    const plus::SearchResult result = search_.Think(board, limits);
    if (result.outcome == plus::SearchOutcome::SINGLE && forcedLeft > 0) {
        board.Play(board::CodeToCell(result.move));
        // The other side is to move now, so its proven win (+1) is a loss (-1) here. Undo gives
        // the caller its board back unchanged.
        const int32_t after = -Verdict(board, forcedLeft - 1);
        board.Undo();
        return after;
    }
    if (result.score >= plus::WIN_MIN) return 1;
    if (result.score <= -plus::WIN_MIN) return -1;
    return 0;
}

int32_t WinAuditor::VerdictAfter(const tools::Position& game, int32_t stones) {
    board::PatternBoard board = BoardAfter(game, stones);
    return Verdict(board, MAX_FORCED_MOVES);
}

// The cells are tried in the search's own order for the side to move, with the winner's
// value first: the blocks of its shapes come early, and the first move that holds ends
// the trial.
int32_t WinAuditor::HoldingMove(board::PatternBoard& board, int32_t played) {
    const board::Stone loser = board.SideToMove();
    const board::Stone winner = board::Opponent(loser);
    struct Try {
        int32_t cell;
        int32_t key;
    };
    std::vector<Try> tries;
    for (int32_t cell = board.FirstCell(); cell < board.EndCell(); ++cell) {
        if (!board.IsCandidate(cell) || cell == played) continue;
        // The winner's score counts double: 45 for the winner and 10 for the loser give 100, ahead
        // of 30 and 35 with 95.
        tries.push_back({cell, 2 * board.ScoreOf(cell, winner) + board.ScoreOf(cell, loser)});
    }
    // Cells with equal keys stay in board order, so the same holding move is found on every run.
    std::stable_sort(tries.begin(), tries.end(), [](const Try& a, const Try& b) { return a.key > b.key; });
    for (const Try& t : tries) {
        // A five ends the game at once, so there is no reply to search.
        if (board.ClassOf(t.cell, loser) == board::C_FIVE) return t.cell;
        board.Play(t.cell);
        // The winner is to move after the trial, so both 0 and -1 mean that the move holds.
        const bool holds = Verdict(board, MAX_FORCED_MOVES) < 1;
        board.Undo();
        if (holds) return t.cell;
    }
    return board::NO_CELL;
}

GameAudit WinAuditor::Audit(const tools::Position& game, bool loserMovedFirst, int32_t from) {
    GameAudit audit;
    const int32_t count = static_cast<int32_t>(game.moves.size());
    const int32_t loserParity = loserMovedFirst ? 0 : 1;
    // i is the index of a loser's move, with i + 1 stones on the board after it. A 10-move game
    // lost by the first player, with from = 6, is examined at 7 and 9 stones.
    for (int32_t i = loserParity; i + 1 < count; i += 2) {
        if (i + 1 < from) continue;
        if (VerdictAfter(game, i + 1) < 1) continue;
        audit.firstWinSeen = i + 1;
        // One stone fewer than at the verdict: the loser is to move again and can try something
        // else.
        board::PatternBoard before = BoardAfter(game, i);
        const int32_t holding = HoldingMove(before, board::CodeToCell(game.moves[i]));
        if (holding != board::NO_CELL) {
            audit.preventable = true;
            audit.holdingMove = board::CellToCode(holding);
        }
        // Only the first proven win is judged, whether or not it could be stopped.
        break;
    }
    return audit;
}

RecordLine ReadRecordLine(const std::string& line, int32_t engine) {
    RecordLine read;
    const size_t hash = line.find(" # ");
    if (hash == std::string::npos) return read;
    // The comment keeps its leading space, which Field needs in front of a key.
    const std::string comment = line.substr(hash);
    const std::string name = "engine" + std::to_string(engine);
    const std::string winner = Field(comment, "winner");
    // This comes before the moves are parsed, so a draw or a win with unreadable moves is skipped,
    // not reported as malformed.
    if (winner.empty() || winner == "none" || winner == name) return read;
    const tools::PositionFile parsed = tools::ParsePositions(line.substr(0, hash));
    if (!parsed.error.empty() || parsed.positions.size() != 1) {
        read.kind = RecordLine::MALFORMED;
        read.error = parsed.error.empty() ? "no moves before the comment" : parsed.error;
        return read;
    }
    read.kind = RecordLine::LOST;
    read.game = parsed.positions[0];
    read.loserMovedFirst = Field(comment, "first") == name;
    read.run = Field(comment, "run");
    const size_t game = comment.find("game");
    // Reads the number after the first "game": "game 12 run=a" gives 12.
    if (game != std::string::npos) std::istringstream(comment.substr(game + 4)) >> read.number;
    return read;
}

}  // namespace vct_audit
