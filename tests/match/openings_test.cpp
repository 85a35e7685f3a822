/*
 * Checks how opening lists are read, generated and shuffled before a match. ParseOpenings takes
 * either offsets from the board's centre or bench lines that carry their own size and rule, and
 * the tests compare the resulting stones, warnings and errors with tables of expected text.
 * Legality is tested by feeding identical stones under different rule words. The generator and the
 * shuffle are tested by properties instead: bounds, distinctness, and equal output for equal
 * seeds. Stones are held as codes in playing order, so an even index is the first mover's stone.
 */
#include "match/openings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/referee.h"

namespace match {
namespace {

// Decodes each code as x = code % CODE_STRIDE and y = code / CODE_STRIDE. Every stone is followed
// by a space, the last one too, so expected strings must end in a space.
std::string Cells(const tools::Position& p) {
    std::string text;
    for (const int32_t code : p.moves) text += std::to_string(code % CODE_STRIDE) + "," + std::to_string(code / CODE_STRIDE) + " ";
    return text;
}

// One input with its expected outcome. The cells and the offsets flag are compared only when error
// is empty; warnings are compared in every case.
struct FileCase {
    const char* name;
    const char* text;
    int32_t size;
    bool offsets;
    std::vector<std::string> cells;      // each opening's stones, "x,y " each
    std::vector<std::string> warnings;   // prefixes
    std::string error;                   // prefix; empty when the file is usable
};

// Offsets are added to size / 2 on both axes: on 15x15 the centre is 7,7, so 1,3 becomes 8,10; on
// 10x10 it is 5,5, so -1,0 becomes 4,5. An opening that does not fit costs a warning, and becomes
// an error only when no other opening is left.
const FileCase FILE_CASES[] = {
    {"offsets from the centre, comments and blank lines", "# Gomocup\n\n0,0, 1,0, 1,3\n-7,-7, 7,7\n", 15, true,
     {"7,7 8,7 8,10 ", "0,0 14,14 "}, {}, ""},
    {"offsets without spaces, CR LF, trailing comma", "0,0,1,1\r\n2,-1, 0,1,\r\n", 15, true,
     {"7,7 8,8 ", "9,6 7,8 "}, {}, ""},
    {"the centre of an even board", "0,0, -1,0\n", 10, true, {"5,5 4,5 "}, {}, ""},
    {"an opening off the board is skipped", "0,0, 1,1\n-8,-6, -7,-6\n1,1\n", 15, true, {"7,7 8,8 ", "8,8 "},
     {"line 2: the opening does not fit the 15x15 board, skipped"}, ""},
    {"no opening fits", "-8,0\n# x\n8,8\n", 15, true, {}, {"line 1:", "line 3:"}, "no opening fits the 15x15 board"},
    {"not a number", "0,0, 1,1\n0,0, a,1\n", 15, true, {}, {}, "line 2: '0,0, a,1' is not a list of offsets"},
    {"odd count", "0,0, 1\n", 15, true, {}, {}, "line 1: an odd count of numbers"},
    {"a stone twice", "0,0, 1,1, 0,0\n", 15, true, {}, {}, "line 1: stone 7,7 is placed twice"},
    {"a won opening", "0,0, 0,1, 1,0, 1,1, 2,0, 2,1, 3,0, 3,1, 4,0\n", 15, true, {}, {},
     "line 1: the opening already has a winning five"},
    {"the bench format keeps its own size", "# x\n10 exact 5,5 6,6\n15 free 7,7\n", 15, false, {"5,5 6,6 ", "7,7 "}, {},
     ""},
    {"the bench format's errors", "15 free 7,7\n15 free 7,7 99,1\n", 15, false, {}, {}, "line 2: move '99,1'"},
    {"a won opening in the bench format", "\n5 free 0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0\n", 15, false, {}, {},
     "line 2: the opening already has a winning five"},
    {"an empty file", "# nothing\n\n", 15, false, {}, {}, "no opening in the file"},
};

TEST(Openings, BothFormatsWithSkipsAndErrors) {
    for (const FileCase& t : FILE_CASES) {
        SCOPED_TRACE(t.name);
        const OpeningSet set = ParseOpenings(t.text, t.size, tools::Rule::FREE);
        if (!t.error.empty()) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // An empty prefix would match any message, hence the separate branch for usable files.
            EXPECT_EQ(set.error.rfind(t.error, 0), 0u) << set.error;
        } else {
            EXPECT_EQ(set.error, "");
            EXPECT_EQ(set.offsetFormat, t.offsets);
        }
        // Runs before failing cases are left, because a file in which nothing fits reports both
        // its warnings and an error.
        ASSERT_EQ(set.warnings.size(), t.warnings.size());
        for (size_t i = 0; i < t.warnings.size(); ++i) EXPECT_EQ(set.warnings[i].rfind(t.warnings[i], 0), 0u) << set.warnings[i];
        if (!t.error.empty()) continue;
        ASSERT_EQ(set.openings.size(), t.cells.size());
        for (size_t i = 0; i < t.cells.size(); ++i) EXPECT_EQ(Cells(set.openings[i]), t.cells[i]);
    }
    // Offsets take the match's rule; the bench format its own.
    const OpeningSet exact = ParseOpenings("0,0\n", 20, tools::Rule::EXACT);
    ASSERT_EQ(exact.openings.size(), 1u);
    EXPECT_TRUE(exact.openings[0].exactFive);
    EXPECT_EQ(exact.openings[0].size, 20);
    EXPECT_EQ(exact.openings[0].lineNumber, 1);
}

TEST(Openings, RenjuPositionsReadWrittenAndRefereed) {
    // Each rule's word reads back as it was written.
    const OpeningSet set = ParseOpenings("15 renju 7,7 8,8\n15 exact 7,7\n15 free 7,7\n", 15, tools::Rule::FREE);
    ASSERT_EQ(set.error, "");
    ASSERT_EQ(set.openings.size(), 3u);
    const tools::Rule rules[] = {tools::Rule::RENJU, tools::Rule::EXACT, tools::Rule::FREE};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tools::RuleOf(set.openings[i]), rules[i]);
        // Writing the parsed moves must give back the input line, which ties FormatPosition and
        // RuleWord to what ParseOpenings accepts.
        const std::string line = tools::FormatPosition(15, rules[i], set.openings[i].moves);
        EXPECT_EQ(line, std::string("15 ") + tools::RuleWord(rules[i]) + (i == 0 ? " 7,7 8,8" : " 7,7"));
    }
    EXPECT_FALSE(set.openings[0].exactFive);
    EXPECT_EQ(ParseOpenings("15 gomoku 7,7\n", 15, tools::Rule::FREE).error,
              "line 1: rule must be 'free', 'exact' or 'renju', got 'gomoku'");

    // Black's last stone makes two threes (row 3 and column 7); black's six; white's six.
    const std::string doubleThree = " 7,2 0,14 7,4 2,14 6,3 4,14 8,3 6,14 7,3\n";
    // The last stone, 3,0, fills the gap between 0..2 and 4..5, so the row jumps from three and
    // two to six without ever being a five. The other colour's stones stand two apart and form no
    // line.
    const std::string blackSix = " 0,0 0,14 1,0 2,14 2,0 4,14 4,0 6,14 5,0 8,14 3,0\n";
    const std::string whiteSix = " 7,7 0,0 9,9 1,0 7,9 2,0 11,11 4,0 13,7 5,0 1,13 3,0\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Only the rule word differs within each pair. Six in a row is an overline for black under
    // renju and a win for white, while under exact it is neither forbidden nor winning.
    const Case cases[] = {
        {"15 renju" + doubleThree, "line 1: stone 7,3 is forbidden for black (double three)"},
        {"15 free" + doubleThree, ""},
        {"15 renju" + blackSix, "line 1: stone 3,0 is forbidden for black (overline)"},
        {"15 exact" + blackSix, ""},
        {"15 renju" + whiteSix, "line 1: the opening already has a winning five"},
        {"15 exact" + whiteSix, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseOpenings(c.text, 15, tools::Rule::FREE).error, c.error);
    }
    // Offsets take the match's rule: the double three from the centre 7,7.
    EXPECT_EQ(ParseOpenings("0,-5, -7,7, 0,-3, -5,7, -1,-4, -3,7, 1,-4, -1,7, 0,-4\n", 15, tools::Rule::RENJU).error,
              "line 1: stone 7,3 is forbidden for black (double three)");
}

