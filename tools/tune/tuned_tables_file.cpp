/*
 * Rounds fitted tables to integers, writes them as C++ initializers and reads such text back. The
 * reader is no C++ parser: it looks for the opening brace and quote of an entry, then takes the
 * scale and five lists in the order the formatter writes them. Rounding comes before formatting,
 * so what is written can be read back and compared for equality with the rounded rule.
 */
#include "tune/tuned_tables_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tune {
namespace {

template <size_t N>
std::string List(const std::array<int32_t, N>& values) {
    std::string out = "{";
    for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "}";
}

// Reads "{a, b, ...}" of exactly N integers at pos.
template <size_t N>
bool ReadList(std::string_view text, size_t& pos, std::array<int32_t, N>& out) {
    // Whatever stands before the next brace is skipped, which takes pos over the comma and newline
    // between two lists.
    pos = text.find('{', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
    for (size_t i = 0; i < N; ++i) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',' || text[pos] == '\n')) ++pos;
        // The copy ends in a null, which strtol needs and a string_view does not promise; 16
        // characters hold any int32_t with its sign.
        const std::string number(text.substr(pos, 16));
        char* end = nullptr;
        const long v = std::strtol(number.c_str(), &end, 10);
        if (end == number.c_str()) return false;
        out[i] = int32_t(v);
        pos += size_t(end - number.c_str());
    }
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // With N = 3, "{1, 2}" already failed above at the brace, and "{1, 2, 3, 4}" fails here at the
    // comma.
    if (pos >= text.size() || text[pos] != '}') return false;
    ++pos;
    return true;
}

}  // namespace

TunedRule RoundTables(const std::string& rule, double scale, const Tables& tables) {
    TunedRule r;
    r.rule = rule;
    // One decimal is all that the formatter prints, so 412.46 becomes 412.5 here and reads back as
    // the same value.
    r.scale = std::round(scale * 10) / 10;
    for (int32_t i = 0; i < LINE_ENTRIES; ++i) {
        // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        r.lineValue[size_t(i)] = int32_t(std::lround(tables.eval[size_t(LINE_OFFSET + i)]));
        r.lineScore[size_t(i)] = int32_t(std::lround(tables.order[size_t(i)]));
    }
    for (int32_t i = 0; i < CELL_ENTRIES; ++i) {
        r.cellValue[size_t(i)] = int32_t(std::lround(tables.eval[size_t(CELL_OFFSET + i)]));
        // In order the cell scores follow directly after the line scores, hence the shift by
        // LINE_ENTRIES.
        r.cellScore[size_t(i)] = int32_t(std::lround(tables.order[size_t(LINE_ENTRIES + i)]));
    }
    for (int32_t i = 0; i < THREAT_ENTRIES; ++i)
        r.threatValue[size_t(i)] = int32_t(std::lround(tables.eval[size_t(THREAT_OFFSET + i)]));
    return r;
}

std::string FormatTunedTables(const std::vector<std::string>& comments, const std::vector<TunedRule>& rules) {
    std::string out;
    for (const std::string& c : comments) out += "// " + c + "\n";
    for (const TunedRule& r : rules) {
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.1f", r.scale);
        out += "{\"" + r.rule + "\", " + scale + ",\n " + List(r.lineValue) + ",\n " + List(r.cellValue) + ",\n " +
               List(r.threatValue) + ",\n " + List(r.lineScore) + ",\n " + List(r.cellScore) + "},\n";
    }
    return out;
}

std::string ReadTunedTables(std::string_view text, std::vector<TunedRule>& rules) {
    rules.clear();
    // Comment lines first: blank them out so that their braces and quotes are not read.
    std::string body(text);
    // Blanking keeps the length and the newlines, and a blanked "//" is not found again, so the
    // loop moves on.
    for (size_t at = body.find("//"); at != std::string::npos; at = body.find("//", at)) {
        const size_t end = body.find('\n', at);
        for (size_t i = at; i < (end == std::string::npos ? body.size() : end); ++i) body[i] = ' ';
    }
    size_t pos = 0;
    for (int32_t entry = 1;; ++entry) {
        // A list's brace is followed by a number, not a quote, so this finds only the start of an
        // entry.
        const size_t open = body.find("{\"", pos);
        if (open == std::string::npos) break;
        const size_t close = body.find('"', open + 2);
        if (close == std::string::npos) return "entry " + std::to_string(entry) + ": unterminated rule name";
        TunedRule r;
        r.rule = body.substr(open + 2, close - open - 2);
        pos = close + 1;
        while (pos < body.size() && (body[pos] == ',' || body[pos] == ' ')) ++pos;
        char* end = nullptr;
        const std::string number = body.substr(pos, 32);
        r.scale = std::strtod(number.c_str(), &end);
        if (end == number.c_str()) return "entry " + std::to_string(entry) + ": no scale";
        pos += size_t(end - number.c_str());
        // The order must match FormatTunedTables. Line values and line scores have the same
        // length, as do cell values and cell scores, so a swap would pass the count check
        // unnoticed.
        if (!ReadList(body, pos, r.lineValue) || !ReadList(body, pos, r.cellValue) || !ReadList(body, pos, r.threatValue) ||
            !ReadList(body, pos, r.lineScore) || !ReadList(body, pos, r.cellScore))
            return "entry " + std::to_string(entry) + ": a table has the wrong number of values";
        // Only complete entries are added; after an error the earlier ones remain in rules.
        rules.push_back(r);
    }
    if (rules.empty()) return "no entry";
    return "";
}

}  // namespace tune
