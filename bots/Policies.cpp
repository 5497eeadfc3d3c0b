#include "bots/Policies.h"

#include "game/MoveRules.h"
#include "game/PaddedBoard.h"

#include <algorithm>
#include <cstring>

namespace bots {

namespace {

using rules::PaddedBoard;
using Steps = std::array<int, 8>;

bool IsCorner(const CellMatrix& board, int column, int row) {
    return (column == 0 || column == board.Width() - 1) && (row == 0 || row == board.Height() - 1);
}

bool ValidSeat(int player, int playerCount) {
    return playerCount >= 1 && playerCount <= MaxPlayers && player >= 0 && player < playerCount;
}

// Per-seat disc counts of one line; slot 8 (PaddedBoard::Foreign) takes the discs of no seat.
struct LineCounter {
    uint16_t Count[16] = {};
    int Max(int seats) const {
        int m = 0;
        for (int s = 0; s < seats; ++s)
            m = std::max(m, static_cast<int>(Count[s]));
        return m;
    }
};

// Walks from the empty cell i in the direction of `step` for `mover`: answers the length of the
// bracketed line, 0 when the run of other seats' discs ends on an empty cell or the border (or
// there is none). When a run was walked, `counts` holds its discs per seat, counted from zero.
int WalkCounting(const int8_t* b, int i, int step, int mover, LineCounter& counts) {
    int j = i + step;
    int8_t v = b[j];
    if (v < 0 || v == mover)
        return 0;
    counts = LineCounter();
    int n = 0;
    do {
        ++counts.Count[v];
        ++n;
        j += step;
        v = b[j];
    } while (v >= 0 && v != mover);
    return v == mover ? n : 0;
}

bool Legal(const int8_t* b, const Steps& steps, int i, int mover) {
    for (const int step : steps)
        if (rules::BracketedRun(b, i, step, mover) > 0)
            return true;
    return false;
}

// Places `mover` on the empty cell i and turns over every bracketed line.
void Place(int8_t* b, const Steps& steps, int i, int mover) {
    for (const int step : steps) {
        const int n = rules::BracketedRun(b, i, step, mover);
        for (int k = 1; k <= n; ++k)
            b[i + k * step] = static_cast<int8_t>(mover);
    }
    b[i] = static_cast<int8_t>(mover);
}

} // namespace

std::vector<TMove> CollectCountedCaptures(const CellMatrix* board, int playerCount, int player, int column,
                                          int row) {
    std::vector<TMove> captures;
    if (board == nullptr || !board->OnBoard(column, row) || board->At(column, row) >= 0)
        return captures;
    const std::size_t seats = playerCount > 0 ? static_cast<std::size_t>(playerCount) : 0;
    for (const rules::Direction d : rules::Directions) {
        std::vector<int32_t> counts(seats, 0);
        int c = column + d.dc;
        int r = row + d.dr;
        int n = 0;
        while (board->OnBoard(c, r)) {
            const int32_t v = board->At(c, r);
            if (v < 0 || v == player)
                break;
            if (static_cast<std::size_t>(v) < seats)
                ++counts[static_cast<std::size_t>(v)];
            c += d.dc;
            r += d.dr;
            ++n;
        }
        if (n == 0 || !board->OnBoard(c, r) || board->At(c, r) != player)
            continue;
        // From the cell next to the bracketing disc back towards the placed one.
        for (int k = n; k >= 1; --k)
            captures.push_back({column + k * d.dc, row + k * d.dr, counts});
    }
    return captures;
}

int CannibalTarget(const CellMatrix& board, const std::vector<bool>& isBot) {
    bool anyHuman = false;
    for (const bool bot : isBot)
        anyHuman = anyHuman || !bot;
    // Every seat's disc count in one pass over the board.
    std::vector<int> discs(isBot.size(), 0);
    for (const int32_t v : board.Cells())
        if (v >= 0 && static_cast<std::size_t>(v) < discs.size())
            ++discs[static_cast<std::size_t>(v)];
    int lowest = 100000;
    int target = 0;
    for (std::size_t seat = 0; seat < isBot.size(); ++seat) {
        if ((anyHuman && isBot[seat]) || discs[seat] == 0)
            continue;
        if (discs[seat] < lowest) {
            lowest = discs[seat];
            target = static_cast<int>(seat);
        }
    }
    return target;
}

int CannibalScanOrder(uint32_t draw) { return static_cast<int>((draw % 400) / 100); }

TPoint CannibalPick(const CellMatrix& board, int player, int playerCount, int target, int scanOrder) {
    if (!ValidSeat(player, playerCount))
        return NoMove;
    PaddedBoard pad;
    pad.Load(board, playerCount);
    const int8_t* b = pad.Cells();
    const Steps& steps = pad.Steps();
    const int width = board.Width();
    const int height = board.Height();
    // A target that is no seat of the game has no count in any line: every candidate scores 0.
    const int targetCode = target >= 0 && target < playerCount ? target : -2;
    const bool columnsDown = scanOrder == 1 || scanOrder == 3;
    const bool rowsDown = scanOrder == 2 || scanOrder == 3;

    // The scan takes every candidate whose score is at least the best so far, so it ends on the
    // highest score and, among equal ones, on the candidate it reaches last. The candidates are
    // found here in column-major order; `late` ranks them in the drawn scan order instead.
    int bestScore = -1;
    int bestLate = -1;
    TPoint pick = NoMove;
    for (int c = 0; c < width; ++c) {
        const int first = pad.Index(c, 0);
        for (int r = 0; r < height; ++r) {
            const int i = first + r;
            if (b[i] >= 0 || pad.Isolated(i))
                continue;
            bool legal = false;
            int score = 0;
            for (const int step : steps) {
                int j = i + step;
                int8_t v = b[j];
                if (v < 0 || v == player)
                    continue;
                int taken = 0;
                do {
                    taken += v == targetCode ? 1 : 0;
                    j += step;
                    v = b[j];
                } while (v >= 0 && v != player);
                if (v == player) {
                    legal = true;
                    score = std::max(score, taken);
                }
            }
            if (!legal)
                continue;
            const int late = (columnsDown ? width - 1 - c : c) * height + (rowsDown ? height - 1 - r : r);
            if (score > bestScore || (score == bestScore && late > bestLate)) {
                bestScore = score;
                bestLate = late;
                pick = {c, r};
            }
        }
    }
    return pick;
}

TPoint ChooseCannibalMove(const CellMatrix& board, int player, int playerCount, const std::vector<bool>& isBot,
                          const std::function<bool(int target)>& showTarget, const std::function<uint32_t()>& draw) {
    const int target = CannibalTarget(board, isBot);
    if (!showTarget(target))
        return NoMove;
    return CannibalPick(board, player, playerCount, target, CannibalScanOrder(draw()));
}

// The Devil's score of a candidate is a single-precision number built and divided in a fixed
// order; the answers must not depend on how fast the code is, so every addition and division
// below happens in exactly that order. Two facts keep the work small without changing a result:
// adding 0 or dividing by 1 leaves a float unchanged, so those steps are skipped; and a score
// only ever shrinks once the replies begin, so a candidate whose running score can no longer
// beat the best finished one is dropped at once.
TPoint ChooseDevilMove(const CellMatrix& board, CellMatrix& scratch, int player, int playerCount,
                       const ContinueCheck& letMessagesRun) {
    if (!ValidSeat(player, playerCount))
        return NoMove;
    const int width = board.Width();
    const int height = board.Height();
    if (scratch.Width() != width || scratch.Height() != height)
        scratch = CellMatrix(width, height);

    PaddedBoard pad;
    pad.Load(board, playerCount);
    const int8_t* b0 = pad.Cells();
    const Steps& steps = pad.Steps();

    struct Candidate {
        int Index;
        TPoint Cell;
        float Score; // start value and own-capture term
    };
    std::vector<Candidate> candidates;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) {
            if (!letMessagesRun())
                return NoMove;
            const int i = pad.Index(c, r);
            if (b0[i] < 0 && !pad.Isolated(i) && Legal(b0, steps, i, player))
                candidates.push_back({i, {c, r}, 0.0f});
        }

