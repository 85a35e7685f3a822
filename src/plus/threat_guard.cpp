#include "plus/threat_guard.h"

#include <algorithm>

#include "board/candidate_table.h"
#include "platform/tick.h"
#include "search/clock.h"

namespace plus {
namespace {

constexpr int32_t STRIDE = board::MAX_WINDOW;  // board codes are x + 20 * y

}  // namespace

template <typename Call>
bool ThreatGuard::Run(Call call, threat::VctResult& result) {
    const GuardLimits& l = *limits_;
    search::SearchClock& clock = search::searchClock;
    const int64_t left = l.nodesLeft > 0 ? l.nodesLeft - used_ : 0;
    if (l.nodesLeft > 0 && left <= 0) return false;
    // Under a node limit, half of what is left for VctSearch's nodes and half for the
    // polls, so that the call ends within the limit.
    const int64_t half = (left + 1) / 2;
    threat::VctLimits vl;
    if (left > 0) vl.nodeBudget = std::min(half, vl.nodeBudget);
    vl.stop = l.stop;
    clock.timedOut = false;
    clock.pollCount = 0;
    clock.pollLimit = half;
    clock.deadlineTick = l.phaseTick;
    result = call(vl);
    // VctSearch's own nodes, and FindVcfFor's (its polls, with VctSearch's clock reads).
    used_ += result.nodes + clock.pollCount;
    clock.timedOut = false;
    clock.pollLimit = 0;
    if (search::TickReached(platform::GetTickCount(), l.deadlineTick)) return false;
    if (l.nodesLeft > 0 && used_ >= l.nodesLeft) return false;
    if (l.stop && l.stop()) return false;
    return true;
}

RootThreats ThreatGuard::AtRoot(const board::SearchBoard& board, int32_t n, int32_t side, const GuardLimits& limits,
                                const std::vector<int32_t>& also) {
    limits_ = &limits;
    used_ = 0;
    RootThreats out;
    const auto toBoard = [n](int32_t code) { return code % n + STRIDE * (code / n); };
    auto finish = [&](bool stopped) {
        out.nodes = used_;
        out.stopped = stopped;
        limits_ = nullptr;
        return out;
    };
    const auto budget = [](int64_t nodes) {
        return [nodes](threat::VctLimits vl) {
            vl.nodeBudget = std::min(vl.nodeBudget, nodes);
            return vl;
        };
    };
    const auto attackLimits = budget(limits.attackNodes);
    const auto checkLimits = budget(limits.checkNodes);
    const auto phaseOver = [&] { return search::TickReached(platform::GetTickCount(), limits.phaseTick); };

    // 1. The mover's own win.
    threat::VctResult own;
    if (!Run([&](const threat::VctLimits& vl) { return vct_.Find(board, side, attackLimits(vl)); }, own))
        return finish(true);
    if (own.Won()) {
        out.win = toBoard(own.move);
        out.byFours = own.byFours;
        return finish(false);
    }
    if (phaseOver()) return finish(false);

    // 2. The opponent's, and the cells that may stop it.
    threat::Refutations refutations;
    if (!Run(
            [&](const threat::VctLimits& vl) {
                refutations = vct_.RefutationsOf(board, -side, attackLimits(vl));
                return refutations.threat;
            },
            refutations.threat))
        return finish(true);
    if (!refutations.threat.Won()) return finish(false);
    out.threatened = true;

    // 3. Each cell, by its candidate value, then the caller's further moves, is tried: a
    //    stone there must leave the opponent no win found. Moves the phase leaves untried
    //    stay in; when no tried move holds and none is left untried, every cell of the
    //    refutation set stays (the search picks the best).
    std::vector<int32_t> cells = refutations.cells;
    std::stable_sort(cells.begin(), cells.end(), [&](int32_t a, int32_t b) {
        return board::CandidateScore(side, a % n, a / n) > board::CandidateScore(side, b % n, b / n);
    });
    const size_t setSize = cells.size();
    for (const int32_t code : also) {
        const int32_t w = code % STRIDE + n * (code / STRIDE);
        if (board.cells[code % STRIDE][code / STRIDE] == 0 && std::find(cells.begin(), cells.end(), w) == cells.end())
            cells.push_back(w);
    }
    board::SearchBoard after = board;
    ++after.stoneCount;
    size_t tried = 0;
    for (; tried < cells.size() && !phaseOver(); ++tried) {
        const int32_t code = cells[tried];
        after.cells[code % n][code / n] = side;
        threat::VctResult answer;
        const bool going =
            Run([&](const threat::VctLimits& vl) { return vct_.Find(after, -side, checkLimits(vl)); }, answer);
        after.cells[code % n][code / n] = 0;
        if (!going) return finish(true);
        if (!answer.Won()) {
            out.refuted = true;
            out.moves.push_back(toBoard(code));
        }
    }
    for (size_t i = tried; i < cells.size(); ++i) out.moves.push_back(toBoard(cells[i]));
    if (out.moves.empty())
        for (size_t i = 0; i < setSize; ++i) out.moves.push_back(toBoard(cells[i]));
    return finish(false);
}

}  // namespace plus
