#pragma once
// Pure parsing of protocol lines: the command word, and the argument fields read
// against a scanf-like pattern. Nothing here reads the console or changes state.
#include <cstdint>
#include <string_view>

namespace protocol {

enum class Command {
    NONE,     // no word on the line
    UNKNOWN,  // a word that names no command the engine implements: answered UNKNOWN
    START,
    TURN,
    BEGIN,
    BOARD,
    END,
    RESTART,
    INFO,
    ABOUT,
    TAKEBACK,
    RECTSTART,
    SWAP2BOARD,
    // Yixin-Board's commands.
    YXBOARD,
    YXNBEST,
    YXSHOWFORBID,
    YXSHOWINFO,
    YXSTOP,
    YXHASHCLEAR,
    YXSWAP2STEP1,
    YXSWAP2STEP2,
    YXSWAP2STEP3,
    YX_LIST_QUIET,    // a database query: coordinate lines up to "done", no answer wanted
    YX_QUIET,         // any other yx word: sent without waiting, consumed without a reply
    YX_LIST_UNKNOWN,  // a waiting command with coordinate lines up to "done" that the
                      // engine does not implement: the list is read, then UNKNOWN
};

// The first white-space-delimited word of the line, compared with ASCII letters
// folded to upper case; every other byte must match exactly. Words beginning with
// YX that name none of Yixin-Board's commands below are YX_QUIET, except the waiting
// ones (yxsearchdefend, yxbalance*, yxsoosorvstep*), which are UNKNOWN or YX_LIST_UNKNOWN.
Command ReadCommandWord(std::string_view line);

// The commands followed by lines of their own (stones, coordinates), which the
// command loop reads up to the line that ends the list (see IsBoardListEnd): those
// lines are never commands, whatever word they begin with.
inline bool ReadsList(Command command) {
    return command == Command::BOARD || command == Command::YXBOARD || command == Command::SWAP2BOARD ||
           command == Command::YX_LIST_QUIET || command == Command::YX_LIST_UNKNOWN;
}

// The first white-space-delimited word of the line as sent; empty when there is none.
std::string_view CommandWord(std::string_view line);

// White space as the protocol counts it: blank, tab, newline, vertical tab, form
// feed and carriage return. Bytes of 128 and above are never white space.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr int32_t MAX_SCAN_FIELDS = 3;  // of each kind in one pattern

// The fields read from one line. Numbers and words are stored in pattern order, each
// kind in its own array; words view into the scanned line.
struct ScannedFields {
    int32_t wanted;  // fields in the pattern
    int32_t filled;  // fields read before the first mismatch
    int32_t numbers[MAX_SCAN_FIELDS];
    std::string_view words[MAX_SCAN_FIELDS];

    bool Complete() const { return filled == wanted; }
};

// Reads the line against a pattern with scanf conventions: "%d" skips white space
// and reads an optionally signed decimal that fits in 32 bits (one that does not fit
// does not parse), "%s" skips white space and reads one non-empty word, white space
// in the pattern skips any white space (or none) in the line, and any other pattern
// character must be the next character of the line. Reading stops at the first
// field that does not parse or character that does not match; what follows a fully
// read pattern is ignored.
ScannedFields ScanFields(std::string_view line, std::string_view pattern);

}  // namespace protocol
