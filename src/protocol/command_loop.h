#pragma once
// The command loop: the whole life of the engine process. It greets the manager,
// then reads one command line at a time through platform::ReadLine, keeps the game
// record and the session settings, answers through platform::WriteLine and asks for
// a move whenever the engine has to play.
#include <string_view>

namespace protocol {

constexpr std::string_view GREETING = "MESSAGE Korvessa 3.1 is ready.";
constexpr std::string_view ABOUT_LINE =
    "name=\"Korvessa\", version=\"3.1(2013.03.27)\", author=\"Korvessa developers\", "
    "country=\"-\", www=\"-\", email=\"-\"";

enum class LoopStep { CONTINUE, QUIT };

// Handles one command line to its end, the search for a move included. A BOARD
// command reads its stone lines from the console itself. QUIT after END, and when
// the input ends inside a BOARD list.
LoopStep HandleCommand(std::string_view line);

// Prints the greeting and handles commands until END or the end of input; 0 either way.
int RunCommandLoop();

}  // namespace protocol
