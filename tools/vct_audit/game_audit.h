#pragma once
// The audit behind korvessa-vct-audit: in a game an engine lost, the first position after
// one of the loser's moves at which the winner, now to move, has a forced win that Korvessa
// Plus's search proves, and whether the loser could have stopped it there.
//
// A forced win is a proven win score (plus::WIN_MIN or more) of plus::Search for the side
// to move, within a node limit. The search answers a forced move (the block of a five-point,
// the one move that stops a win by fours) without searching; the audit then plays that move
// and asks again for the other side, so a four that only delays the win does not hide it.
// The loser could have stopped the win when, on the board before its move, another of its
// moves among the candidate cells leaves the winner no proven win (or makes five itself).
// Wins the search does not prove within the limit are not counted.
//
// Every search starts afresh (the table forgotten, no history) and is bounded by nodes
// alone, never by a clock: an audit is the same on every run and does not depend on the
// games audited before it.
#include <cstdint>
#include <string>

#include "common/position_file.h"
#include "plus/board/pattern_board.h"
#include "plus/search/search.h"

namespace vct_audit {

struct GameAudit {
    int32_t firstWinSeen = -1;  // stones on the board when the winner's proven win first shows, or -1
    bool preventable = false;   // before that move, another move of the loser left no proven win
    int32_t holdingMove = -1;   // that move (board move code x + 20 * y), or -1
};

class WinAuditor {
public:
    // nodes: the node limit of every search.
    explicit WinAuditor(int64_t nodes);

    // Audits a game that the player who moved first (loserMovedFirst) or second lost. The
    // positions after the loser's moves are examined from `from` stones on, up to the one
    // before the game's last move.
    GameAudit Audit(const tools::Position& game, bool loserMovedFirst, int32_t from);

    // The search's verdict for the side to move after the first `stones` moves of the game:
    // +1 a proven win, -1 a proven loss, 0 neither. Forced moves are followed.
    int32_t VerdictAfter(const tools::Position& game, int32_t stones);

private:
    int32_t Verdict(plus::board::PatternBoard& board, int32_t forcedLeft);
    // On the board before the loser's move `played`: a candidate cell after which the
    // winner has no proven win, or NO_CELL.
    int32_t HoldingMove(plus::board::PatternBoard& board, int32_t played);

    plus::Search search_;
    int64_t nodes_;
};

// What the audit needs from one korvessa-match --out line.
struct RecordLine {
    enum Kind { SKIPPED, LOST, MALFORMED } kind = SKIPPED;  // SKIPPED: no record, a draw or a win
    tools::Position game{};
    bool loserMovedFirst = false;
    int32_t number = 0;  // the game's number in its run
    std::string run;
    std::string error;   // MALFORMED: what is wrong
};

// Reads a line "SIZE RULE MOVE ... # game N run=R first=engineK winner=engineK|none ...":
// LOST when engine (1 or 2) lost the game.
RecordLine ReadRecordLine(const std::string& line, int32_t engine);

}  // namespace vct_audit
