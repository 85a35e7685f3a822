#pragma once
// Small readers shared by the tools' text formats: whole numbers, board cells written
// "x,y", and a whole file.
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// A whole decimal integer, nothing before or after it.
bool ParseInt(std::string_view text, int32_t& value);

// "x,y" with both coordinates on a board of the given size, as the move code x + 20*y.
bool ParseCell(std::string_view word, int32_t size, int32_t& code);

// The file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

}  // namespace tools
