#include "protocol/command_loop.h"

#include <algorithm>

#include <string>

#include "platform/console.h"
#include "protocol/board_list.h"
#include "protocol/line_parser.h"
#include "protocol/move_request.h"
#include "protocol/refusals.h"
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
// yxnbest N: N from 1 to 10 (a missing or unreadable N is 1, a larger one 10).
int32_t CommandLoop::RequestedVariations(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %d");
    if (!fields.Complete()) return 1;
    return std::clamp(fields.numbers[0], 1, MAX_VARIATIONS);
}

void CommandLoop::AnswerMove(int32_t variations) {
    // Even the first move of a game needs a board to be played on.
    if (sessionSettings.boardSize == 0) return Reply("ERROR board size is not set");
    if (gameRecord.count > 0) {
        if (!BoardHasEmptyCell(gameRecord, sessionSettings.boardSize)) return Reply("ERROR board is full");
        if (gameRecord.count >= MAX_MOVES) return Reply("ERROR game record is full");
    }
    if (ruleNotePending_) {
        ruleNotePending_ = false;
        const std::string note = ReadRule(options_.ruleValue, brain_.PlaysRenju(), yixinBoard_).note;
        if (!note.empty()) Reply(note);
    }
    const int32_t move = variations > 1 ? brain_.ChooseMoveShowing(gameRecord, sessionSettings, options_, variations)
                                        : brain_.ChooseMove(gameRecord, sessionSettings, options_);
    gameRecord.moves[gameRecord.count++] = move;
    Reply(CellText(CodeX(move), CodeY(move)));
}

// START and RECTSTART keep the rule: INFO rule may come before them, and Yixin-Board
// sends it once for a whole session of "start n" commands.
void CommandLoop::HandleStart(std::string_view line) {
    startSeen_ = true;
    const ScannedFields fields = ScanFields(line, "%s %d");
    gameRecord.count = 0;
    if (!fields.Complete()) return Reply(BoardSizeRefusal());
    if (!AcceptedSize(fields.numbers[0])) return Reply(BoardSizeRefusal(fields.numbers[0], fields.numbers[0]));
    if (sessionSettings.boardSize != fields.numbers[0]) brain_.BoardSizeChanged(fields.numbers[0]);
    sessionSettings.boardSize = fields.numbers[0];
    Reply("OK");
}

void CommandLoop::HandleRectStart(std::string_view line) {
    startSeen_ = true;
    const ScannedFields fields = ScanFields(line, "%s %d,%d");
    const int32_t width = fields.numbers[0], height = fields.numbers[1];
    if (!fields.Complete()) return Reply(BoardSizeRefusal());
    if (width != height || !AcceptedSize(width)) return Reply(BoardSizeRefusal(width, height));
    if (sessionSettings.boardSize != width) brain_.BoardSizeChanged(width);
    sessionSettings.boardSize = width;
    gameRecord.count = 0;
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
// taken for a command. A refused list leaves the record as it was. After yxboard the
// stones of colour 1 are those of the side to move, who may be either player: the
// record's parity carries that, and the next TURN or yxnbest continues from it.
LoopStep CommandLoop::HandleBoard(bool answer) {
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
    if (answer) AnswerMove();
    return LoopStep::CONTINUE;
}

LoopStep CommandLoop::SkipList() {
    std::string line;
    for (;;) {
        if (!input_.ReadLine(line)) return LoopStep::QUIT;
        if (IsBoardListEnd(line)) return LoopStep::CONTINUE;
    }
}

namespace {

// A number that ScanFields would read but for its size.
bool IsOversizedNumber(std::string_view word) {
    size_t i = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

}  // namespace

// Values that do not parse change nothing, except that a max_node beyond 32 bits
// lifts the limit; no key is answered.
void CommandLoop::HandleInfo(std::string_view line) {
    const ScannedFields fields = ScanFields(line, "%s %s %d");
    if (fields.filled >= 2 && fields.words[1] == "show_detail") NoteYixinLaunchLine();
    if (fields.filled == 2 && fields.words[1] == "max_node") {
        const ScannedFields words = ScanFields(line, "%s %s %s");
        if (words.Complete() && IsOversizedNumber(words.words[2])) options_.maxNodes = 0;
    }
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
        ReadRuleValue();
        ruleNotePending_ = true;
    } else if (key == "max_memory") {
        options_.maxMemoryBytes = value;
    } else if (key == "max_node") {
        options_.maxNodes = value;
    } else if (key == "max_depth") {
        options_.maxDepth = value;
    } else if (key == "show_detail") {
        options_.showDetail = value;
    } else if (key == "vct") {
        // Korvessa Plus 1.0's switch for its threes search: both brains ignore it.
    }
}

void CommandLoop::ReadRuleValue() {
    options_.renju = ReadRule(options_.ruleValue, brain_.PlaysRenju(), yixinBoard_).renju;
}

// Yixin-Board begins every engine's input with "info show_detail 3" and "yxshowinfo";
// Piskvork and qpiskvork begin with START. The rule may already have come.
void CommandLoop::NoteYixinLaunchLine() {
    if (startSeen_ || yixinBoard_) return;
    yixinBoard_ = true;
    ReadRuleValue();
}

// The two limits Yixin-Board reads to shape its settings dialog.
void CommandLoop::HandleShowInfo() {
    Reply("MESSAGE INFO MAX_THREAD_NUM " + std::to_string(brain_.MaxThreadNum()));
    Reply("MESSAGE INFO MAX_HASH_SIZE " + std::to_string(brain_.MaxHashSizeExponent()));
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
        case Command::YX_QUIET:
        case Command::YXSTOP:  // nothing is being searched while a command is read
            break;
        case Command::UNKNOWN:
            // The protocol asks for UNKNOWN, so that a manager waiting on the command
            // learns that no answer will come.
            Reply("UNKNOWN " + std::string(CommandWord(line)));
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
        case Command::YXNBEST:  // answered as after BOARD, with N variations where the brain shows them
            AnswerMove(RequestedVariations(line));
            break;
        case Command::BOARD:
            return HandleBoard(true);
        case Command::YXBOARD:
            return HandleBoard(false);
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
        case Command::SWAP2BOARD:
            return HandleSwap2Board();
        case Command::YXSWAP2STEP1:
            HandleYixinSwap2Step(1);
            break;
        case Command::YXSWAP2STEP2:
            HandleYixinSwap2Step(2);
            break;
        case Command::YXSWAP2STEP3:
            HandleYixinSwap2Step(3);
            break;
        case Command::YXSHOWFORBID:
            Reply(brain_.ForbidReply(gameRecord, sessionSettings, options_));
            break;
        case Command::YXSHOWINFO:
            NoteYixinLaunchLine();
            HandleShowInfo();
            break;
        case Command::YXHASHCLEAR:
            brain_.ClearMemory();
            break;
        case Command::YX_LIST_QUIET:
            return SkipList();
        case Command::YX_LIST_UNKNOWN: {
            const std::string word(CommandWord(line));
            if (SkipList() == LoopStep::QUIT) return LoopStep::QUIT;
            Reply("UNKNOWN " + word);
            break;
        }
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