    const int seatCells = width * height * playerCount;
    LineCounter counts;
    for (Candidate& cand : candidates) {
        float score = IsCorner(board, cand.Cell.X, cand.Cell.Y) ? 100.0f : 0.0f;
        // Per captured cell, per seat in number order: that seat's count in the cell's line.
        for (const int step : steps) {
            const int length = WalkCounting(b0, cand.Index, step, player, counts);
            for (int k = 0; k < length; ++k)
                for (int m = 0; m < playerCount; ++m)
                    if (counts.Count[m] != 0)
                        score += static_cast<float>(counts.Count[m] * seatCells);
        }
        cand.Score = score;
    }

    std::vector<int8_t> sim(pad.Size());
    std::vector<uint64_t> simOccupied(pad.Occupied().size());
    const auto place = [&](int i, int seat) {
        Place(sim.data(), steps, i, seat);
        if (pad.HasMasks())
            simOccupied[static_cast<std::size_t>(pad.Column(i) + 1)] |= uint64_t{1} << pad.Row(i);
    };
    // The moves played out for the last candidate, which leave their position in scratch.
    std::vector<std::pair<int, TPoint>> lastPlayed;
    float best = -static_cast<float>(seatCells * static_cast<int>(candidates.size()));
    TPoint pick = NoMove;
    // From the last candidate to the first: a later one keeps the pick on equal scores.
    for (std::size_t n = candidates.size(); n-- > 0;) {
        const Candidate& cand = candidates[n];
        const bool first = n + 1 == candidates.size();
        std::memcpy(sim.data(), b0, sim.size());
        simOccupied = pad.Occupied();
        place(cand.Index, player);
        if (first)
            lastPlayed.push_back({player, cand.Cell});
        if (!letMessagesRun())
            return NoMove;
        float score = cand.Score;
        // The first candidate evaluated always becomes the pick (every score is above the
        // starting best), and its replies fill scratch: it runs to the end.
        const auto hopeless = [&] { return !first && !(score > best); };
        bool dropped = hopeless();
        for (int k = 1; k < playerCount && !dropped; ++k) {
            const int seat = (player + k) % playerCount;
            int bestReply = -1;
            int replyAt = -1;
            // Only empty cells next to a disc can be legal; they come in column-major order.
            pad.ForEachFrontierCell(sim.data(), simOccupied.data(), [&](int i, int, int) {
                bool divided = false;
                for (const int step : steps) {
                    const int length = WalkCounting(sim.data(), i, step, seat, counts);
                    if (length == 0)
                        continue;
                    const int mine = counts.Count[player];
                    if (mine != 0) {
                        const float divisor = static_cast<float>(mine + 1);
                        for (int e = 0; e < length; ++e)
                            score /= divisor;
                        divided = true;
                    }
                    const int most = counts.Max(playerCount);
                    if (most > bestReply) {
                        bestReply = most;
                        replyAt = i;
                    }
                }
                dropped = divided && hopeless();
                return !dropped;
            });
            if (!dropped && replyAt >= 0) {
                place(replyAt, seat);
                if (first)
                    lastPlayed.push_back({seat, {pad.Column(replyAt), pad.Row(replyAt)}});
            }
        }
        if (dropped)
            continue;
        if (score > best) {
            best = score;
            pick = cand.Cell;
        }
    }

    // Leave in scratch what the plain evaluation leaves there: the last candidate's position.
    if (!lastPlayed.empty()) {
        scratch.CopyFrom(board);
        for (const auto& [seat, cell] : lastPlayed)
            rules::PlaceDisc(&scratch, seat, cell.X, cell.Y);
    }
    return pick;
}

} // namespace bots
