#pragma once
// The shape of a yxshowforbid answer as Yixin-Board reads it: "FORBID ", four digits
// for each point (two for each coordinate), then ".". Yixin-Board reads from the 8th
// character on and stops at the "."; any other byte makes it read past the line.
#include <cstdint>
#include <string_view>

namespace fuzz_support {

constexpr std::string_view FORBID_HEAD = "FORBID ";

inline bool IsForbidLine(std::string_view line) {
    if (!line.starts_with(FORBID_HEAD) || !line.ends_with('.')) return false;
    const std::string_view points = line.substr(FORBID_HEAD.size(), line.size() - FORBID_HEAD.size() - 1);
    if (points.size() % 4 != 0) return false;
    for (const char c : points)
        if (c < '0' || c > '9') return false;
    return true;
}

// The coordinates of point `index` of a line that IsForbidLine accepts.
inline void ForbidPoint(std::string_view line, int32_t index, int32_t& x, int32_t& y) {
    const std::string_view digits = line.substr(FORBID_HEAD.size() + 4 * size_t(index), 4);
    x = (digits[0] - '0') * 10 + (digits[1] - '0');
    y = (digits[2] - '0') * 10 + (digits[3] - '0');
}

inline int32_t ForbidPointCount(std::string_view line) {
    return int32_t((line.size() - FORBID_HEAD.size() - 1) / 4);
}

}  // namespace fuzz_support
