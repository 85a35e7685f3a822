#include "platform/console.h"

#include <iostream>

namespace platform {

Console console{&std::cin, &std::cout};

bool ReadLine(std::string& line) {
    if (console.in == nullptr) return false;
    return static_cast<bool>(std::getline(*console.in, line));
}

void WriteLine(std::string_view text) {
    if (console.out == nullptr) return;
    console.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    console.out->put('\n');
    console.out->flush();
}

}  // namespace platform
