#include "bots/Policies.h"

#include "game/MoveRules.h"

#include <algorithm>

namespace bots {

namespace {

bool IsCorner(const CellMatrix& board, int column, int row) {
    return (column == 0 || column == board.Width() - 1) && (row == 0 || row == board.Height() - 1);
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
    int lowest = 100000;
    int target = 0;
    for (std::size_t seat = 0; seat < isBot.size(); ++seat) {
        if (anyHuman && isBot[seat])
            continue;
        const int discs = rules::CountDiscs(&board, static_cast<int>(seat));
        if (discs == 0)
            continue;
        if (discs < lowest) {
            lowest = discs;
            target = static_cast<int>(seat);
        }
    }
    return target;
}

int CannibalScanOrder(uint32_t draw) { return static_cast<int>((draw % 400) / 100); }

TPoint CannibalPick(const CellMatrix& board, int player, int playerCount, int target, int scanOrder) {
    const int width = board.Width();
    const int height = board.Height();
    const bool columnsDown = scanOrder == 1 || scanOrder == 3;
    const bool rowsDown = scanOrder == 2 || scanOrder == 3;
    int best = 0;
    TPoint pick = NoMove;
    for (int i = 0; i < width; ++i) {
        const int column = columnsDown ? width - 1 - i : i;
        for (int j = 0; j < height; ++j) {
            const int row = rowsDown ? height - 1 - j : j;
            const std::vector<TMove> captures = CollectCountedCaptures(&board, playerCount, player, column, row);
            if (captures.empty())
                continue;
            int score = 0;
            for (const TMove& m : captures)
                if (target >= 0 && static_cast<std::size_t>(target) < m.LineCounts.size())
                    score = std::max(score, m.LineCounts[static_cast<std::size_t>(target)]);
            if (score >= best) {
                best = score;
                pick = {column, row};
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

TPoint ChooseDevilMove(const CellMatrix& board, CellMatrix& scratch, int player, int playerCount,
                       const ContinueCheck& letMessagesRun) {
    if (playerCount < 1 || playerCount > MaxPlayers || player < 0 || player >= playerCount)
        return NoMove;
    const int width = board.Width();
    const int height = board.Height();
    if (scratch.Width() != width || scratch.Height() != height)
        scratch = CellMatrix(width, height);

    std::vector<TPoint> candidates;
    for (int column = 0; column < width; ++column)
        for (int row = 0; row < height; ++row) {
            if (!letMessagesRun())
                return NoMove;
            if (rules::IsLegalMove(&board, player, column, row))
                candidates.push_back({column, row});
        }

    const int seatCells = width * height * playerCount;
    const std::size_t me = static_cast<std::size_t>(player);
    std::vector<float> scores;
    scores.reserve(candidates.size());
    for (const TPoint candidate : candidates) {
        float score = IsCorner(board, candidate.X, candidate.Y) ? 100.0f : 0.0f;
        for (const TMove& e : CollectCountedCaptures(&board, playerCount, player, candidate.X, candidate.Y))
            for (const int32_t count : e.LineCounts)
                score += static_cast<float>(count * seatCells);

        scratch.CopyFrom(board);
        rules::PlaceDisc(&scratch, player, candidate.X, candidate.Y);
        if (!letMessagesRun())
            return NoMove;

        for (int k = 1; k < playerCount; ++k) {
            const int seat = (player + k) % playerCount;
            int bestReply = -1;
            TPoint reply = NoMove;
            for (int column = 0; column < width; ++column)
                for (int row = 0; row < height; ++row) {
                    if (!rules::IsLegalMove(&scratch, seat, column, row))
                        continue;
                    for (const TMove& e : CollectCountedCaptures(&scratch, playerCount, seat, column, row)) {
                        score /= static_cast<float>(e.LineCounts[me] + 1);
                        for (const int32_t count : e.LineCounts)
                            if (count > bestReply) {
                                bestReply = count;
                                reply = {column, row};
                            }
                    }
                }
            if (reply.X >= 0)
                rules::PlaceDisc(&scratch, seat, reply.X, reply.Y);
        }
        scores.push_back(score);
    }

    float best = -static_cast<float>(seatCells * static_cast<int>(candidates.size()));
    TPoint pick = NoMove;
    for (std::size_t i = candidates.size(); i-- > 0;)
        if (scores[i] > best) {
            best = scores[i];
            pick = candidates[i];
        }
    return pick;
}

} // namespace bots
