/*
 * Turns one protocol line into a command or into typed fields without copying text. Both paths
 * share ReadWord, which skips leading white space and moves a cursor past what it took. Commands
 * are looked up by exact name first and by prefix second, while ScanFields walks a pattern and the
 * line together and stops at the first mismatch. The words returned are views, so the line must
 * outlive them.
 */
#include "protocol/line_parser.h"

#include <cstddef>

namespace protocol {
namespace {

struct CommandName {
    std::string_view name;
    Command command;
};

constexpr CommandName COMMAND_NAMES[] = {
    {"START", Command::START},     {"TURN", Command::TURN},         {"BEGIN", Command::BEGIN},
    {"BOARD", Command::BOARD},     {"END", Command::END},           {"RESTART", Command::RESTART},
    {"INFO", Command::INFO},       {"ABOUT", Command::ABOUT},       {"TAKEBACK", Command::TAKEBACK},
    {"RECTSTART", Command::RECTSTART}, {"SWAP2BOARD", Command::SWAP2BOARD},
    {"YXBOARD", Command::YXBOARD},     {"YXNBEST", Command::YXNBEST},   {"YXSHOWFORBID", Command::YXSHOWFORBID},
    {"YXSHOWINFO", Command::YXSHOWINFO}, {"YXSTOP", Command::YXSTOP}, {"YXHASHCLEAR", Command::YXHASHCLEAR},
    {"YXSWAP2STEP1", Command::YXSWAP2STEP1}, {"YXSWAP2STEP2", Command::YXSWAP2STEP2},
    {"YXSWAP2STEP3", Command::YXSWAP2STEP3},
    // Yixin-Board waits for an answer to these, which the engine does not give.
    {"YXSEARCHDEFEND", Command::UNKNOWN}, {"YXBALANCEONE", Command::UNKNOWN},
    {"YXBALANCETWO", Command::UNKNOWN},   {"YXSOOSORVSTEP1", Command::UNKNOWN},
    {"YXSOOSORVSTEP2", Command::YX_LIST_UNKNOWN}, {"YXSOOSORVSTEP3", Command::YX_LIST_UNKNOWN},
    {"YXSOOSORVSTEP4", Command::YX_LIST_UNKNOWN}, {"YXSOOSORVSTEP5", Command::YX_LIST_UNKNOWN},
    {"YXSOOSORVSTEP6", Command::YX_LIST_UNKNOWN},
};

// Word prefixes of the commands that no exact name matches.
constexpr CommandName COMMAND_PREFIXES[] = {
    {"YXQUERYDATABASE", Command::YX_LIST_QUIET},  // yxquerydatabaseallt, -one, -text
    {"YXSOOSORVSTEP", Command::UNKNOWN},
    {"YX", Command::YX_QUIET},
};

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Only the word is folded, so the names in both tables must be written in upper case or they can
// never match.
bool StartsWithFolded(std::string_view word, std::string_view name) {
    if (word.size() < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (UpperAscii(word[i]) != name[i]) return false;
    return true;
}

bool EqualsFolded(std::string_view word, std::string_view name) {
    return word.size() == name.size() && StartsWithFolded(word, name);
}

size_t SkipSpace(std::string_view line, size_t pos) {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
    return pos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "%d" at pos; false when there is no number or it does not fit in 32 bits.
bool ReadNumber(std::string_view line, size_t& pos, int32_t& value) {
    // Work goes on in a copy of the position, and pos and value are written only on success, so a
    // failed read leaves the caller's cursor where it was.
    size_t p = SkipSpace(line, pos);
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
        negative = line[p] == '-';
        ++p;
    }
    if (p >= line.size() || !IsDigit(line[p])) return false;
    // The magnitude is bounded by 2^31 as digits arrive, so it never overflows.
    constexpr int64_t LIMIT = int64_t(1) << 31;
    int64_t magnitude = 0;
    for (; p < line.size() && IsDigit(line[p]); ++p) {
        magnitude = magnitude * 10 + (line[p] - '0');
        // Checking after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication by ten, which 64 bits hold easily however long the digit run is.
        if (magnitude > LIMIT) return false;
    }
    // 2^31 itself is valid only with a minus sign: "-2147483648" is read, "2147483648" is refused.
    if (!negative && magnitude == LIMIT) return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    pos = p;
    return true;
}

// Reads "%s" at pos; false when only white space is left.
bool ReadWord(std::string_view line, size_t& pos, std::string_view& word) {
    size_t p = SkipSpace(line, pos);
    const size_t start = p;
    while (p < line.size() && !IsSpace(line[p])) ++p;
    if (p == start) return false;
    word = line.substr(start, p - start);
    pos = p;
    return true;
}

}  // namespace

Command ReadCommandWord(std::string_view line) {
    const std::string_view word = CommandWord(line);
    if (word.empty()) return Command::NONE;
    for (const CommandName& entry : COMMAND_NAMES)
        if (EqualsFolded(word, entry.name)) return entry.command;
    // The first matching prefix wins, so the longer prefixes must stand before "YX" in the table.
    // "yxsoosorvstep7" has no exact name and becomes UNKNOWN; with "YX" first it would be
    // swallowed as YX_QUIET.
    for (const CommandName& entry : COMMAND_PREFIXES)
        if (StartsWithFolded(word, entry.name)) return entry.command;
    return Command::UNKNOWN;
}

std::string_view CommandWord(std::string_view line) {
    size_t pos = 0;
    std::string_view word;
    if (!ReadWord(line, pos, word)) return {};
    return word;
}

ScannedFields ScanFields(std::string_view line, std::string_view pattern) {
    ScannedFields fields{};
    // The wanted fields are counted before any reading, so a scan that stops early leaves filled
    // below wanted and Complete() false. "TURN 7,x" against "%s %d,%d" gives wanted 3 and filled
    // 2, with 7 still available in numbers[0].
    for (size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '%' && (pattern[i + 1] == 'd' || pattern[i + 1] == 's')) ++fields.wanted;

    int32_t numberCount = 0, wordCount = 0;
    size_t pos = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        if (p == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            ++i;
            // The limit is tested before the read, so a pattern with too many fields of one kind
            // ends the scan instead of writing past the array.
            if (numberCount == MAX_SCAN_FIELDS || !ReadNumber(line, pos, fields.numbers[numberCount])) break;
            ++numberCount;
            ++fields.filled;
        } else if (p == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            ++i;
            if (wordCount == MAX_SCAN_FIELDS || !ReadWord(line, pos, fields.words[wordCount])) break;
            ++wordCount;
            ++fields.filled;
        } else if (IsSpace(p)) {
            pos = SkipSpace(line, pos);
        } else {
            // A literal skips no white space by itself: for "%d,%d" the line "7, 8" is read,
            // because the second number skips the blank, but "7 ,8" stops at the comma.
            if (pos >= line.size() || line[pos] != p) break;
            ++pos;
        }
    }
    return fields;
}

}  // namespace protocol
