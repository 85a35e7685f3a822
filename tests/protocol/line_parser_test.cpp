/*
 * Checks the two steps that turn a protocol line into something usable: ReadCommandWord classifies
 * the first word, and ScanFields reads words and numbers after a scanf-like pattern. Both are
 * driven by tables of input and expected result, and neither needs a session. ScanFields reports
 * how many fields it filled, and callers must look at that count, or at Complete, before they use
 * the numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/line_parser.h"

namespace {

using protocol::Command;

// Words starting with yx fall into several groups. The YX_LIST codes are for commands followed by
// lines up to a closing done, which must not be taken for commands; YX_QUIET stands for a single
// line without a reply. An exact name decides: yxsoosorvstep4 brings a list, while yxsoosorvstep9
// is plainly unknown.
TEST(ReadCommandWord, FoldsAsciiCaseOfTheFirstWordOnly) {
    const struct {
        // A std::string, not a char pointer, so that the case with a NUL after END keeps its
        // fourth character; cut at the NUL it would read as END.
        std::string line;
        Command want;
    } cases[] = {
        {"START 15", Command::START},
        {"start 15", Command::START},
        {"StArT 15", Command::START},
        {"   \tturn 7,8", Command::TURN},
        {"TURN\r", Command::TURN},
        {"BEGIN", Command::BEGIN},
        {"board", Command::BOARD},
        {"END", Command::END},
        {"restart", Command::RESTART},
        {"Info timeout_turn 5", Command::INFO},
        {"about", Command::ABOUT},
        {"TAKEBACK 7,8", Command::TAKEBACK},
        {"rectstart 15,15", Command::RECTSTART},
        {"STARTX 15", Command::UNKNOWN},       // whole-word equality
        {"STAR 15", Command::UNKNOWN},
        {"START,15", Command::UNKNOWN},        // the comma belongs to the word
        {"\xc5TART 15", Command::UNKNOWN},     // bytes above 127 are not folded
        {"", Command::NONE},
        {"  \t\r", Command::NONE},
        {"X END", Command::UNKNOWN},           // only the first word counts
        {std::string("END\0", 4), Command::UNKNOWN},
        {"SWAP2BOARD", Command::SWAP2BOARD},
        {"yxboard", Command::YXBOARD},
        {"yxnbest 3", Command::YXNBEST},
        {"yxswap2step2", Command::YXSWAP2STEP2},
        {"yxquerydatabaseallt", Command::YX_LIST_QUIET},
        {"yxquerydatabaseone", Command::YX_LIST_QUIET},
        {"yxblockreset", Command::YX_QUIET},   // any other yx word is consumed quietly
        {"yxhashclear", Command::YXHASHCLEAR},
        {"yxsearchdefend", Command::UNKNOWN},  // waited on, not implemented
        {"yxbalancetwo 2", Command::UNKNOWN},
        {"yxsoosorvstep1", Command::UNKNOWN},
        {"yxsoosorvstep4", Command::YX_LIST_UNKNOWN},
        {"yxsoosorvstep9", Command::UNKNOWN},
        {"yxswap2step4", Command::YX_QUIET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(protocol::ReadCommandWord(c.line), c.want);
    }
}

struct ScanCase {
    std::string line;
    const char* pattern;
    // Counts every converted field, the leading word included: "TURN 7" fills 2 of the 3 fields in
    // its pattern.
    int32_t filled;
    int32_t numbers[3];
};

// Scanning stops at the first field that does not match and keeps those before it. A number
// outside the 32-bit range is such a mismatch, but its length alone is not: twenty zeros before 15
// still read as 15.
TEST(ScanFields, ScanfConventions) {
    const ScanCase cases[] = {
        {"TURN 7,8", "%s %d,%d", 3, {7, 8}},
        {"TURN 7, 8", "%s %d,%d", 3, {7, 8}},        // %d skips white space
        {"TURN 7 ,8", "%s %d,%d", 2, {7}},           // the comma must follow at once
        {"TURN   -3,+4\r", "%s %d,%d", 3, {-3, 4}},
        {"TURN 7,8,9 junk", "%s %d,%d", 3, {7, 8}},  // what follows is ignored
        {"TURN 7", "%s %d,%d", 2, {7}},
        {"TURN a,b", "%s %d,%d", 1, {}},
        {"TURN 7,", "%s %d,%d", 2, {7}},
        {"TURN", "%s %d,%d", 1, {}},
        {"TURN -,8", "%s %d,%d", 1, {}},
        {"TURN 7x,8", "%s %d,%d", 2, {7}},
        {"", "%s %d", 0, {}},
        {"START 2147483647", "%s %d", 2, {2147483647}},
        {"START -2147483648", "%s %d", 2, {-2147483647 - 1}},
        {"START 2147483648", "%s %d", 1, {}},         // does not fit in 32 bits
        {"START -2147483649", "%s %d", 1, {}},
        {"START 99999999999999999999999", "%s %d", 1, {}},
        {"START 0000000000000000000015", "%s %d", 2, {15}},
        {"7,7,1", "%d,%d,%d", 3, {7, 7, 1}},
        {"7,7,1\r", "%d,%d,%d", 3, {7, 7, 1}},
        {" 7 , 7,1", "%d,%d,%d", 1, {7}},
        {"DONE", "%d,%d,%d", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " / " + c.pattern);
        const protocol::ScannedFields got = protocol::ScanFields(c.line, c.pattern);
        EXPECT_EQ(got.filled, c.filled);
        // The word of a %s pattern is in filled but not in numbers, so it is subtracted. For the
        // empty line this gives 0 - 1 = -1 and the loop does not run.
        const int32_t numbers = got.filled - (c.pattern[1] == 's' ? 1 : 0);
        for (int32_t i = 0; i < numbers; ++i) EXPECT_EQ(got.numbers[i], c.numbers[i]) << i;
    }
}

TEST(ScanFields, WordsAndCompleteness) {
    // The path of over 5000 characters checks that a long value does no harm. Scanning stops
    // there, so the 12 behind it is not picked up as the number.
    const std::string line = "INFO  folder\t/very/long/path/" + std::string(5000, 'a') + " 12";
    protocol::ScannedFields got = protocol::ScanFields(line, "%s %s %d");
    // The wanted count comes from the pattern alone, whatever the line holds.
    EXPECT_EQ(got.wanted, 3);
    EXPECT_FALSE(got.Complete());  // the path is the value, and it is no number
    EXPECT_EQ(got.words[0], "INFO");
    EXPECT_EQ(got.words[1], "folder");

    got = protocol::ScanFields("info timeout_turn 500\r", "%s %s %d");
    EXPECT_TRUE(got.Complete());
    EXPECT_EQ(got.words[1], "timeout_turn");
    EXPECT_EQ(got.numbers[0], 500);

    // A missing value leaves both words filled, so only the count tells this line from a finished
    // one.
    got = protocol::ScanFields("INFO timeout_turn", "%s %s %d");
    EXPECT_EQ(got.filled, 2);
    EXPECT_FALSE(got.Complete());
}

}  // namespace
