#include "search/analysis_lines.h"

#include "platform/console.h"

namespace search {
namespace {

std::string CellText(BoardCell cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

std::string RealtimeBest(BoardCell cell) { return "MESSAGE REALTIME BEST " + CellText(cell); }

}  // namespace

std::vector<std::string> AnalysisLines(const AnalysisFrame& frame) {
    std::vector<std::string> lines;
    if (frame.line.empty()) return lines;
    if (frame.pvIndex == 0) lines.push_back(RealtimeBest(frame.line.front()));
    std::string bestLine = "INFO BESTLINE";
    for (const BoardCell cell : frame.line) bestLine += " " + CellText(cell);
    lines.push_back("INFO PV " + std::to_string(frame.pvIndex));
    lines.push_back("INFO NUMPV " + std::to_string(frame.pvCount));
    lines.push_back("INFO DEPTH " + std::to_string(frame.depth));
    lines.push_back(bestLine);
    lines.push_back("INFO EVAL " + std::to_string(frame.evaluation));
    lines.push_back("INFO PV DONE");
    return lines;
}

void PrintAnalysis(const AnalysisFrame& frame) {
    for (const std::string& line : AnalysisLines(frame)) platform::WriteLine(line);
}

void PrintRealtimeBest(BoardCell cell) { platform::WriteLine(RealtimeBest(cell)); }

}  // namespace search
