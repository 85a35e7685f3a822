/*
 * Works out the class of every line key once and stores it, so that classifying a line later is
 * one array read. The LineTable constructor goes through its rule's keys for black and then for
 * white; ClassOfKey unpacks a key into a line seen from one side, and LineBuilder classes it by
 * trying further stones. Both sides' classes share one byte. The text functions at the end turn a
 * string into a key and read the same tables.
 */
#include "plus/board/line_class.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace plus::board {
namespace {

// A line seen from one side: the cells at -reach..reach, the middle one the side's stone.
enum LineCell : int8_t { FREE = 0, OWN = 1, BLOCKED = 2 };

// Classes lines for one side under one rule. Compute and Derive call each other with one more own
// stone each time, so the recursion ends, and the memo lets each distinct line be derived only
// once.
struct LineBuilder {
    bool exactFive;
    bool renjuBlack;             // black under renju: double fours and forbidden next stones
    int32_t reach;
    int32_t length;              // 2 * reach + 1
    std::vector<int8_t> memo;    // by the base-3 index of the cells other than the middle

    LineBuilder(bool exact, bool renju)
        : exactFive(exact || renju),
          renjuBlack(renju),
          reach(RuleReach(exact || renju)),
          length(2 * RuleReach(exact || renju) + 1) {
        // 3^8 = 6561 entries for reach 4, 3^10 = 59049 for reach 5; -1 marks a line not classed
        // yet.
        int32_t states = 1;
        for (int32_t i = 0; i < 2 * reach; ++i) states *= 3;
        memo.assign(size_t(states), -1);
    }

    int32_t Index(const int8_t* line) const {
        int32_t index = 0;
        for (int32_t i = length - 1; i >= 0; --i)
            if (i != reach) index = index * 3 + line[i];
        return index;
    }

    // The run of own stones through the middle.
    int32_t Run(const int8_t* line) const {
        int32_t run = 1;
        for (int32_t i = reach - 1; i >= 0 && line[i] == OWN; --i) ++run;
        for (int32_t i = reach + 1; i < length && line[i] == OWN; ++i) ++run;
        return run;
    }

    bool IsFive(int32_t run) const { return exactFive ? run == 5 : run >= 5; }

    LineClass Compute(int8_t* line) {
        const int32_t index = Index(line);
        if (memo[size_t(index)] >= 0) return LineClass(memo[size_t(index)]);
        const LineClass c = Derive(line);
        memo[size_t(index)] = int8_t(c);
        return c;
    }

    LineClass Derive(int8_t* line) {
        const int32_t run = Run(line);
        if (IsFive(run)) return FIVE;
        // Only exact-five lines get here with six or more, since IsFive accepts them under the
        // free rule.
        if (run >= 6) return OVERLINE;
        // Only cells within 4 of the middle can take part in a five through it.
        int32_t fivePoints = 0;
        bool straightFour = false;  // two five-points at the two ends of four stones
        // Far enough below the first cell tried that the first five-point can't pass for the
        // second end of a straight four.
        int32_t lastFivePoint = -10;
        for (int32_t i = reach - 4; i <= reach + 4; ++i) {
            if (line[i] != FREE) continue;
            line[i] = OWN;
            if (IsFive(Run(line))) {
                ++fivePoints;
                if (i - lastFivePoint == 5) straightFour = true;
                lastFivePoint = i;
            }
            line[i] = FREE;
        }
        // The two ends of a straight four count as one four: .XX*X. has five-points 5 apart, so 2
        // - 1 = 1 and it goes on to OPEN_FOUR. X.X*X.X has them 4 apart, so 2 remain and it is
        // DOUBLE_FOUR.
        if (renjuBlack && fivePoints - (straightFour ? 1 : 0) >= 2) return DOUBLE_FOUR;
        if (fivePoints >= 2) return OPEN_FOUR;
        if (fivePoints == 1) return BLOCKED_FOUR;
        int32_t openFourPoints = 0;
        LineClass best = DEAD;
        for (int32_t i = reach - 4; i <= reach + 4; ++i) {
            if (line[i] != FREE) continue;
            line[i] = OWN;
            const LineClass next = Compute(line);
            // The whole recursion works on this one array, so the trial stone must come off before
            // the next cell is tried.
            line[i] = FREE;
            if (next == OPEN_FOUR) ++openFourPoints;
            // The comparison relies on the enum running from weak to strong; OVERLINE and
            // DOUBLE_FOUR would win it by their high numbers, so they are kept out.
            if (next != OVERLINE && next != DOUBLE_FOUR && next > best) best = next;
        }
        // For example, #.XX*..# has one open-four point, just after the *, and becomes OPEN_THREE;
        // with a free cell in place of the left wall there are two.
        if (openFourPoints >= 2) return THREE_DOUBLE;
        switch (best) {
            case OPEN_FOUR: return OPEN_THREE;
            case BLOCKED_FOUR: return BLOCKED_THREE;
            case OPEN_THREE:
            case THREE_DOUBLE: return OPEN_TWO;
            case BLOCKED_THREE: return BLOCKED_TWO;
            case OPEN_TWO: return OPEN_ONE;
            case BLOCKED_TWO: return BLOCKED_ONE;
            default: return DEAD;
        }
    }
};

LineCell SeenBy(uint32_t stone, Stone side) {
    if (stone == EMPTY) return FREE;
    // An opposing stone and a wall stop a line alike, so three cell states are enough.
    return stone == side ? OWN : BLOCKED;
}

// The class for side of the line whose table key is key: the rule's key holds the cells
// at -reach..-1, 1..reach in its slots 0..2*reach-1.
LineClass ClassOfKey(LineBuilder& builder, uint32_t key, Stone side) {
    int8_t line[11];
    int32_t slot = 0;
    for (int32_t i = 0; i < builder.length; ++i) {
        if (i == builder.reach) {
            line[i] = OWN;
            continue;
        }
        line[i] = SeenBy((key >> (2 * slot)) & 3u, side);
        ++slot;
    }
    return builder.Compute(line);
}

}  // namespace

