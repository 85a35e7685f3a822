// The line tables against a direct definition of every class, over every arrangement of
// the cells around a cell that a board can hold, for both sides and both rules.
//
// The direct definition counts on the line itself instead of following the tables'
// recursion: five-points (empty cells after which a five runs through the cell),
// open-four points (empty cells after which the line has two five-points), and for the
// lower classes the fewest stones that still make a five (the emptiest 5-cell window
// through the cell that a five can fill) and whether one stone fewer can make an open
// four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plus/board/line_class.h"

using namespace plus::board;

namespace {

// A line seen from one side: bit i is the cell at offset i - 5 (offsets -5..5); the cell
// itself (bit 5) is always the side's own stone. Cells neither own nor empty are the
// opponent's or a wall, which no five can use.
constexpr int32_t MIDDLE = 5;
constexpr uint32_t Bit(int32_t offset) { return 1u << (offset + MIDDLE); }
constexpr uint32_t Window(int32_t first, int32_t length) { return ((1u << length) - 1) << (first + MIDDLE); }

struct Line {
    uint32_t own;
    uint32_t empty;
};

struct DirectClassifier {
    bool exactFive;

    // A five runs through the cell: five own cells in a row that hold it, and under the
    // exact-five rule no own cell on either side of them.
    bool IsFive(uint32_t own) const {
        for (int32_t first = -4; first <= 0; ++first) {
            if ((own & Window(first, 5)) != Window(first, 5)) continue;
            if (!exactFive) return true;
            if (!(own & Bit(first - 1)) && !(own & Bit(first + 5))) return true;
        }
        return false;
    }
    bool IsOverline(uint32_t own) const {
        for (int32_t first = -5; first <= 0; ++first)
            if ((own & Window(first, 6)) == Window(first, 6)) return true;
        return false;
    }

    int32_t FivePoints(const Line& l) const {
        int32_t points = 0;
        for (int32_t offset = -4; offset <= 4; ++offset)
            if ((l.empty & Bit(offset)) && IsFive(l.own | Bit(offset))) ++points;
        return points;
    }
    int32_t OpenFourPoints(const Line& l) const {
        int32_t points = 0;
        for (int32_t offset = -4; offset <= 4; ++offset)
            if ((l.empty & Bit(offset)) && FivePoints(Placed(l, offset)) >= 2) ++points;
        return points;
    }
    bool MakesFour(const Line& l) const {
        for (int32_t offset = -4; offset <= 4; ++offset)
            if ((l.empty & Bit(offset)) && FivePoints(Placed(l, offset)) >= 1) return true;
        return false;
    }

    // The fewest stones after which a five runs through the cell: the emptiest window of
    // five through it holding no opponent stone or wall (and, under the exact-five rule,
    // no own stone just outside it). 99 when there is none.
    int32_t StonesToFive(const Line& l) const {
        int32_t best = 99;
        for (int32_t first = -4; first <= 0; ++first) {
            const uint32_t w = Window(first, 5);
            if (((l.own | l.empty) & w) != w) continue;
            if (exactFive && ((l.own & Bit(first - 1)) || (l.own & Bit(first + 5)))) continue;
            best = std::min(best, __builtin_popcount(l.empty & w));
        }
        return best;
    }

    // Some `stones` more stones on the line make an open four.
    bool ReachesOpenFour(const Line& l, int32_t stones, int32_t from = -4) const {
        if (stones == 0) return FivePoints(l) >= 2;
        for (int32_t offset = from; offset <= 4; ++offset)
            if ((l.empty & Bit(offset)) && ReachesOpenFour(Placed(l, offset), stones - 1, offset + 1)) return true;
        return false;
    }

    static Line Placed(const Line& l, int32_t offset) { return {l.own | Bit(offset), l.empty & ~Bit(offset)}; }

