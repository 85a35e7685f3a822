#pragma once
// Korvessa Plus behind the shared command loop: its greeting and about line, and its
// move: the whole board as a pattern board, the time manager's plan from the manager's
// budgets, and the plus search.
#include <cstdint>
#include <string>
#include <string_view>

#include "plus/board/pattern_board.h"
#include "plus/search/search.h"
#include "protocol/brain.h"
#include "protocol/threaded_input.h"

namespace plus {

// The product version, set in one place by the build.
#ifndef KORVESSA_PLUS_VERSION
#define KORVESSA_PLUS_VERSION "0"
#endif

// The scale of Korvessa Plus's win-rate curve (search::WinRate) in the analysis lines for
// a rule: the hand-set one, or the one fitted with the tables (hand_values.h).
double WinRateScale(bool exactFive);

// The distance a proven score keeps (MATE - plies to the five): plies, negative for a
// loss; 0 for a score that proves nothing.
int32_t MatePlies(int32_t score);

std::string PlusGreeting();
std::string PlusAboutLine();

// The time manager's budget for a move request.
TimeBudget BudgetFor(const protocol::SessionSettings& settings, const protocol::ManagerOptions& options,
                     int32_t movesPlayed);

// The pattern board of a record: black for the first player's stones, a cell recorded
// twice keeps its last colour, and the side to move by the record's length.
board::PatternBoard BoardOfRecord(const protocol::GameRecord& record, int32_t boardSize, board::Rule rule);

// The rule a move request is played under: renju when the manager asks for it (the
// command loop's reading of INFO rule), otherwise exact five or free by INFO rule's bit 1.
board::Rule RequestRule(const protocol::SessionSettings& settings, const protocol::ManagerOptions& options);

// The yxshowforbid answer: black's forbidden points on the record's board under renju,
// by x and then y; none under the other rules or before a board size.
std::string ForbidAnswer(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                         const protocol::ManagerOptions& options);

class PlusBrain final : public protocol::Brain {
public:
    // stop: polled during the search for the managers' "move now" signals (may be null).
    explicit PlusBrain(protocol::StopSource* stop);
    PlusBrain(TimeManager::Clock clock, protocol::StopSource* stop);

    std::string_view Greeting() const override { return greeting_; }
    std::string_view AboutLine() const override { return about_; }
    int32_t ChooseMove(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                       const protocol::ManagerOptions& options) override;
    int32_t ChooseMoveShowing(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                              const protocol::ManagerOptions& options, int32_t variations) override;
    void BoardSizeChanged(int32_t boardSize) override;
    void ClearMemory() override;
    bool PlaysRenju() const override { return true; }
    std::string ForbidReply(const protocol::GameRecord& record, const protocol::SessionSettings& settings,
                            const protocol::ManagerOptions& options) override {
        return ForbidAnswer(record, settings, options);
    }

    const SearchResult& LastResult() const { return last_; }
    Search& Searcher() { return search_; }

private:
    std::string greeting_;
    std::string about_;
    Search search_;
    SearchResult last_{};
};

}  // namespace plus
