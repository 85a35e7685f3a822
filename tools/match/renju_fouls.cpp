#include "match/renju_fouls.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace match {
namespace {

constexpr int32_t DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
// A four or an open four through the move lies within four cells of it on its line.
constexpr int32_t REACH = 4;

// Judges black's moves on its own copy of the cells. Whether a three is real depends on
// whether its open-four point is forbidden, so the judge asks itself about that point
// with the move's stone on the board: every nested question has one more black stone
// than the one that asked it, so the questions end before the board is full, and each
// is answered in full, without a depth bound. The memo answers a question met again by
// another order of the same stones, keyed by the whole board and the point.
class FoulJudge {
public:
    explicit FoulJudge(const RefereeBoard& board) : size_(board.size), cells_(board.cells) {}

    Foul Judge(int32_t x, int32_t y) {
        cells_[Index(x, y)] = FIRST;
        const Foul foul = JudgePlaced(x, y);
        cells_[Index(x, y)] = EMPTY;
        return foul;
    }

private:
    static int32_t Index(int32_t x, int32_t y) { return x + CODE_STRIDE * y; }

    bool OnBoard(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
    bool Black(int32_t x, int32_t y) const { return OnBoard(x, y) && cells_[Index(x, y)] == FIRST; }
    bool Empty(int32_t x, int32_t y) const { return OnBoard(x, y) && cells_[Index(x, y)] == EMPTY; }

    // The black run through the black stone at (x, y) along d, as offsets [from, to] from it.
    void Run(int32_t x, int32_t y, const int32_t* d, int32_t& from, int32_t& to) const {
        from = 0;
        while (Black(x + (from - 1) * d[0], y + (from - 1) * d[1])) --from;
        to = 0;
        while (Black(x + (to + 1) * d[0], y + (to + 1) * d[1])) ++to;
    }

    // With a black stone on the cell k steps from (x, y) along d, the black run through that
    // cell as offsets [from, to] from it; false, and nothing changed, when the cell is not empty.
    bool RunWithStoneAt(int32_t x, int32_t y, const int32_t* d, int32_t k, int32_t& from, int32_t& to) {
        const int32_t qx = x + k * d[0];
        const int32_t qy = y + k * d[1];
        if (!Empty(qx, qy)) return false;
        cells_[Index(qx, qy)] = FIRST;
        Run(qx, qy, d, from, to);
        cells_[Index(qx, qy)] = EMPTY;
        return true;
    }

    // The fours the stone at (x, y) is part of along d: each set of four black stones
    // that one more stone on the line makes an exact five. A straight four has two
    // such points but is one four; X.XXX.X through its middle is two.
    int32_t FoursOnLine(int32_t x, int32_t y, const int32_t* d) {
        std::set<uint32_t> fours;  // the four's stones as bits of their offsets + REACH
        for (int32_t k = -REACH; k <= REACH; ++k) {
            int32_t from = 0;
            int32_t to = 0;
            if (k == 0 || !RunWithStoneAt(x, y, d, k, from, to)) continue;
            // The five runs over offsets k + from .. k + to from (x, y); it must hold (x, y).
            if (to - from + 1 != 5 || k + from > 0 || k + to < 0) continue;
            uint32_t stones = 0;
            for (int32_t i = k + from; i <= k + to; ++i)
                if (i != k) stones |= 1u << (i + REACH);
            fours.insert(stones);
        }
        return static_cast<int32_t>(fours.size());
    }

    // The empty cells of the line along d whose black stone makes, with (x, y), four
    // in a row with both ends empty and each end making an exact five.
    std::vector<int32_t> OpenFourPoints(int32_t x, int32_t y, const int32_t* d) {
        std::vector<int32_t> points;
        for (int32_t k = -REACH; k <= REACH; ++k) {
            int32_t from = 0;
            int32_t to = 0;
            if (k == 0 || !RunWithStoneAt(x, y, d, k, from, to)) continue;
            const int32_t qx = x + k * d[0];
            const int32_t qy = y + k * d[1];
            if (to - from + 1 != 4 || k + from > 0 || k + to < 0) continue;
            // The ends, just past the run, are not black; each must be empty, and the
            // cell beyond it not black, so that filling it makes exactly five.
            const int32_t lowX = qx + (from - 1) * d[0];
            const int32_t lowY = qy + (from - 1) * d[1];
            const int32_t highX = qx + (to + 1) * d[0];
            const int32_t highY = qy + (to + 1) * d[1];
            if (Empty(lowX, lowY) && Empty(highX, highY) && !Black(lowX - d[0], lowY - d[1]) &&
                !Black(highX + d[0], highY + d[1]))
                points.push_back(Index(qx, qy));
        }
        return points;
    }

    bool Forbidden(int32_t point) {
        std::string key(reinterpret_cast<const char*>(cells_.data()), cells_.size());
        key += static_cast<char>(point % 256);
        key += static_cast<char>(point / 256);
        const auto known = memo_.find(key);
        if (known != memo_.end()) return known->second;
        const bool forbidden = Judge(point % CODE_STRIDE, point / CODE_STRIDE) != FOUL_NONE;
        memo_.emplace(std::move(key), forbidden);
        return forbidden;
    }

    // With black's stone already on (x, y).
    Foul JudgePlaced(int32_t x, int32_t y) {
        bool overline = false;
        for (const auto& d : DIRECTIONS) {
            int32_t from = 0;
            int32_t to = 0;
            Run(x, y, d, from, to);
            if (to - from + 1 == 5) return FOUL_NONE;
            overline = overline || to - from + 1 > 5;
        }
        if (overline) return FOUL_OVERLINE;
        int32_t fours = 0;
        for (const auto& d : DIRECTIONS) fours += FoursOnLine(x, y, d);
        if (fours >= 2) return FOUL_DOUBLE_FOUR;

        // Lines that would be threes if their open-four points were allowed; only when
        // two or more are, is any point's own legality asked.
        std::vector<int32_t> points[4];
        int32_t candidates = 0;
        for (int32_t i = 0; i < 4; ++i) {
            points[i] = OpenFourPoints(x, y, DIRECTIONS[i]);
            candidates += !points[i].empty();
        }
        if (candidates < 2) return FOUL_NONE;
        int32_t threes = 0;
        for (int32_t i = 0; i < 4 && threes < 2 && threes + candidates >= 2; ++i) {
            if (points[i].empty()) continue;
            --candidates;
            for (const int32_t point : points[i]) {
                if (!Forbidden(point)) {
                    ++threes;
                    break;
                }
            }
        }
        return threes >= 2 ? FOUL_DOUBLE_THREE : FOUL_NONE;
    }

    int32_t size_;
    std::array<int8_t, MAX_SIZE * MAX_SIZE> cells_;
    std::map<std::string, bool> memo_;
};

}  // namespace

const char* FoulName(Foul foul) {
    switch (foul) {
        case FOUL_OVERLINE: return "overline";
        case FOUL_DOUBLE_FOUR: return "double four";
        case FOUL_DOUBLE_THREE: return "double three";
        default: return "none";
    }
}

Foul RenjuFoul(const RefereeBoard& board, int32_t x, int32_t y) {
    return FoulJudge(board).Judge(x, y);
}

}  // namespace match
