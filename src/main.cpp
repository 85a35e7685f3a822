// pbrain-korvessa: a Gomoku engine driven by a tournament manager over stdin/stdout.
#include "protocol/command_loop.h"

int main() { return protocol::RunCommandLoop(); }