    LineClass Classify(const Line& l) const {
        if (IsFive(l.own)) return FIVE;
        if (IsOverline(l.own)) return exactFive ? OVERLINE : FIVE;
        const int32_t fivePoints = FivePoints(l);
        if (fivePoints >= 2) return OPEN_FOUR;
        if (fivePoints == 1) return BLOCKED_FOUR;
        const int32_t openFourPoints = OpenFourPoints(l);
        if (openFourPoints >= 2) return THREE_DOUBLE;
        if (openFourPoints == 1) return OPEN_THREE;
        if (MakesFour(l)) return BLOCKED_THREE;
        switch (StonesToFive(l)) {
            case 3: return ReachesOpenFour(l, 2) ? OPEN_TWO : BLOCKED_TWO;
            case 4: return ReachesOpenFour(l, 3) ? OPEN_ONE : BLOCKED_ONE;
            case 99: return DEAD;
            default: return LineClass(255);  // two stones from a five is a three: never here
        }
    }
};

// What one cell of a line holds, seen from the side whose line it is.
enum Seen { S_EMPTY, S_OWN, S_OPPONENT, S_WALL };

// Every way one side of a cell can look on a board, nearest cell first: `reach` cells of
// empty, own or opponent, walls only as an unbroken run from the far end.
std::vector<std::vector<Seen>> HalfLines(int32_t reach) {
    std::vector<std::vector<Seen>> out;
    for (int32_t walls = 0; walls <= reach; ++walls) {
        const int32_t free = reach - walls;
        int32_t count = 1;
        for (int32_t i = 0; i < free; ++i) count *= 3;
        for (int32_t n = 0; n < count; ++n) {
            std::vector<Seen> half(size_t(reach), S_WALL);
            for (int32_t i = 0, m = n; i < free; ++i, m /= 3) half[size_t(i)] = Seen(m % 3);
            out.push_back(half);
        }
    }
    return out;
}

uint32_t StoneFor(Seen s, Stone side) {
    switch (s) {
        case S_EMPTY: return EMPTY;
        case S_OWN: return side;
        case S_OPPONENT: return side == BLACK ? WHITE : BLACK;
        default: return WALL;
    }
}

std::string Text(const std::vector<Seen>& negative, const std::vector<Seen>& positive) {
    static const char symbols[] = ".XO#";
    std::string text;
    for (size_t i = negative.size(); i-- > 0;) text += symbols[negative[i]];
    text += '*';
    for (const Seen s : positive) text += symbols[s];
    return text;
}

// Checks every arrangement of the rule's cells; under the free rule the cells at
// distance 5, which it must not read, take every value a board allows as well.
void CheckEveryArrangement(bool exactFive) {
    const DirectClassifier direct{exactFive};
    const LineTable& table = LineTable::Get(exactFive);
    const int32_t reach = RuleReach(exactFive);
    const auto halves = HalfLines(reach);
    const std::vector<Seen> anyOuter = {S_EMPTY, S_OWN, S_OPPONENT, S_WALL};
    const std::vector<Seen> wallOuter = {S_WALL};

    int32_t seen[LINE_CLASSES] = {};
    int32_t failures = 0;
    for (const auto& negative : halves) {
        for (const auto& positive : halves) {
            Line line{Bit(0), 0};
            auto mark = [&](int32_t offset, Seen s) {
                if (s == S_OWN) line.own |= Bit(offset);
                if (s == S_EMPTY) line.empty |= Bit(offset);
            };
            for (int32_t i = 0; i < reach; ++i) {
                mark(-(i + 1), negative[size_t(i)]);
                mark(i + 1, positive[size_t(i)]);
            }
            const LineClass want = direct.Classify(line);
            ++seen[want];
            // The cells at distance 5 under the free rule: a wall after a wall, else anything.
            const auto& negOuter = exactFive ? wallOuter : (negative.back() == S_WALL ? wallOuter : anyOuter);
            const auto& posOuter = exactFive ? wallOuter : (positive.back() == S_WALL ? wallOuter : anyOuter);
            for (const Seen nOuter : negOuter)
                for (const Seen pOuter : posOuter)
                    for (const Stone side : {BLACK, WHITE}) {
                        uint32_t key = 0;
                        for (int32_t i = 0; i < reach; ++i) {
                            key |= StoneFor(negative[size_t(i)], side) << (2 * KeySlot(-(i + 1)));
                            key |= StoneFor(positive[size_t(i)], side) << (2 * KeySlot(i + 1));
                        }
                        if (!exactFive) {
                            key |= StoneFor(nOuter, side) << (2 * KeySlot(-5));
                            key |= StoneFor(pOuter, side) << (2 * KeySlot(5));
                        }
                        const LineClass got = table.Classify(key, side);
                        if (got != want && ++failures <= 10)
                            ADD_FAILURE() << (exactFive ? "exact five " : "free ") << (side == BLACK ? "black " : "white ")
                                          << Text(negative, positive) << ": table " << LineClassName(got)
                                          << ", direct " << LineClassName(want);
                    }
        }
    }
    EXPECT_EQ(failures, 0);
    // The enumeration reaches every class (overlines only where they exist).
    for (int32_t c = 0; c < LINE_CLASSES; ++c) {
        if ((c == OVERLINE && !exactFive) || c == DOUBLE_FOUR) continue;
        EXPECT_GT(seen[c], 0) << LineClassName(LineClass(c));
    }
    if (!exactFive) {
        EXPECT_EQ(seen[OVERLINE], 0);
    }
}

// Black's lines under renju from the rule's words, for the classes the rule reads: an exact
// five; an overline; fours (a line that one more stone makes an exact five, counted by
// five-points, the two ends of one straight four counting once); an open four (one straight
// four); threes (lines that one more stone, itself no overline or double four on this line,
// makes an open four). Below a three the class only has to stay below it.
struct DirectRenjuBlack {
    DirectClassifier exact{true};

