/*
 * Sorts the stone lines of one list into two arrays by colour, then interleaves them into a game
 * record. The caller feeds a zeroed BoardList one line at a time through AddStoneLine, looks at
 * its error, and builds the record only when there is none. The first problem latches, so later
 * lines are merely counted.
 */
#include "protocol/board_list.h"

#include "protocol/line_parser.h"

namespace protocol {
namespace {

void NoteProblem(BoardList& list, BoardListError error) {
    if (list.error != BoardListError::NONE) return;
    list.error = error;
    // AddStoneLine counts a line before checking it, so the count is already the 1-based number of
    // the failing line.
    list.errorLine = list.stoneLines;
}

}  // namespace

void AddStoneLine(BoardList& list, std::string_view line, int32_t boardSize) {
    ++list.stoneLines;
    if (list.error != BoardListError::NONE) return;

    const ScannedFields fields = ScanFields(line, "%d,%d,%d");
    if (!fields.Complete()) return NoteProblem(list, BoardListError::UNREADABLE_LINE);
    if (boardSize == 0) return NoteProblem(list, BoardListError::NO_BOARD_SIZE);
    const int32_t x = fields.numbers[0], y = fields.numbers[1];
    if (x < 0 || x >= boardSize || y < 0 || y >= boardSize) {
        NoteProblem(list, BoardListError::OUTSIDE);
        list.badX = x;
        list.badY = y;
        return;
    }
    // Each stored stone has used up one counted line, so this cap also bounds ownCount and
    // otherCount and keeps the writes below inside both arrays.
    if (list.stoneLines > MAX_MOVES) return NoteProblem(list, BoardListError::TOO_MANY);

    if (fields.numbers[2] == 1) list.own[list.ownCount++] = MoveCode(x, y);
    else list.other[list.otherCount++] = MoveCode(x, y);
}

std::string BoardListErrorText(const BoardList& list) {
    switch (list.error) {
        case BoardListError::NONE:
            return {};
        case BoardListError::UNREADABLE_LINE:
            return "ERROR unreadable stone line " + std::to_string(list.errorLine);
        case BoardListError::NO_BOARD_SIZE:
            return "ERROR board size is not set";
        case BoardListError::OUTSIDE:
            return "ERROR stone " + std::to_string(list.badX) + "," + std::to_string(list.badY) +
                   " is outside the board";
        case BoardListError::TOO_MANY:
            return "ERROR more than " + std::to_string(MAX_MOVES) + " stones";
    }
    return {};
}

BoardFit BuildBoardRecord(const BoardList& list, GameRecord& record) {
    const bool engineLeads = list.ownCount >= list.otherCount;
    const int32_t* leader = engineLeads ? list.own : list.other;
    const int32_t* follower = engineLeads ? list.other : list.own;
    const int32_t leaderCount = engineLeads ? list.ownCount : list.otherCount;
    const int32_t followerCount = engineLeads ? list.otherCount : list.ownCount;

    record.count = 0;
    // With own A, B and other C, D, E the opponent leads: the pairs are C A and D B, the next loop
    // adds E, and the result is OPPONENT_FIRST.
    for (int32_t i = 0; i < followerCount; ++i) {
        record.moves[record.count++] = leader[i];
        record.moves[record.count++] = follower[i];
    }
    for (int32_t i = followerCount; i < leaderCount; ++i) record.moves[record.count++] = leader[i];

    // An empty list also ends here, with a record of no moves.
    if (list.ownCount == list.otherCount) return BoardFit::ENGINE_FIRST;
    if (list.otherCount == list.ownCount + 1) return BoardFit::OPPONENT_FIRST;
    return BoardFit::MISFIT;
}

}  // namespace protocol
