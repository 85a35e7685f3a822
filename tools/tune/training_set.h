#pragma once
// The training set that korvessa-tune's fits read: positions from games, each with the mean
// result of the games that met it and the moves played there, in a training part and a
// held-out part.
//
// The file is text, one position a line, after the first line "korvessa-tune set 1":
//
//   PART SIZE RULE GAMES HALVES b STONE... w STONE... m MOVE:COUNT...
//   train 15 free 2 3 b 7,7 8,7 w 8,8 m 9,7:1 6,6:1
//
// PART is "train" or "held-out"; SIZE and RULE as in position files ("free", "exact",
// "renju"); GAMES is how many games of the part met the position; HALVES adds up their
// results in half points from the side to move's view (2 a win, 1 a draw, 0 a loss), so the
// mean result is HALVES / (2 GAMES); b and w list black's (the first mover's) and white's
// stones as x,y, each list in increasing x + 20*y; m lists every move played there with the
// number of games that played it, the counts adding up to GAMES, in increasing x + 20*y.
// The side to move is black when both sides have as many stones, white when black has one
// more. Lines starting with '#' (where the file says what made it) and blank lines are
// skipped. A position appears at most once in a part and never in both parts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/position_file.h"

namespace tune {

constexpr std::string_view SET_FIRST_LINE = "korvessa-tune set 1";

struct PlayedMove {
    int32_t code;   // x + 20*y
    int32_t count;  // games that played it
    bool operator==(const PlayedMove&) const = default;
};

struct TrainingPosition {
    int32_t size = 0;
    tools::Rule rule = tools::Rule::FREE;
    std::vector<int32_t> black;  // codes x + 20*y, increasing
    std::vector<int32_t> white;
    int32_t games = 0;
    int32_t halves = 0;  // the results added up, in half points, from the side to move's view
    std::vector<PlayedMove> moves;  // increasing code

    bool BlackToMove() const { return black.size() == white.size(); }
    double MeanResult() const { return halves / (2.0 * games); }
    bool operator==(const TrainingPosition&) const = default;
};

struct TrainingSet {
    std::vector<TrainingPosition> train;
    std::vector<TrainingPosition> heldOut;
    bool operator==(const TrainingSet&) const = default;
};

// One position's line, without its newline.
std::string FormatTrainingPosition(const TrainingPosition& position, bool heldOut);

// The whole file: the first line, the comment lines (each given without its "# "), then the
// training part and the held-out part. False when the file could not be written.
bool WriteTrainingSet(std::FILE* file, const TrainingSet& set, const std::vector<std::string>& comments);

// Reads a whole file's text. Returns the error, "line N: what is wrong", or empty.
std::string ReadTrainingSet(std::string_view text, TrainingSet& set);

}  // namespace tune