    static bool StraightPair(const std::vector<int32_t>& points) {
        for (const int32_t a : points)
            for (const int32_t b : points)
                if (b - a == 5) return true;
        return false;
    }
    LineClass Top(const Line& l) const {
        if (exact.IsFive(l.own)) return FIVE;
        if (exact.IsOverline(l.own)) return OVERLINE;
        std::vector<int32_t> points;
        for (int32_t offset = -4; offset <= 4; ++offset)
            if ((l.empty & Bit(offset)) && exact.IsFive(l.own | Bit(offset))) points.push_back(offset);
        const int32_t fours = int32_t(points.size()) - (StraightPair(points) ? 1 : 0);
        if (fours >= 2) return DOUBLE_FOUR;
        if (points.size() == 2) return OPEN_FOUR;
        if (points.size() == 1) return BLOCKED_FOUR;
        return DEAD;
    }
    LineClass Classify(const Line& l) const {
        const LineClass top = Top(l);
        if (top != DEAD) return top;
        int32_t openFourPoints = 0;
        bool four = false;
        for (int32_t offset = -4; offset <= 4; ++offset) {
            if (!(l.empty & Bit(offset))) continue;
            const LineClass next = Top(DirectClassifier::Placed(l, offset));
            if (next == OPEN_FOUR) ++openFourPoints;
            if (next == BLOCKED_FOUR) four = true;
        }
        if (openFourPoints >= 2) return THREE_DOUBLE;
        if (openFourPoints == 1) return OPEN_THREE;
        return four ? BLOCKED_THREE : DEAD;  // DEAD here: anything below a three
    }
};

TEST(LineTable, RenjuEqualsTheRuleOnEveryArrangement) {
    const DirectRenjuBlack direct;
    const LineTable& renju = LineTable::Get(Rule::RENJU);
    const LineTable& free = LineTable::Get(Rule::FREE);
    const auto halves = HalfLines(5);
    int32_t seen[LINE_CLASSES] = {};
    int32_t failures = 0;
    for (const auto& negative : halves)
        for (const auto& positive : halves) {
            Line line{Bit(0), 0};
            uint32_t key = 0;
            for (int32_t i = 0; i < 5; ++i) {
                for (const auto& [offset, s] : {std::pair{-(i + 1), negative[size_t(i)]}, std::pair{i + 1, positive[size_t(i)]}}) {
                    if (s == S_OWN) line.own |= Bit(offset);
                    if (s == S_EMPTY) line.empty |= Bit(offset);
                    key |= StoneFor(s, BLACK) << (2 * KeySlot(offset));
                }
            }
            const LineClass want = direct.Classify(line);
            LineClass got = renju.Classify(key, BLACK);
            ++seen[got];
            if (want == DEAD && got < BLOCKED_THREE) got = DEAD;
            if (got != want && ++failures <= 10)
                ADD_FAILURE() << "renju black " << Text(negative, positive) << ": table " << LineClassName(got)
                              << ", rule " << LineClassName(want);
            // White plays the free rule: the same key seen with the colours swapped.
            uint32_t swapped = 0;
            for (int32_t slot = 0; slot < 10; ++slot) {
                uint32_t stone = (key >> (2 * slot)) & 3u;
                if (stone == BLACK || stone == WHITE) stone ^= 3u;
                swapped |= stone << (2 * slot);
            }
            if (renju.Classify(swapped, WHITE) != free.Classify(swapped, WHITE) && ++failures <= 10)
                ADD_FAILURE() << "renju white " << Text(negative, positive);
        }
    EXPECT_EQ(failures, 0);
    for (const LineClass c : {FIVE, OVERLINE, DOUBLE_FOUR, OPEN_FOUR, BLOCKED_FOUR, THREE_DOUBLE, OPEN_THREE})
        EXPECT_GT(seen[c], 0) << LineClassName(c);
}

// Measured, not tested: printed so that a run shows it (first, before any test builds
// the tables).
TEST(LineTable, PrintsTheBuildTime) {
    std::printf("line tables of both rules built in %lld us\n", static_cast<long long>(LineTable::BuildMicroseconds()));
}

TEST(LineTable, FreeRuleEqualsTheDirectCountOnEveryArrangement) { CheckEveryArrangement(false); }

TEST(LineTable, ExactFiveEqualsTheDirectCountOnEveryArrangement) { CheckEveryArrangement(true); }

TEST(LineTable, ClassifyTextReadsShapesAndWallsBeyondTheText) {
    struct Case {
        const char* text;
        LineClass free;
        LineClass exact;
    };
    const Case cases[] = {
        {"XXXX*", FIVE, FIVE},
        {"XXXX*X", FIVE, OVERLINE},
        {"XX.X*X", BLOCKED_FOUR, DEAD},  // the gap makes six: a five only under the free rule
        {".XXX*.", OPEN_FOUR, OPEN_FOUR},
        {"#XXX*..", BLOCKED_FOUR, BLOCKED_FOUR},
        {"XXX*..", BLOCKED_FOUR, BLOCKED_FOUR},  // the text's end is a wall
        {"X.X*X.X", OPEN_FOUR, OPEN_FOUR},       // two fours in one line
        {".XX*..", OPEN_THREE, OPEN_THREE},
        {"..XX*..", THREE_DOUBLE, THREE_DOUBLE},
        {"OXX*...O", BLOCKED_THREE, BLOCKED_THREE},
        {"O*....", BLOCKED_ONE, BLOCKED_ONE},
        {"*....", BLOCKED_ONE, BLOCKED_ONE},
        {"*...", DEAD, DEAD},
        {"...O*X..O", DEAD, DEAD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyText(c.text, false), c.free) << c.text << " free: " << LineClassName(ClassifyText(c.text, false));
        EXPECT_EQ(ClassifyText(c.text, true), c.exact) << c.text << " exact: " << LineClassName(ClassifyText(c.text, true));
    }
    // Black under renju: the two fours of one line, and threes whose open four would be one.
    const std::pair<const char*, LineClass> renju[] = {
        {"X.X*X.X", DOUBLE_FOUR},  {"XX.*X.XX", DOUBLE_FOUR}, {".XXX*.", OPEN_FOUR}, {"XXXX*X", OVERLINE},
        {"..XX*..", THREE_DOUBLE}, {"X.XX*..X", BLOCKED_FOUR}, {"X.X*..X", BLOCKED_THREE},
    };
    for (const auto& [text, want] : renju)
        EXPECT_EQ(ClassifyRenjuBlackText(text), want) << text << ": " << LineClassName(ClassifyRenjuBlackText(text));
}

}  // namespace
