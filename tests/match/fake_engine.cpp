// A stand-in engine for the match runner's tests. It speaks the manager protocol and
// misbehaves on request:
//   first          plays the first empty cell, row by row
//   crlf           as first, with every line ended by CR LF
//   slow MS        as first, after sleeping MS milliseconds on each move request
//   garbage        answers each move request with an ERROR line
//   crash          exits with status 3 on its first move request
//   occupied       plays the opponent's last stone (the first empty cell on BEGIN)
//   offboard       plays the cell just right of the board's last column
//   twin           as first, and answers ERROR when the opponent's stone is not the
//                  first empty cell either: two twins in one game check that every
//                  stone reached the engine it was meant for. It names its process
//                  id in a MESSAGE line on every move request.
//   slow-start MS  as first, after sleeping MS milliseconds before each answer to START
//   odd-resign     as first, except in a game whose BOARD holds an odd number of
//                  stones with an odd x: there it plays off the board (and loses)
//   script X,Y ... plays the cells given, one per move request, then as first; it
//                  names the value of the last INFO rule in a MESSAGE line on every
//                  move request
//   stripes        plays the first empty cell of its own colour's stripes, (x + 2y) % 4
//                  < 2 for the first mover and >= 2 for the other (then as first): no
//                  line of either colour grows beyond two stones, so nobody wins, and
//                  15x15 fills up exactly
// In every mode it checks what the runner sends: a TURN on an occupied cell, a BOARD
// whose colour counts cannot come from alternate play, or a move request before START
// is answered with an ERROR line, which the runner must count as garbage. INFO lines
// with keys other than the usual four are echoed as "MESSAGE info KEY VALUE". It greets,
// and writes MESSAGE and DEBUG lines before its answers, which the runner must skip.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

struct FakeEngine {
    std::string mode;
    int sleepMs = 0;
    const char* eol = "\n";
    int size = 0;
    int cells[20][20] = {};  // 0 empty, 1 own, 2 opponent, first index x
    int lastX = -1;
    int lastY = -1;
    bool resign = false;  // odd-resign: this game is to be lost
    std::vector<std::string> script;  // script: the moves to play, in order
    size_t played = 0;                // script: how many of them are played
    std::string rule = "none";        // the value of the last INFO rule
};

void Say(const FakeEngine& engine, const std::string& line) {
    std::cout << line << engine.eol << std::flush;
}

bool OnBoard(const FakeEngine& engine, int x, int y) {
    return x >= 0 && y >= 0 && x < engine.size && y < engine.size;
}

