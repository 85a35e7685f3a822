#pragma once
// The game as the manager has told it: the moves played so far and the settings of
// the session. Both live for the process; the commands change them.
#include <cstdint>

namespace protocol {

constexpr int32_t MAX_MOVES = 400;     // cells of the largest board, 20 x 20
constexpr int32_t CODE_STRIDE = 20;    // a global move code is x + 20 * y
constexpr int32_t MIN_BOARD_SIZE = 5;
constexpr int32_t MAX_BOARD_SIZE = 20;

// Global move codes in playing order. Entry i belongs to the player who moved first
// when i is even: the colour of a stone is its parity and nothing else.
struct GameRecord {
    int32_t moves[MAX_MOVES];
    int32_t count;
};

struct SessionSettings {
    int32_t boardSize;      // 0 until a START or RECTSTART is accepted
    int32_t turnBudgetMs;
    int32_t matchBudgetMs;
    int32_t exactFive;      // non-zero: only exactly five in a row wins
};

constexpr SessionSettings INITIAL_SETTINGS{0, 300000, 30000000, 0};

extern GameRecord gameRecord;            // the only instance
extern SessionSettings sessionSettings;  // the only instance

// Restores both records to their state at process start (empty game, initial
// settings), so that one process can run several independent sessions.
void ResetSession();

inline int32_t MoveCode(int32_t x, int32_t y) { return x + CODE_STRIDE * y; }
inline int32_t CodeX(int32_t code) { return code % CODE_STRIDE; }
inline int32_t CodeY(int32_t code) { return code / CODE_STRIDE; }

}  // namespace protocol