TEST(Openings, FourOrFiveDetection) {
    // The inverse of the decoding in Cells.
    const auto at = [](int32_t x, int32_t y) { return x + CODE_STRIDE * y; };
    // First mover's stones on even indexes.
    EXPECT_FALSE(HasFourOrFive(15, {at(7, 7), at(0, 0), at(8, 7), at(0, 1), at(9, 7)}));
    // Columns 7, 8, 10 and 11 of row 7, with 9 empty: one more stone makes five.
    EXPECT_TRUE(HasFourOrFive(15, {at(7, 7), at(0, 0), at(8, 7), at(0, 1), at(10, 7), at(0, 3), at(11, 7)}));  // split four
    EXPECT_FALSE(HasFourOrFive(15, {at(7, 7), at(9, 7), at(8, 7), at(0, 1), at(10, 7), at(0, 3), at(11, 7)}));  // blocked inside
    // The four starts on the board's edge, so it can be completed only at 4,10; one open end is
    // enough.
    EXPECT_TRUE(HasFourOrFive(15, {at(0, 14), at(5, 5), at(1, 13), at(5, 6), at(2, 12), at(6, 6), at(3, 11)}));  // anti-diagonal
}

TEST(Openings, RandomOpeningsFitTheirRules) {
    struct Case {
        int32_t stones, count, size;
    };
    // Covers a board smaller than the random area (size 5) and a request for more openings than
    // exist (5000), where the generator has to stop at 49 * 48 = 2352 instead of looping or
    // repeating.
    for (const Case c : {Case{2, 300, 15}, Case{3, 200, 15}, Case{6, 200, 20}, Case{5, 50, 5}, Case{2, 5000, 15}}) {
        SCOPED_TRACE(std::to_string(c.stones) + " stones, size " + std::to_string(c.size));
        const auto openings = RandomOpenings(c.stones, c.count, c.size, tools::Rule::FREE, 42);
        // 2 stones on 49 cells make 49 * 48 different openings: 5000 cannot all differ.
        EXPECT_EQ(openings.size(), static_cast<size_t>(c.count == 5000 ? 49 * 48 : c.count));
        const int32_t area = std::min(RANDOM_AREA, c.size);
        // The area is centred: with a side of 7, a 15x15 board gives 7 - 3 = 4, so columns and
        // rows 4 to 10; a 5x5 board gives 0 to 4.
        const int32_t low = c.size / 2 - area / 2;
        // Keyed by each colour's set of cells, so the same stones played in another order count as
        // a repeat, while the same cells with colours exchanged do not.
        std::set<std::pair<std::set<int32_t>, std::set<int32_t>>> seen;
        for (const auto& p : openings) {
            ASSERT_EQ(p.moves.size(), static_cast<size_t>(c.stones));
            std::set<int32_t> colours[2];
            for (size_t i = 0; i < p.moves.size(); ++i) {
                const int32_t x = p.moves[i] % CODE_STRIDE;
                const int32_t y = p.moves[i] / CODE_STRIDE;
                EXPECT_TRUE(x >= low && x < low + area && y >= low && y < low + area) << Cells(p);
                colours[i % 2].insert(p.moves[i]);
            }
            EXPECT_EQ(colours[0].size() + colours[1].size(), p.moves.size()) << "a cell twice: " << Cells(p);
            EXPECT_FALSE(HasFourOrFive(c.size, p.moves)) << Cells(p);
            EXPECT_TRUE(seen.insert({colours[0], colours[1]}).second) << "repeated: " << Cells(p);
        }
    }
    // The same seed, the same openings; another seed, others.
    const auto a = RandomOpenings(4, 10, 15, tools::Rule::FREE, 7);
    const auto b = RandomOpenings(4, 10, 15, tools::Rule::FREE, 7);
    const auto c = RandomOpenings(4, 10, 15, tools::Rule::FREE, 8);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].moves, b[i].moves);
    EXPECT_NE(a[0].moves, c[0].moves);
}

TEST(Openings, ShuffleIsAPermutationFixedBySeed) {
    std::vector<tools::Position> list;
    // The line number i + 1 serves as an identity tag that shows where each opening went.
    for (int32_t i = 0; i < 40; ++i) list.push_back({15, false, {i}, i + 1});
    auto first = list;
    auto second = list;
    ShuffleOpenings(first, 3);
    ShuffleOpenings(second, 3);
    std::set<int32_t> lines;
    int32_t moved = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(first[i].lineNumber, second[i].lineNumber);
        lines.insert(first[i].lineNumber);
        moved += first[i].lineNumber != list[i].lineNumber;
    }
    // 40 distinct tags in 40 places mean that none was lost or doubled.
    EXPECT_EQ(lines.size(), list.size());
    // A random permutation leaves about one element in place on average, so 30 of 40 is a loose
    // bound; with the seed fixed the result does not vary between runs.
    EXPECT_GT(moved, 30);
}

}  // namespace
}  // namespace match
