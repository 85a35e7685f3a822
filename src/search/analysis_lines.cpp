/*
 * Turns an analysis frame into protocol lines and writes them to the console. The whole block is
 * built as strings first, and the printer passes them on in order. The marker line comes from one
 * helper, so it reads the same inside a block and alone.
 */
#include "search/analysis_lines.h"

#include "platform/console.h"
#include "search/win_rate.h"

namespace search {
namespace {

std::string CellText(BoardCell cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

std::string RealtimeBest(BoardCell cell) { return "MESSAGE REALTIME BEST " + CellText(cell); }

}  // namespace

std::vector<std::string> AnalysisLines(const AnalysisFrame& frame) {
    std::vector<std::string> lines;
    // Without a move there is no output at all, not even the closing line; front() below relies on
    // this.
    if (frame.line.empty()) return lines;
    if (frame.pvIndex == 0) lines.push_back(RealtimeBest(frame.line.front()));
    std::string bestLine = "INFO BESTLINE";
    for (const BoardCell cell : frame.line) bestLine += " " + CellText(cell);
    lines.push_back("INFO PV " + std::to_string(frame.pvIndex));
    lines.push_back("INFO NUMPV " + std::to_string(frame.pvCount));
    lines.push_back("INFO DEPTH " + std::to_string(frame.depth));
    lines.push_back(bestLine);
    // The sign goes into the prefix and the number is printed as a magnitude: mate -4 gives "-M4"
    // and win rate 0.
    if (frame.mate != 0) {
        lines.push_back(std::string("INFO EVAL ") + (frame.mate > 0 ? "+M" : "-M") +
                        std::to_string(frame.mate > 0 ? frame.mate : -frame.mate));
        lines.push_back(std::string("INFO WINRATE ") + WinRateText(frame.mate > 0 ? 1.0 : 0.0));
    } else {
        lines.push_back("INFO EVAL " + std::to_string(frame.evaluation));
        lines.push_back("INFO WINRATE " + WinRateText(WinRate(frame.evaluation, frame.winRateScale)));
    }
    lines.push_back("INFO PV DONE");
    return lines;
}

void PrintAnalysis(const AnalysisFrame& frame) {
    for (const std::string& line : AnalysisLines(frame)) platform::WriteLine(line);
}

void PrintRealtimeBest(BoardCell cell) { platform::WriteLine(RealtimeBest(cell)); }

}  // namespace search
