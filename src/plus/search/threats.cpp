#include "plus/search/threats.h"

namespace plus {
namespace {

using board::CellSet;
using board::PatternBoard;
using board::Stone;

// The five-point that a four-three point's four leaves (the forced block), read from the
// line without playing the point.
int32_t BlockOfFourThree(const PatternBoard& board, int32_t cell, Stone side, int32_t* direction) {
    for (int32_t d = 0; d < 4; ++d) {
        if (board.LineOf(cell, d, side) != board::BLOCKED_FOUR) continue;
        *direction = d;
        return board.FivePointAfter(cell, d, side);
    }
    return board::NO_CELL;
}

// Whether the opponent's threat of this kind is still on the board.
bool ThreatStands(PatternBoard& board, Stone attacker, Threat threat) {
    if (LegalCellOf(board, attacker, board::C_OPEN_FOUR) != board::NO_CELL) return true;
    return threat == Threat::FOUR_THREE && WinningFourThree(board, attacker) != board::NO_CELL;
}

// Black under renju: the four-three point wins when it is legal and, after white's block of
// its four, white has no five-point and black has a legal open-four point. Played out on the
// board, since the block may change which points are forbidden.
bool RenjuBlackFourThreeWins(PatternBoard& board, int32_t cell) {
    if (!board.IsLegal(cell, board::BLACK)) return false;
    int32_t direction = 0;
    const int32_t block = BlockOfFourThree(board, cell, board::BLACK, &direction);
    if (block == board::NO_CELL) return false;
    board.PlayAs(cell, board::BLACK);
    board.PlayAs(block, board::WHITE);
    const bool wins = board.Count(board::WHITE, board::C_FIVE) == 0 &&
                      LegalCellOf(board, board::BLACK, board::C_OPEN_FOUR) != board::NO_CELL;
    board.Undo();
    board.Undo();
    return wins;
}

}  // namespace

int32_t LegalCellOf(PatternBoard& board, Stone side, board::CellClass c) {
    if (!board.Renju() || side == board::WHITE) return board.CellsOf(side, c).First();
    int32_t found = board::NO_CELL;
    board.CellsOf(side, c).ForEach([&](int32_t cell) {
        if (found == board::NO_CELL && board.IsLegal(cell, side)) found = cell;
    });
    return found;
}

int32_t WinningFourThree(PatternBoard& board, Stone side) {
    const Stone opponent = board::Opponent(side);
    const bool renjuBlack = board.Renju() && side == board::BLACK;
    int32_t found = board::NO_CELL;
    board.CellsOf(side, board::C_FOUR_THREE).ForEach([&](int32_t cell) {
        if (found != board::NO_CELL) return;
        if (renjuBlack) {
            if (RenjuBlackFourThreeWins(board, cell)) found = cell;
            return;
        }
        int32_t direction = 0;
        const int32_t block = BlockOfFourThree(board, cell, side, &direction);
        const bool answered =
            block == board::NO_CELL ||
            board::MakesFour(board.ClassAfter(block, cell, direction, side, opponent));
        if (!answered) found = cell;
    });
    return found;
}

int32_t FourWithForbiddenBlock(PatternBoard& board) {
    if (!board.Renju() || board.Count(board::BLACK, board::C_FIVE) > 0) return board::NO_CELL;
    int32_t found = board::NO_CELL;
    board.ForEachFourMaking(board::WHITE, [&](int32_t cell) {
        for (int32_t d = 0; d < 4 && found == board::NO_CELL; ++d) {
            if (board.LineOf(cell, d, board::WHITE) != board::BLOCKED_FOUR) continue;
            const int32_t block = board.FivePointAfter(cell, d, board::WHITE);
            // A white stone cannot make a cell forbidden that was not a candidate before.
            if (block == board::NO_CELL || !board.MayBeForbidden(block)) continue;
            board.PlayAs(cell, board::WHITE);
            if (board.Count(board::BLACK, board::C_FIVE) == 0 && board.IsForbidden(block)) found = cell;
            board.Undo();
        }
    });
    return found;
}

StaticVerdict ReadThreats(PatternBoard& board, int32_t ply) {
    const Stone me = board.SideToMove();
    const Stone them = board::Opponent(me);
    StaticVerdict v{false, 0, board::NO_CELL, Threat::NONE, board::NO_CELL};
    if (board.Count(me, board::C_FIVE) > 0) {
        v.decided = true;
        v.score = WinIn(ply, 1);
        v.winCell = board.CellsOf(me, board::C_FIVE).First();
        return v;
    }
    const int32_t theirFives = board.Count(them, board::C_FIVE);
    if (theirFives >= 2) {
        v.decided = true;
        v.score = LossIn(ply, 2);
        v.forcedCell = board.CellsOf(them, board::C_FIVE).First();
        return v;
    }
    if (theirFives == 1) {
        v.threat = Threat::FIVE;
        v.forcedCell = board.CellsOf(them, board::C_FIVE).First();
        // Under renju black may be unable to block: the five comes next.
        if (!board.IsLegal(v.forcedCell, me)) {
            v.decided = true;
            v.score = LossIn(ply, 2);
            v.threat = Threat::NONE;
        }
        return v;
    }
    if (board.Count(me, board::C_OPEN_FOUR) > 0) {
        const int32_t cell = LegalCellOf(board, me, board::C_OPEN_FOUR);
        if (cell != board::NO_CELL) {
            v.decided = true;
            v.score = WinIn(ply, 3);
            v.winCell = cell;
            return v;
        }
    }
    if (me == board::WHITE && board.Renju()) {
        const int32_t cell = FourWithForbiddenBlock(board);
        if (cell != board::NO_CELL) {
            v.decided = true;
            v.score = WinIn(ply, 3);
            v.winCell = cell;
            return v;
        }
    }
    if (board.Count(me, board::C_FOUR_THREE) > 0) {
        const int32_t cell = WinningFourThree(board, me);
        if (cell != board::NO_CELL) {
            v.decided = true;
            v.score = WinIn(ply, 5);
            v.winCell = cell;
            return v;
        }
    }
    // Black's double three is forbidden under renju whenever both threes are real.
    const bool doubleThreeWins = !(board.Renju() && me == board::BLACK);
    if (doubleThreeWins && board.Count(me, board::C_DOUBLE_THREE) > 0 && board.FourMakingCount(them) == 0) {
        v.decided = true;
        v.score = WinIn(ply, 5);
        v.winCell = board.CellsOf(me, board::C_DOUBLE_THREE).First();
        return v;
    }
    if (board.Count(them, board::C_OPEN_FOUR) > 0 && LegalCellOf(board, them, board::C_OPEN_FOUR) != board::NO_CELL)
        v.threat = Threat::OPEN_THREE;
    else if (board.Count(them, board::C_FOUR_THREE) > 0 && WinningFourThree(board, them) != board::NO_CELL)
        v.threat = Threat::FOUR_THREE;
    return v;
}

int32_t DefenceMoves(PatternBoard& board, Threat threat, int32_t* out) {
    const Stone me = board.SideToMove();
    const Stone them = board::Opponent(me);
    CellSet tried;
    int32_t count = 0;
    auto test = [&](int32_t cell) {
        if (tried.Contains(cell) || !board.IsEmpty(cell)) return;
        tried.Insert(cell);
        if (!board.IsLegal(cell, me)) return;
        if (board::MakesFour(board.ClassOf(cell, me))) {
            out[count++] = cell;
            return;
        }
        board.PlayAs(cell, me);
        const bool stands = ThreatStands(board, them, threat);
        board.Undo();
        if (!stands) out[count++] = cell;
    };
    // Every cell that stops an open-four point is one where the attacker would make a four
    // itself.
    board.ForEachFourMaking(them, test);
    if (threat == Threat::FOUR_THREE) {
        // The three of a four-three point exists only once the point is played, so the cells
        // that break it are on the point's lines, and those that make the forced block a
        // four of the defender's on the block's lines.
        int32_t around[2 * board::MAX_MOVES];
        int32_t aroundCount = 0;
        board.CellsOf(them, board::C_FOUR_THREE).ForEach([&](int32_t cell) {
            around[aroundCount++] = cell;
            int32_t direction = 0;
            const int32_t block = BlockOfFourThree(board, cell, them, &direction);
            if (block != board::NO_CELL) around[aroundCount++] = block;
        });
        const int32_t reach = board.Reach();
        for (int32_t i = 0; i < aroundCount; ++i)
            for (int32_t d = 0; d < 4; ++d)
                for (int32_t offset = -reach; offset <= reach; ++offset) {
                    const int32_t cell = around[i] + offset * board::DIRECTION_STEP[d];
                    if (board.OnBoard(cell)) test(cell);
                }
    }
    board.ForEachFourMaking(me, [&](int32_t cell) {
        if (!tried.Contains(cell)) {
            tried.Insert(cell);
            if (board.IsLegal(cell, me)) out[count++] = cell;
        }
    });
    return count;
}

}  // namespace plus
