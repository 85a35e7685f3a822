#include "platform/console.h"

#include <iostream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace platform {

// Windows opens the standard input in text mode, where a Ctrl-Z byte reads as the end of
// the input and a CR before LF is dropped. In binary mode the engine reads the bytes the
// manager sent, as on Linux; a CR left at a line's end is white space to the parser.
// (Standard output keeps text mode: the replies end in CR LF, as Windows programs' do.)
void ReadStdinAsBytes() {
#if defined(_WIN32)
    static const int previousMode = _setmode(_fileno(stdin), _O_BINARY);  // once, before the first read
    static_cast<void>(previousMode);
#endif
}

Console console{&std::cin, &std::cout};

bool ReadLine(std::string& line) {
    if (console.in == nullptr) return false;
    if (console.in == &std::cin) ReadStdinAsBytes();
    return static_cast<bool>(std::getline(*console.in, line));
}

void WriteLine(std::string_view text) {
    if (console.out == nullptr) return;
    console.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    console.out->put('\n');
    console.out->flush();
}

}  // namespace platform
