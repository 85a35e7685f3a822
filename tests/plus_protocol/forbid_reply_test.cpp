// yxshowforbid through the command loop: Korvessa Plus names black's forbidden points
// under renju, in Yixin-Board's format, for the position as recorded; under the other
// rules, and from Korvessa, nothing. (The transcript yixin_free_renju asks after the
// engine's own move too.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plus/plus_brain.h"
#include "protocol/manager_session.h"

namespace {

using testing_support::ManagerSession;
using Lines = std::vector<std::string>;

struct ForbidSession : ManagerSession {
    plus::PlusBrain plusBrain{[] { return int64_t(0); }, nullptr};
};

// Black to move. Row 3: black 3, 4, 5, 7 and 8, so 6,3 makes six; column 12: the same
// shape, 12,9 makes six. No other line of black's holds more than one stone.
constexpr const char* TWO_OVERLINES =
    "yxboard\n3,3,1\n4,3,1\n5,3,1\n7,3,1\n8,3,1\n12,6,1\n12,7,1\n12,8,1\n12,10,1\n12,11,1\n"
    "0,14,2\n2,14,2\n4,14,2\n6,14,2\n8,14,2\n0,9,2\n0,11,2\n14,0,2\n14,2,2\n14,4,2\ndone\nyxshowforbid\n";

TEST_F(ForbidSession, BlacksForbiddenPointsUnderRenjuOnly) {
    const struct {
        const char* launch;
        int32_t rule;
        const char* plus;
    } cases[] = {
        {"", 4, "FORBID 06031209."},
        {"", 5, "FORBID 06031209."},
        {"info show_detail 3\n", 2, "FORBID 06031209."},  // Yixin-Board's Free Renju
        {"", 2, "FORBID ."},                              // the continuous game
        {"", 0, "FORBID ."},
        {"", 1, "FORBID ."},
    };
    for (const auto& c : cases) {
        const std::string input =
            std::string(c.launch) + "START 15\nINFO rule " + std::to_string(c.rule) + "\n" + TWO_OVERLINES;
        SCOPED_TRACE(input);
        protocol::ResetSession();
        EXPECT_EQ(RunWith(brain, input), (Lines{"OK", "FORBID ."}));
        protocol::ResetSession();
        EXPECT_EQ(RunWith(plusBrain, input), (Lines{"OK", c.plus}));
    }
    // Before any board size there is no board to forbid on.
    protocol::ResetSession();
    EXPECT_EQ(RunWith(plusBrain, "INFO rule 4\nyxshowforbid\n"), Lines{"FORBID ."});
}

}  // namespace
