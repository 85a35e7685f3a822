#pragma once
// The command loop: the whole life of the engine process. It greets the manager,
// then reads one command line at a time from its input source, keeps the game
// record and the session settings, answers through platform::WriteLine and asks for
// a move whenever the engine has to play.
#include <string_view>

#include "protocol/brain.h"
#include "protocol/manager_options.h"

namespace protocol {

// The most variations yxnbest may ask for.
constexpr int32_t MAX_VARIATIONS = 10;

constexpr std::string_view GREETING = "MESSAGE Korvessa 3.1 is ready.";
constexpr std::string_view ABOUT_LINE =
    "name=\"Korvessa\", version=\"3.1(2013.03.27)\", author=\"Korvessa developers\", "
    "country=\"-\", www=\"-\", email=\"-\"";

enum class LoopStep { CONTINUE, QUIT };

// One session of the protocol for one brain: the commands' handlers over the game
// record and the session settings, the session's manager options, and the brain that
// answers the move requests.
class CommandLoop {
public:
    CommandLoop(Brain& brain, InputSource& input) : brain_(brain), input_(input) {}

    // Handles one command line to its end, the search for a move included. A BOARD
    // command reads its stone lines from the input itself. QUIT after END, and when
    // the input ends inside a BOARD list.
    LoopStep HandleCommand(std::string_view line);

    // Prints the greeting and handles commands until END or the end of input; 0 either way.
    int Run();

    const ManagerOptions& Options() const { return options_; }

private:
    void AnswerMove(int32_t variations = 1);
    static int32_t RequestedVariations(std::string_view line);
    void HandleStart(std::string_view line);
    void HandleRectStart(std::string_view line);
    void HandleTurn(std::string_view line);
    // BOARD (answered with a move) and yxboard (the position alone, no answer).
    LoopStep HandleBoard(bool answer);
    // Reads and drops the lines up to the one that ends a list.
    LoopStep SkipList();
    void HandleInfo(std::string_view line);
    void HandleShowInfo();
    // SWAP2BOARD and Yixin-Board's yxswap2step1..3 (swap2_commands.cpp).
    LoopStep HandleSwap2Board();
    void HandleYixinSwap2Step(int32_t step);

    // Sets options_.renju from the rule value and the manager as the loop knows them.
    void ReadRuleValue();
    // Yixin-Board's launch lines (info show_detail, yxshowinfo) before any START.
    void NoteYixinLaunchLine();

    Brain& brain_;
    InputSource& input_;
    ManagerOptions options_;
    // An INFO rule arrived: the next move request prints its note, if it has one.
    bool ruleNotePending_ = false;
    bool startSeen_ = false;   // a START or RECTSTART has been read
    bool yixinBoard_ = false;  // the input began as Yixin-Board's does: its INFO rule 2 is renju
};

// Korvessa on the console: what pbrain-korvessa runs.
int RunCommandLoop();

}  // namespace protocol
