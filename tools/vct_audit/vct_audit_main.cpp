// korvessa-vct-audit: in how many of an engine's lost games the loser let through a forced
// win that Korvessa Plus's search proves and that the loser could have stopped. It reads
// the game records that korvessa-match --out writes. For every game the chosen engine
// lost, it finds the first position after one of the loser's moves at which the search
// proves a win for the winner, now to move; then, on the board before that move, it tries
// the loser's other candidate moves: the game counts when one of them leaves the winner no
// proven win (game_audit.h). Wins the search does not prove are not counted.
//
//   korvessa-vct-audit [--nodes N] [--engine K] [--from P] FILE...
//
// --nodes: the node limit of each search (default 1000000); --engine: the engine whose
// losses are audited, 1 or 2 (default 1); --from: the first position audited, in stones on
// the board (default 6, past the openings' stones). One line per lost game (its number,
// the stone count at the first win seen or "none", whether it was preventable), then the
// share. The figures depend on the node limit only, not on the machine or its load.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game_audit.h"

namespace {

struct Options {
    int64_t nodes = 1000000;
    int32_t engine = 1;
    int32_t from = 6;
    std::vector<std::string> files;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--nodes" && i + 1 < argc) options.nodes = std::stoll(argv[++i]);
        else if (arg == "--engine" && i + 1 < argc) options.engine = std::stoi(argv[++i]);
        else if (arg == "--from" && i + 1 < argc) options.from = std::stoi(argv[++i]);
        else if (!arg.empty() && arg[0] != '-') options.files.push_back(arg);
        else return false;
    }
    return options.nodes > 0 && (options.engine == 1 || options.engine == 2);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << "usage: korvessa-vct-audit [--nodes N] [--engine K] [--from P] FILE...\n";
        return 2;
    }
    vct_audit::WinAuditor auditor(options.nodes);
    int lost = 0, preventable = 0;
    for (const std::string& path : options.files) {
        std::ifstream file(path);
        if (!file) {
            std::cerr << path << ": cannot be read\n";
            return 2;
        }
        for (std::string line; std::getline(file, line);) {
            const vct_audit::RecordLine record = vct_audit::ReadRecordLine(line, options.engine);
            if (record.kind == vct_audit::RecordLine::SKIPPED) continue;
            if (record.kind == vct_audit::RecordLine::MALFORMED) {
                std::cerr << path << ": unreadable game: " << record.error << "\n";
                return 2;
            }
            const vct_audit::GameAudit audit = auditor.Audit(record.game, record.loserMovedFirst, options.from);
            ++lost;
            if (audit.preventable) ++preventable;
            const int32_t at = audit.firstWinSeen;
            std::cout << "game " << record.number << " run=" << record.run << " stones=" << record.game.moves.size()
                      << " first_win_seen=" << (at >= 0 ? std::to_string(at) : "none")
                      << " preventable=" << (audit.preventable ? 1 : 0) << std::endl;
        }
    }
    std::printf("lost games %d, a win the loser could have stopped and did not in %d (%.1f%%)\n", lost, preventable,
                lost > 0 ? 100.0 * preventable / lost : 0.0);
    return 0;
}
