// pbrain-korvessa-plus: Korvessa Plus, the stronger brain, on the console. A reader
// thread keeps taking the manager's lines while it thinks.
#include <iostream>

#include "platform/console.h"
#include "plus/plus_brain.h"
#include "protocol/command_loop.h"
#include "protocol/threaded_input.h"

int main() {
    platform::ReadStdinAsBytes();
    protocol::ThreadedInput input(std::cin);
    plus::PlusBrain brain(&input);
    return protocol::CommandLoop(brain, input).Run();
}
