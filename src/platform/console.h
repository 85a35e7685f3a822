#pragma once
// Line-based console: where the command loop reads commands and where every line
// the engine says goes. Each written line ends with a newline and is flushed at once.
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

struct Console {
    std::istream* in;   // line source; stdin by default
    std::ostream* out;  // output sink; stdout by default, nullptr mutes every line
};
extern Console console;  // the only instance

// Switches the standard input to binary mode on Windows (once; nothing elsewhere), so
// that every byte the manager sends is read as sent. ReadLine does it before it first
// reads std::cin; a reader of std::cin of its own calls it before its first read.
void ReadStdinAsBytes();

// Reads one whole line of any length, without its newline. False at end of input.
bool ReadLine(std::string& line);
// Writes text plus a newline to the sink and flushes it; does nothing when muted.
void WriteLine(std::string_view text);

}  // namespace platform
