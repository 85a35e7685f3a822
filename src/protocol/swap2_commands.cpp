// The swap2 commands of the command loop: SWAP2BOARD, as qpiskvork sends it, and
// Yixin-Board's yxswap2step1..3. Both answer with one decision of DecideSwap2 and
// leave the record holding the opening with the stones the engine placed, so that a
// TURN that follows continues the game.
#include <string>

#include "platform/console.h"
#include "protocol/board_list.h"
#include "protocol/command_loop.h"
#include "protocol/line_parser.h"
#include "protocol/swap2.h"

namespace protocol {
namespace {

void Reply(std::string_view text) { platform::WriteLine(text); }

std::string PairText(int32_t code, char separator) {
    return std::to_string(CodeX(code)) + separator + std::to_string(CodeY(code));
}

void AppendStones(const Swap2Decision& decision) {
    for (int32_t i = 0; i < decision.stoneCount && gameRecord.count < MAX_MOVES; ++i)
        gameRecord.moves[gameRecord.count++] = decision.stones[i];
}

// The opening's stone lines, "x,y" in playing order: the first problem met, in the
// words of the BOARD refusals.
struct OpeningList {
    GameRecord stones{};
    int32_t lines = 0;
    std::string error;

    void Add(std::string_view line, int32_t boardSize) {
        ++lines;
        if (!error.empty()) return;
        const ScannedFields fields = ScanFields(line, "%d,%d");
        if (!fields.Complete()) {
            error = "ERROR unreadable stone line " + std::to_string(lines);
            return;
        }
        const int32_t x = fields.numbers[0], y = fields.numbers[1];
        const std::string cell = std::to_string(x) + "," + std::to_string(y);
        if (boardSize == 0) error = "ERROR board size is not set";
        else if (x < 0 || x >= boardSize || y < 0 || y >= boardSize) error = "ERROR stone " + cell + " is outside the board";
        else if (stones.count == 5) error = "ERROR swap2 takes 0, 3 or 5 stones";
        if (!error.empty()) return;
        for (int32_t i = 0; i < stones.count; ++i)
            if (stones.moves[i] == MoveCode(x, y)) {
                error = "ERROR stone " + cell + " is listed twice";
                return;
            }
        stones.moves[stones.count++] = MoveCode(x, y);
    }
};

}  // namespace

// Answers on one line: the three stones of step 1, SWAP, or the stones placed,
// pairs separated by single spaces.
LoopStep CommandLoop::HandleSwap2Board() {
    OpeningList list;
    std::string line;
    for (;;) {
        if (!input_.ReadLine(line)) return LoopStep::QUIT;
        if (IsBoardListEnd(line)) break;
        list.Add(line, sessionSettings.boardSize);
    }
    if (list.error.empty() && sessionSettings.boardSize == 0) list.error = "ERROR board size is not set";
    if (list.error.empty() && Swap2Step(list.stones.count) == 0) list.error = "ERROR swap2 takes 0, 3 or 5 stones";
    if (!list.error.empty()) {
        Reply(list.error);
        return LoopStep::CONTINUE;
    }
    const Swap2Decision decision = DecideSwap2(list.stones, sessionSettings);
    gameRecord = list.stones;
    if (decision.choice == Swap2Choice::SWAP) {
        Reply("SWAP");
        return LoopStep::CONTINUE;
    }
    AppendStones(decision);
    std::string answer;
    for (int32_t i = 0; i < decision.stoneCount; ++i) answer += (i ? " " : "") + PairText(decision.stones[i], ',');
    Reply(answer);
    return LoopStep::CONTINUE;
}

// Step 1 starts from an empty board, steps 2 and 3 from the position of the yxboard
// before them. Yixin-Board reads only the MESSAGE SWAP2 lines here: "MOVEn x y" for a
// placed stone, "SWAPn YES" to take black and "SWAPn NO" to keep white, after which
// it asks for white's stone with a move request of its own.
void CommandLoop::HandleYixinSwap2Step(int32_t step) {
    if (sessionSettings.boardSize == 0) return Reply("ERROR board size is not set");
    if (step == 1) gameRecord.count = 0;
    const int32_t wanted = step == 1 ? 0 : step == 2 ? 3 : 5;
    if (gameRecord.count != wanted)
        return Reply("ERROR swap2 step " + std::to_string(step) + " needs " + std::to_string(wanted) +
                     " stones, not " + std::to_string(gameRecord.count));
    const Swap2Decision decision = DecideSwap2(gameRecord, sessionSettings);
    const std::string swapWord = "MESSAGE SWAP2 SWAP" + std::to_string(step - 1);
    if (decision.choice == Swap2Choice::SWAP) return Reply(swapWord + " YES");
    if (step > 1 && decision.stoneCount == 1) return Reply(swapWord + " NO");
    const int32_t firstNumber = gameRecord.count + 1;
    AppendStones(decision);
    for (int32_t i = 0; i < decision.stoneCount; ++i)
        Reply("MESSAGE SWAP2 MOVE" + std::to_string(firstNumber + i) + " " + PairText(decision.stones[i], ' '));
}

}  // namespace protocol
