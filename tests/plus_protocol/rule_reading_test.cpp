// INFO rule as the two brains read it behind the shared command loop: which values
// make Korvessa Plus play renju, Yixin-Board told from the other managers by its launch
// lines, and the notes each brain prints at the next move request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plus/plus_brain.h"
#include "protocol/manager_session.h"
#include "protocol/refusals.h"

namespace {

using testing_support::ManagerSession;
using Lines = std::vector<std::string>;

struct RuleSession : ManagerSession {
    plus::PlusBrain plusBrain{[] { return int64_t(0); }, nullptr};
};

// The rule notes among the lines printed.
Lines RuleNotes(const Lines& lines) {
    Lines notes;
    for (const std::string& line : lines)
        if (line.starts_with("MESSAGE rule ")) notes.push_back(line);
    return notes;
}

// Lines that come before START: Yixin-Board's launch, or nothing (Piskvork, qpiskvork).
constexpr const char* YIXIN = "info show_detail 3\nyxshowinfo\n";
constexpr const char* NONE = "";

TEST_F(RuleSession, RuleValuesAndNotesOfBothBrains) {
    const struct {
        const char* launch;
        int32_t rule;
        bool plusRenju;
        const char* plusNote;  // nullptr: none
    } cases[] = {
        {NONE, 0, false, nullptr},
        {NONE, 1, false, nullptr},
        {NONE, 2, false,
         "MESSAGE rule 2 is not supported here (continuous game, or renju in Yixin-Board): playing five or more in a "
         "row"},
        {NONE, 3, false,
         "MESSAGE rule 3 is not supported here (continuous game, or renju in Yixin-Board): playing exactly five in a "
         "row"},
        {NONE, 4, true, nullptr},
        {NONE, 5, true, nullptr},  // renju wins over exact five
        {NONE, 6, true,
         "MESSAGE rule 6 is not supported here (continuous game, or renju in Yixin-Board): playing renju"},
        {NONE, 8, false, "MESSAGE rule 8 is not supported here (caro): playing five or more in a row"},
        {NONE, 9, false, "MESSAGE rule 9 is not supported here (caro): playing exactly five in a row"},
        {NONE, 12, true, "MESSAGE rule 12 is not supported here (caro): playing renju"},  // and over caro
        {NONE, 17, false, "MESSAGE rule 17 is not supported here (unknown bits): playing exactly five in a row"},
        {NONE, 20, true, "MESSAGE rule 20 is not supported here (unknown bits): playing renju"},
        {NONE, -1, true,
         "MESSAGE rule -1 is not supported here (continuous game, or renju in Yixin-Board; caro; unknown bits): "
         "playing renju"},
        // Yixin-Board's table: 0 freestyle, 1 standard, 2 Free Renju.
        {YIXIN, 0, false, nullptr},
        {YIXIN, 1, false, nullptr},
        {YIXIN, 2, true, nullptr},
        {YIXIN, 3, true, nullptr},
        {YIXIN, 4, true, nullptr},
        {YIXIN, 10, true, "MESSAGE rule 10 is not supported here (caro): playing renju"},
        // Either launch line is enough; after START they tell nothing.
        {"yxshowinfo\n", 2, true, nullptr},
        {"INFO show_detail 3\n", 2, true, nullptr},
        {"START 15\nyxshowinfo\ninfo show_detail 3\n", 2, false,
         "MESSAGE rule 2 is not supported here (continuous game, or renju in Yixin-Board): playing five or more in a "
         "row"},
        {"RECTSTART 15,15\nyxshowinfo\n", 2, false,
         "MESSAGE rule 2 is not supported here (continuous game, or renju in Yixin-Board): playing five or more in a "
         "row"},
    };
    for (const auto& c : cases) {
        const std::string input = std::string(c.launch) + "START 15\nINFO rule " + std::to_string(c.rule) + "\nBEGIN\n";
        SCOPED_TRACE(input);
        protocol::ResetSession();
        const Lines korvessa = RunWith(brain, input);
        EXPECT_FALSE(options.renju);
        // Korvessa's note is today's, whoever the manager is.
        const Lines korvessaNote = protocol::HasUnsupportedRuleBits(c.rule)
                                       ? Lines{protocol::UnsupportedRuleMessage(c.rule)}
                                       : Lines{};
        EXPECT_EQ(RuleNotes(korvessa), korvessaNote);

        protocol::ResetSession();
        const Lines plus = RunWith(plusBrain, input);
        EXPECT_EQ(options.renju, c.plusRenju);
        EXPECT_EQ(RuleNotes(plus), c.plusNote ? Lines{c.plusNote} : Lines{});
        // The note comes before the move, which is the last line.
        if (c.plusNote) {
            ASSERT_GE(plus.size(), 2u);
            EXPECT_EQ(plus[plus.size() - 2], c.plusNote);
        }
    }
}

// The rule may come before the launch lines are over; the last INFO rule decides, and
// a note not printed yet follows it.
TEST_F(RuleSession, RuleBeforeTheLaunchLinesAndRuleChanges) {
    EXPECT_EQ(RuleNotes(RunWith(plusBrain, "INFO rule 2\ninfo show_detail 3\nSTART 15\nBEGIN\n")), Lines{});
    EXPECT_TRUE(options.renju);
    protocol::ResetSession();
    const Lines changed = RunWith(plusBrain, "START 15\nINFO rule 8\nINFO rule 4\nBEGIN\nINFO rule 0\n");
    EXPECT_EQ(RuleNotes(changed), Lines{});
    EXPECT_FALSE(options.renju);
}

}  // namespace