// Answers a move request according to the mode, and records its own stone.
void Answer(FakeEngine& engine, const std::string& problem) {
    if (engine.mode == "twin") Say(engine, "MESSAGE pid=" + std::to_string(getpid()));
    Say(engine, "MESSAGE thinking");
    Say(engine, "DEBUG nodes=0");
    if (!problem.empty()) return Say(engine, "ERROR " + problem);
    if (engine.mode == "crash") std::exit(3);
    if (engine.mode == "garbage") return Say(engine, "ERROR not a move");
    if (engine.mode == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(engine.sleepMs));
    if (engine.mode == "offboard" || engine.resign) return Say(engine, std::to_string(engine.size) + ",0");
    if (engine.mode == "occupied" && engine.lastX >= 0)
        return Say(engine, std::to_string(engine.lastX) + "," + std::to_string(engine.lastY));
    if (engine.mode == "script") Say(engine, "MESSAGE rule " + engine.rule);
    if (engine.mode == "script" && engine.played < engine.script.size()) {
        int x = -1;
        int y = -1;
        const std::string& move = engine.script[engine.played++];
        std::sscanf(move.c_str(), "%d,%d", &x, &y);
        if (OnBoard(engine, x, y)) engine.cells[x][y] = 1;
        return Say(engine, move);
    }
    if (engine.mode == "stripes") {
        int own = 0;
        int opp = 0;
        for (int y = 0; y < engine.size; ++y)
            for (int x = 0; x < engine.size; ++x) (engine.cells[x][y] == 1 ? own : opp) += engine.cells[x][y] != 0;
        const bool firstMover = own == opp;
        for (int y = 0; y < engine.size; ++y) {
            for (int x = 0; x < engine.size; ++x) {
                if (engine.cells[x][y] == 0 && ((x + 2 * y) % 4 < 2) == firstMover) {
                    engine.cells[x][y] = 1;
                    return Say(engine, std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
    }
    for (int y = 0; y < engine.size; ++y) {
        for (int x = 0; x < engine.size; ++x) {
            if (engine.cells[x][y] == 0) {
                engine.cells[x][y] = 1;
                return Say(engine, std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    Say(engine, "ERROR the board is full");
}

// Takes the opponent's stone of a TURN; returns what is wrong with it, if anything.
bool FirstEmpty(const FakeEngine& engine, int& x, int& y) {
    for (y = 0; y < engine.size; ++y)
        for (x = 0; x < engine.size; ++x)
            if (engine.cells[x][y] == 0) return true;
    return false;
}

std::string TakeTurn(FakeEngine& engine, int x, int y) {
    if (!OnBoard(engine, x, y)) return "TURN off the board";
    if (engine.cells[x][y] != 0) return "TURN on an occupied cell";
    int firstX = -1;
    int firstY = -1;
    if (engine.mode == "twin" && FirstEmpty(engine, firstX, firstY) && (x != firstX || y != firstY))
        return "TURN " + std::to_string(x) + "," + std::to_string(y) + " is not the first empty cell";
    engine.cells[x][y] = 2;
    engine.lastX = x;
    engine.lastY = y;
    return {};
}

// Reads the stone lines of a BOARD up to DONE; returns what is wrong, if anything.
std::string TakeBoard(FakeEngine& engine) {
    std::string problem;
    int own = 0;
    int opp = 0;
    int oddX = 0;
    std::string line;
    while (std::getline(std::cin, line) && !line.empty() && line[0] != 'D' && line[0] != 'd') {
        int x = -1;
        int y = -1;
        int c = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d", &x, &y, &c) != 3 || !OnBoard(engine, x, y) ||
            engine.cells[x][y] != 0 || (c != 1 && c != 2)) {
            problem = "bad BOARD line '" + line + "'";
            continue;
        }
        engine.cells[x][y] = c;
        oddX += x % 2;
        (c == 1 ? own : opp) += 1;
        if (c == 2) {
            engine.lastX = x;
            engine.lastY = y;
        }
    }
    if (problem.empty() && own != opp && opp != own + 1) problem = "BOARD colour counts do not fit";
    engine.resign = engine.mode == "odd-resign" && oddX % 2 == 1;
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    FakeEngine engine;
    engine.mode = argc > 1 ? argv[1] : "first";
    if (engine.mode == "slow" || engine.mode == "slow-start") engine.sleepMs = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (engine.mode == "script") engine.script.assign(argv + 2, argv + argc);
    if (engine.mode == "crlf") {
        engine.mode = "first";
        engine.eol = "\r\n";
    }
    Say(engine, "MESSAGE fake engine ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string word = line.substr(0, line.find(' '));
        const std::string notStarted = engine.size == 0 ? "no START yet" : "";
        if (word == "START") {
            engine = FakeEngine{engine.mode, engine.sleepMs, engine.eol, 0, {}, -1, -1, false, engine.script};
            engine.size = std::atoi(line.c_str() + 6);
            if (engine.mode == "slow-start") std::this_thread::sleep_for(std::chrono::milliseconds(engine.sleepMs));
            Say(engine, engine.size >= 5 && engine.size <= 20 ? "OK" : "ERROR bad size");
        } else if (word == "BEGIN") {
            Answer(engine, notStarted);
        } else if (word == "TURN") {
            int x = -1;
            int y = -1;
            std::sscanf(line.c_str() + 5, "%d,%d", &x, &y);
            const std::string problem = notStarted.empty() ? TakeTurn(engine, x, y) : notStarted;
            Answer(engine, problem);
        } else if (word == "BOARD") {
            const std::string problem = notStarted.empty() ? TakeBoard(engine) : notStarted;
            Answer(engine, problem);
        } else if (word == "INFO") {
            const std::string pair = line.substr(5);
            const std::string key = pair.substr(0, pair.find(' '));
            if (key == "rule") engine.rule = pair.substr(pair.find(' ') + 1);
            if (key != "timeout_turn" && key != "timeout_match" && key != "time_left" && key != "rule")
                Say(engine, "MESSAGE info " + pair);
        } else if (word == "END") {
            return 0;
        }
    }
    return 0;
}
