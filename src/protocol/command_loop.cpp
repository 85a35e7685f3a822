#include "protocol/command_loop.h"

#include <string>

#include "platform/console.h"
#include "protocol/board_list.h"
#include "protocol/line_parser.h"
#include "protocol/move_request.h"
#include "protocol/session.h"

namespace protocol {
namespace {

void Reply(std::string_view text) { platform::WriteLine(text); }

std::string CellText(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

bool OnBoard(int32_t x, int32_t y) {
    const int32_t size = sessionSettings.boardSize;
    return x >= 0 && x < size && y >= 0 && y < size;
}

bool AcceptedSize(int32_t size) { return size >= MIN_BOARD_SIZE && size <= MAX_BOARD_SIZE; }

}  // namespace

// Asks for the engine's move on the current record, records it and prints it, or
// says why there is no move to play.
void CommandLoop::AnswerMove() {
    if (gameRecord.count > 0) {
        if (sessionSettings.boardSize == 0) return Reply("ERROR board size is not set");
        if (!BoardHasEmptyCell(gameRecord, sessionSettings.boardSize)) return Reply("ERROR board is full");
        if (gameRecord.count >= MAX_MOVES) return Reply("ERROR game record is full");
    }
    const int32_t move = brain_.ChooseMove(gameRecord, sessionSettings, options_);
    gameRecord.moves[gameRecord.count++] = move;
    Reply(CellText(CodeX(move), CodeY(move)));
}

void CommandLoop::HandleStart(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %d");
    gameRecord.count = 0;
    sessionSettings.exactFive = 0;
    if (fields.Complete() && AcceptedSize(fields.numbers[0])) {
        if (sessionSettings.boardSize != fields.numbers[0]) brain_.BoardSizeChanged(fields.numbers[0]);
        sessionSettings.boardSize = fields.numbers[0];
        Reply("OK");
    } else {
        Reply("ERROR message");
    }
}

void CommandLoop::HandleRectStart(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %d,%d");
    const int32_t width = fields.numbers[0], height = fields.numbers[1];
    if (!fields.Complete() || width != height || !AcceptedSize(width)) return Reply("ERROR message");
    if (sessionSettings.boardSize != width) brain_.BoardSizeChanged(width);
    sessionSettings.boardSize = width;
    gameRecord.count = 0;
    sessionSettings.exactFive = 0;
    Reply("OK");
}

void CommandLoop::HandleTurn(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %d,%d");
    if (!fields.Complete()) return Reply("ERROR unreadable move");
    const int32_t x = fields.numbers[0], y = fields.numbers[1];
    if (sessionSettings.boardSize == 0) return Reply("ERROR board size is not set");
    if (!OnBoard(x, y)) return Reply("ERROR move " + CellText(x, y) + " is outside the board");
    // The record must hold this move and the reply.
    if (gameRecord.count >= MAX_MOVES - 1) return Reply("ERROR game record is full");
    gameRecord.moves[gameRecord.count++] = MoveCode(x, y);
    AnswerMove();
}

// The whole list is read before anything is answered, so that no stone line is
// taken for a command. A refused list leaves the record as it was.
LoopStep CommandLoop::HandleBoard() {
    BoardList list{};
    std::string line;
    for (;;) {
        if (!input_.ReadLine(line)) return LoopStep::QUIT;
        if (IsBoardListEnd(line)) break;
        AddStoneLine(list, line, sessionSettings.boardSize);
    }
    if (list.error != BoardListError::NONE) {
        Reply(BoardListErrorText(list));
        return LoopStep::CONTINUE;
    }
    if (BuildBoardRecord(list, gameRecord) == BoardFit::MISFIT) Reply("ERROR");
    AnswerMove();
    return LoopStep::CONTINUE;
}

// Values that do not parse change nothing; no key is answered.
void CommandLoop::HandleInfo(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %s %d");
    if (!fields.Complete()) return;
    const std::string_view key = fields.words[1];
    const int32_t value = fields.numbers[0];
    if (key == "timeout_turn") {
        sessionSettings.turnBudgetMs = value == 0 ? 200 : value;
    } else if (key == "timeout_match") {
        sessionSettings.matchBudgetMs = value == 0 ? 99999999 : value;
        options_.timeoutMatchMs = value;
    } else if (key == "time_left") {
        sessionSettings.matchBudgetMs = value;
        options_.timeLeftMs = value;
        options_.timeLeftSent = true;
    } else if (key == "rule") {
        sessionSettings.exactFive = value % 2 != 0 ? 1 : 0;
        options_.ruleValue = value;
    } else if (key == "max_memory") {
        options_.maxMemoryBytes = value;
    } else if (key == "max_node") {
        options_.maxNodes = value;
    } else if (key == "max_depth") {
        options_.maxDepth = value;
    } else if (key == "show_detail") {
        options_.showDetail = value;
    } else if (key == "vct") {
        options_.threesSearch = value != 0;
    }
}

namespace {

void HandleTakeback() {
    if (gameRecord.count == 0) return Reply("ERROR nothing to take back");
    --gameRecord.count;
    Reply("OK");
}

}  // namespace

LoopStep CommandLoop::HandleCommand(std::string_view line) {
    switch (ReadCommandWord(line)) {
        case Command::NONE:
            break;
        case Command::START:
            HandleStart(line);
            break;
        case Command::RECTSTART:
            HandleRectStart(line);
            break;
        case Command::TURN:
            HandleTurn(line);
            break;
        case Command::BEGIN:
            AnswerMove();
            break;
        case Command::BOARD:
            return HandleBoard();
        case Command::END:
            return LoopStep::QUIT;
        case Command::RESTART:
            gameRecord.count = 0;
            Reply("OK");
            break;
        case Command::INFO:
            HandleInfo(line);
            break;
        case Command::ABOUT:
            Reply(brain_.AboutLine());
            break;
        case Command::TAKEBACK:
            HandleTakeback();
            break;
    }
    return LoopStep::CONTINUE;
}

int CommandLoop::Run() {
    Reply(brain_.Greeting());
    std::string line;
    while (input_.ReadLine(line))
        if (HandleCommand(line) == LoopStep::QUIT) break;
    return 0;
}

int RunCommandLoop() {
    KorvessaBrain brain;
    ConsoleInput input;
    return CommandLoop(brain, input).Run();
}

}  // namespace protocol
