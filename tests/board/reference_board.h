#pragma once
// The straightforward board evaluation the engine started with, kept unchanged as the
// oracle the fast versions are compared against: the line reader, the window-by-window
// classifier, the quick cell value, and the candidate table and pattern cache with their
// own instances. They read the same boardRules as the engine.
//
// Calls between these functions are written with the namespace, because argument-
// dependent lookup would otherwise also find the engine's functions of the same name.
#include <cstdint>

#include "board/classifier.h"
#include "board/evaluation.h"
#include "board/quick_value.h"
#include "board/search_board.h"

namespace board_reference {

using board::CellLines;
using board::LineBuffer;
using board::LinePattern;
using board::MAX_WINDOW;
using board::PatternCounts;
using board::PatternTotals;
using board::SearchBoard;
using board::StoneCounts;

// Line views.
CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y, int32_t windowSize);
CellLines ReadCellLines(const SearchBoard& board, int32_t x, int32_t y);

// The classifier, one five-cell window at a time.
LinePattern ClassifyLine(const LineBuffer& line, int32_t c, int32_t windowSize, bool exactFive);
LinePattern ClassifyLine(const LineBuffer& line, int32_t c);

// The quick cell value.
void TallyPattern(PatternCounts& counts, LinePattern pattern);
PatternCounts TallyCellLines(const CellLines& lines);
int32_t AttackValue(const PatternCounts& own);
int32_t DefenceValue(const PatternCounts& other);
int32_t QuickCellValue(SearchBoard& board, int32_t x, int32_t y, int32_t side);

// The candidate table.
struct CandidateTable {
    int32_t remembered[MAX_WINDOW][MAX_WINDOW];
    int32_t scores[2][MAX_WINDOW][MAX_WINDOW];
    int64_t rescoredCells;
};
extern CandidateTable candidateTable;

void ClearCandidateTable();
void UpdateCandidateTable(SearchBoard& board);
void ScoreCandidateCell(SearchBoard& board, int32_t x, int32_t y);

// The static evaluation.
struct PatternCache {
    int32_t remembered[MAX_WINDOW][MAX_WINDOW];
    StoneCounts planes[2][MAX_WINDOW][MAX_WINDOW];
    int64_t recomputedStones;
};
extern PatternCache patternCache;

void ClearPatternCache();
void CountPatterns(SearchBoard& board, int32_t side, PatternTotals& own, PatternTotals& other);
int32_t EvaluateTotals(const PatternTotals& own, const PatternTotals& other);
int32_t EvaluatePosition(SearchBoard& board, int32_t side);

}  // namespace board_reference
