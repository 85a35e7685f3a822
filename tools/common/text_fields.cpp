/*
 * Turns text into checked values, reporting bad input through the bool result; cells are built
 * from two strict integer parses.
 */
#include "common/text_fields.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tools {

bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" fails here, yet value already holds 12.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseCell(std::string_view word, int32_t size, int32_t& code) {
    const auto comma = word.find(',');
    if (comma == std::string_view::npos) return false;
    int32_t x = 0;
    int32_t y = 0;
    if (!ParseInt(word.substr(0, comma), x) || !ParseInt(word.substr(comma + 1), y)) return false;
    if (x < 0 || x >= size || y < 0 || y >= size) return false;
    // The stride stays 20 whatever the size: "7,7" gives 147.
    code = x + 20 * y;
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    // An empty file sets only buffer's failbit, so it still reads as empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace tools
