// korvessa-vct-audit: in how many of an engine's lost games the loser let through a win by
// threats that VctSearch sees and that the loser could have stopped. It reads the game
// records that korvessa-match --out writes. For every game the chosen engine lost, it
// finds the first position after one of the loser's moves at which VctSearch finds a
// win for the winner, now to move; then, on the board before that move, it tries the
// cells that may stop such a win (RefutationsOf for the winner, and the move itself when
// the winner had no win before it): the game counts when one of them leaves the winner
// no win that the search sees. Wins the search does not see are not counted.
//
//   korvessa-vct-audit [--nodes N] [--engine K] [--from P] FILE...
//
// --nodes: the node budget of each VctSearch call (default 1000000); --engine: the
// engine whose losses are audited, 1 or 2 (default 1); --from: the first position
// audited, in stones on the board (default 6, past the openings' stones). One line per
// lost game (its number, the stone count at the first win seen or "none", whether it
// was preventable), then the share.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/rules.h"
#include "board/search_board.h"
#include "common/position_file.h"
#include "platform/tick.h"
#include "search/clock.h"
#include "threat/vct.h"

namespace {

struct Options {
    int64_t nodes = 1000000;
    int engine = 1;
    int from = 6;
    std::vector<std::string> files;
};

std::string Field(const std::string& comment, const std::string& key) {
    const size_t at = comment.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    return comment.substr(start, comment.find(' ', start) - start);
}

struct Audit {
    int firstWinSeen = -1;    // stones on the board when a win of the winner first shows up
    bool preventable = false; // before that move, some move of the loser left no win seen
};

threat::VctLimits Budget(const Options& options) {
    search::searchClock.timedOut = false;
    search::searchClock.pollCount = 0;
    search::searchClock.pollLimit = 0;
    search::searchClock.deadlineTick = platform::GetTickCount() + 0x3fffffffu;
    threat::VctLimits limits;
    limits.nodeBudget = options.nodes;
    return limits;
}

// The first position after a loser's move at which the winner, to move, wins by threats;
// then, on the board before that move, whether one of the cells that may stop such a win
// (RefutationsOf, for the winner as if it moved) leaves the winner no win: a win the
// loser could have prevented and did not.
Audit AuditGame(const tools::Position& game, int loserSide, const Options& options, threat::VctSearch& vct) {
    board::boardRules.windowSize = game.size;
    board::boardRules.exactFive = game.exactFive ? 1 : 0;
    board::SearchBoard board{};
    Audit audit;
    const int count = static_cast<int>(game.moves.size());
    for (int i = 0; i < count; ++i) {
        const int side = i % 2 == 0 ? 1 : -1;
        const int x = game.moves[i] % 20, y = game.moves[i] / 20;
        if (side == loserSide && i + 1 >= options.from && i + 1 < count) {
            board.cells[x][y] = side;
            board.stoneCount = i + 1;
            if (vct.Find(board, -loserSide, Budget(options)).Won()) {
                audit.firstWinSeen = i + 1;
                board.cells[x][y] = 0;
                board.stoneCount = i;
                const threat::Refutations refutations = vct.RefutationsOf(board, -loserSide, Budget(options));
                std::vector<int32_t> tries = refutations.cells;
                if (!refutations.threat.Won()) tries.push_back(x + game.size * y);  // the move made it
                for (const int32_t code : tries) {
                    const int cx = code % game.size, cy = code / game.size;
                    if (board.cells[cx][cy] != 0 || (cx == x && cy == y)) continue;
                    board.cells[cx][cy] = loserSide;
                    ++board.stoneCount;
                    const bool wins = vct.Find(board, -loserSide, Budget(options)).Won();
                    board.cells[cx][cy] = 0;
                    --board.stoneCount;
                    if (!wins) {
                        audit.preventable = true;
                        break;
                    }
                }
                return audit;
            }
        }
        board.cells[x][y] = side;
        board.stoneCount = i + 1;
    }
    return audit;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--nodes" && i + 1 < argc) options.nodes = std::stoll(argv[++i]);
        else if (arg == "--engine" && i + 1 < argc) options.engine = std::stoi(argv[++i]);
        else if (arg == "--from" && i + 1 < argc) options.from = std::stoi(argv[++i]);
        else if (!arg.empty() && arg[0] != '-') options.files.push_back(arg);
        else {
            std::cerr << "usage: korvessa-vct-audit [--nodes N] [--engine K] [--from P] FILE...\n";
            return 2;
        }
    }
    const std::string engine = "engine" + std::to_string(options.engine);
    threat::VctSearch vct;
    int lost = 0, seen = 0;
    for (const std::string& path : options.files) {
        std::ifstream file(path);
        if (!file) {
            std::cerr << path << ": cannot be read\n";
            return 2;
        }
        for (std::string line; std::getline(file, line);) {
            const size_t hash = line.find(" # ");
            if (hash == std::string::npos) continue;
            const std::string comment = line.substr(hash);
            const std::string winner = Field(comment, "winner");
            if (winner == "none" || winner.empty() || winner == engine) continue;
            const tools::PositionFile parsed = tools::ParsePositions(line.substr(0, hash));
            if (!parsed.error.empty() || parsed.positions.size() != 1) {
                std::cerr << path << ": unreadable game: " << parsed.error << "\n";
                return 2;
            }
            const int loserSide = Field(comment, "first") == engine ? 1 : -1;
            const Audit audit = AuditGame(parsed.positions[0], loserSide, options, vct);
            const int at = audit.firstWinSeen;
            ++lost;
            if (audit.preventable) ++seen;
            std::istringstream number(comment.substr(comment.find("game") + 4));
            int gameNumber = 0;
            number >> gameNumber;
            std::cout << "game " << gameNumber << " run=" << Field(comment, "run") << " stones="
                      << parsed.positions[0].moves.size() << " first_win_seen="
                      << (at >= 0 ? std::to_string(at) : "none") << " preventable=" << (audit.preventable ? 1 : 0)
                      << "\n";
        }
    }
    std::printf("lost games %d, a win the loser could have stopped and did not in %d (%.1f%%)\n", lost, seen,
                lost > 0 ? 100.0 * seen / lost : 0.0);
    return 0;
}