LineTable::LineTable(Rule rule) : fullKey_(rule != Rule::FREE) {
    const auto start = std::chrono::steady_clock::now();
    const uint32_t keys = 1u << (4 * RuleReach(rule));
    // Zeroed because each side's classes are OR-ed in by a separate pass. The free rule takes
    // 65536 bytes, the others 1048576.
    classes_ = new uint8_t[keys]();
    for (int32_t s = 0; s < 2; ++s) {
        const Stone side = s == 0 ? BLACK : WHITE;
        const bool exact = ExactFiveFor(rule, side);
        LineBuilder builder(exact, rule == Rule::RENJU && side == BLACK);
        for (uint32_t key = 0; key < keys; ++key) {
            // A free line under a ten-cell key reads its middle eight cells.
            const uint32_t own = (fullKey_ && !exact) ? (key >> 2) & 0xffffu : key;
            classes_[key] = uint8_t(classes_[key] | (ClassOfKey(builder, own, side) << (4 * s)));
        }
    }
    builtMicroseconds_ =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

LineTable::~LineTable() {
    delete[] classes_;
}

const LineTable& LineTable::Get(Rule rule) {
    static const LineTable freeTable(Rule::FREE);
    static const LineTable exactTable(Rule::EXACT_FIVE);
    if (rule == Rule::RENJU) {
        static const LineTable renjuTable(Rule::RENJU);
        return renjuTable;
    }
    return rule == Rule::EXACT_FIVE ? exactTable : freeTable;
}

int64_t LineTable::BuildMicroseconds() {
    return Get(Rule::FREE).BuiltInMicroseconds() + Get(Rule::EXACT_FIVE).BuiltInMicroseconds() +
           Get(Rule::RENJU).BuiltInMicroseconds();
}

namespace {

// Builds the ten-cell key for every rule; under the free rule Pair drops the two outer cells. The
// text must hold a *, which the callers check, or middle would stay -1.
uint32_t KeyOfText(const char* text) {
    const int32_t length = int32_t(std::strlen(text));
    int32_t middle = -1;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] == '*') middle = i;
    uint32_t key = 0;
    for (int32_t offset = -KEY_REACH; offset <= KEY_REACH; ++offset) {
        if (offset == 0) continue;
        const int32_t i = middle + offset;
        uint32_t stone = WALL;
        if (i >= 0 && i < length) {
            switch (text[i]) {
                case 'X': stone = BLACK; break;
                case 'O': stone = WHITE; break;
                case '.': stone = EMPTY; break;
                default: stone = WALL; break;
            }
        }
        key |= stone << (2 * KeySlot(offset));
    }
    return key;
}

}  // namespace

LineClass ClassifyText(const char* text, bool exactFive) {
    if (std::strchr(text, '*') == nullptr) return DEAD;
    // KeyOfText stores X as BLACK, so black is the side to ask for.
    return LineTable::Get(exactFive).Classify(KeyOfText(text), BLACK);
}

LineClass ClassifyRenjuBlackText(const char* text) {
    if (std::strchr(text, '*') == nullptr) return DEAD;
    return LineTable::Get(Rule::RENJU).Classify(KeyOfText(text), BLACK);
}

const char* LineClassName(LineClass c) {
    static const char* const names[LINE_CLASSES] = {"dead",        "blocked one", "open one",     "blocked two",
                                                    "open two",    "blocked three", "open three", "three double",
                                                    "blocked four", "open four",   "double four", "five",        "overline"};
    return c < LINE_CLASSES ? names[c] : "?";
}

}  // namespace plus::board
