#include "game/MoveRules.h"

#include "game/PaddedBoard.h"

#include <bit>

namespace rules {

namespace {

// ---- single placements, read straight from the board ----

// Length of the bracketed line from (column, row) in one direction; 0 when nothing is bracketed.
int BracketedLength(const CellMatrix& board, int player, int column, int row, Direction d) {
    int c = column + d.dc;
    int r = row + d.dr;
    int n = 0;
    while (board.OnBoard(c, r)) {
        const int32_t v = board.At(c, r);
        if (v < 0 || v == player)
            break;
        c += d.dc;
        r += d.dr;
        ++n;
    }
    if (n == 0 || !board.OnBoard(c, r) || board.At(c, r) != player)
        return 0;
    return n;
}

bool IsEmptyCellOnBoard(const CellMatrix* board, int column, int row) {
    return board != nullptr && board->OnBoard(column, row) && board->At(column, row) < 0;
}

// ---- whole-board scans on a padded copy ----

// The whole-board scans work on a byte copy that can tell seats 0..7 apart; other numbers (never
// on a board of a real game) go the slow way so that the answers stay exact for any content.
bool FitsPadded(int seat) { return seat >= 0 && seat < PaddedBoard::Foreign; }

PaddedBoard& Pad(const CellMatrix& board) {
    thread_local PaddedBoard pad;
    pad.Load(board, PaddedBoard::Foreign);
    return pad;
}

// Number of discs the placement of `player` on the empty cell i would turn over.
int PaddedCaptures(const PaddedBoard& pad, int i, int player) {
    const int8_t* b = pad.Cells();
    int total = 0;
    for (const int step : pad.Steps())
        total += BracketedRun(b, i, step, player);
    return total;
}

// Calls visit(column, row, captures) for every empty cell with a disc next to it, columns outer
// and rows inner, with the number of discs a placement of `player` there would turn over
// (possibly 0). Boards of up to MaskRows rows: the walks start only where the first neighbour
// holds another seat's disc, read from the column masks, and the two vertical directions are
// measured on the masks alone.
template <typename Visit>
void ForEachCaptureCount(const PaddedBoard& pad, int player, Visit&& visit) {
    thread_local std::vector<uint64_t> ownMasks;
    pad.SeatMasks(pad.Cells(), player, ownMasks);
    const uint64_t* own = ownMasks.data();
    const uint64_t* occupied = pad.Occupied().data();
    const int8_t* b = pad.Cells();
    const uint64_t rows = (uint64_t{1} << pad.Height()) - 1;
    int counts[64] = {};
    for (int c = 0; c < pad.Width(); ++c) {
        const uint64_t left = occupied[c];
        const uint64_t mid = occupied[c + 1];
        const uint64_t right = occupied[c + 2];
        const uint64_t side = left | mid | right;
        const uint64_t frontier = (left | right | (side << 1) | (side >> 1)) & ~mid & rows;
        if (frontier == 0)
            continue;
        const uint64_t others[3] = {left & ~own[c], mid & ~own[c + 1], right & ~own[c + 2]};
        const uint64_t mine = own[c + 1];
        const int first = pad.Index(c, 0);
        for (std::size_t d = 0; d < Directions.size(); ++d) {
            const Direction dir = Directions[d];
            // Rows whose neighbour in this direction holds another seat's disc.
            const uint64_t next = others[1 + dir.dc];
            uint64_t open = frontier & (dir.dr > 0 ? next >> 1 : dir.dr < 0 ? next << 1 : next);
            if (dir.dc == 0 && dir.dr > 0) {
                for (; open != 0; open &= open - 1) {
                    const int r = std::countr_zero(open);
                    const int n = std::countr_one(others[1] >> (r + 1));
                    counts[r] += ((mine >> (r + 1 + n)) & 1) != 0 ? n : 0;
                }
            } else if (dir.dc == 0) {
                for (; open != 0; open &= open - 1) {
                    const int r = std::countr_zero(open); // at least 1: row 0 has no neighbour above
                    const int n = std::countl_one(others[1] << (64 - r));
                    const int end = r - 1 - n;
                    counts[r] += end >= 0 && ((mine >> end) & 1) != 0 ? n : 0;
                }
            } else {
                const int step = pad.Steps()[d];
                for (; open != 0; open &= open - 1) {
                    const int r = std::countr_zero(open);
                    counts[r] += RunFromOpen(b, first + r, step, player);
                }
            }
        }
        for (uint64_t f = frontier; f != 0; f &= f - 1) {
            const int r = std::countr_zero(f);
            visit(c, r, counts[r]);
            counts[r] = 0;
        }
    }
}

// Seats (bits of `seats`) that can place on the empty cell i. In one direction a seat brackets a
// line exactly when the first disc there is not its own and one of its discs comes later in the
// unbroken run of discs; so one walk per direction serves every seat.
unsigned PaddedLegalSeats(const PaddedBoard& pad, int i, unsigned seats) {
    const int8_t* b = pad.Cells();
    unsigned legal = 0;
    for (unsigned open = pad.OpenDirections(b, i, -1); open != 0; open &= open - 1) {
        const int step = pad.Steps()[static_cast<std::size_t>(std::countr_zero(open))];
        int j = i + step;
        const unsigned firstBit = 1u << b[j];
        unsigned seen = 0;
        for (j += step; b[j] >= 0; j += step) {
            seen |= 1u << b[j];
            if (((seen | firstBit) & seats) == seats)
                break;
        }
        legal |= seen & ~firstBit;
        if ((legal & seats) == seats)
            break;
    }
    return legal & seats;
}

template <typename Visit>
void ForEachFrontierCell(const PaddedBoard& pad, Visit&& visit) {
    pad.ForEachFrontierCell(visit);
}

} // namespace

std::vector<TPoint> CollectCaptures(const CellMatrix* board, int player, int column, int row) {
    std::vector<TPoint> captures;
    if (!IsEmptyCellOnBoard(board, column, row))
        return captures;
    for (const Direction d : Directions) {
        const int n = BracketedLength(*board, player, column, row, d);
        // From the cell next to the bracketing disc back towards the placed one.
        for (int k = n; k >= 1; --k)
            captures.push_back({column + k * d.dc, row + k * d.dr});
    }
    return captures;
}

int CountCaptures(const CellMatrix* board, int player, int column, int row) {
    if (!IsEmptyCellOnBoard(board, column, row))
        return 0;
    int total = 0;
    for (const Direction d : Directions)
        total += BracketedLength(*board, player, column, row, d);
    return total;
}

bool IsLegalMove(const CellMatrix* board, int player, int column, int row) {
    if (!IsEmptyCellOnBoard(board, column, row))
        return false;
    for (const Direction d : Directions)
        if (BracketedLength(*board, player, column, row, d) > 0)
            return true;
    return false;
}

bool PlaceDisc(CellMatrix* board, int player, int column, int row) {
    if (!IsEmptyCellOnBoard(board, column, row))
        return false;
    // Lines of different directions share no cell, so each can be turned over as found; but
    // nothing changes unless at least one line is bracketed.
    std::array<int, 8> lengths{};
    bool any = false;
    for (std::size_t d = 0; d < Directions.size(); ++d) {
        lengths[d] = BracketedLength(*board, player, column, row, Directions[d]);
        any = any || lengths[d] > 0;
    }
    if (!any)
        return false;
    board->At(column, row) = player;
    for (std::size_t d = 0; d < Directions.size(); ++d)
        for (int k = 1; k <= lengths[d]; ++k)
            board->At(column + k * Directions[d].dc, row + k * Directions[d].dr) = player;
    return true;
}

int CountDiscs(const CellMatrix* board, int value) {
    if (board == nullptr)
        return 0;
    int count = 0;
    for (const int32_t v : board->Cells())
        count += (v == value) ? 1 : 0;
    return count;
}

int CountLegalMoves(const CellMatrix* board, int player, int playerCount) {
    if (board == nullptr)
        return 0;
    if (player >= 0 ? !FitsPadded(player) : playerCount > PaddedBoard::Foreign) {
        int count = 0;
        for (int c = 0; c < board->Width(); ++c)
            for (int r = 0; r < board->Height(); ++r) {
                if (player >= 0) {
                    count += IsLegalMove(board, player, c, r) ? 1 : 0;
                    continue;
                }
                for (int seat = 0; seat < playerCount; ++seat)
                    count += IsLegalMove(board, seat, c, r) ? 1 : 0;
            }
        return count;
    }
    if (player < 0 && playerCount <= 0)
        return 0;
    const PaddedBoard& pad = Pad(*board);
    int count = 0;
    if (player >= 0 && pad.HasMasks()) {
        ForEachCaptureCount(pad, player, [&](int, int, int n) { count += n > 0 ? 1 : 0; });
    } else if (player >= 0) {
        ForEachFrontierCell(pad, [&](int i, int, int) {
            count += PaddedCaptures(pad, i, player) > 0 ? 1 : 0;
            return true;
        });
    } else {
        const unsigned seats = (1u << playerCount) - 1;
        ForEachFrontierCell(pad, [&](int i, int, int) {
            count += std::popcount(PaddedLegalSeats(pad, i, seats));
            return true;
        });
    }
    return count;
}

bool AnyLegalMove(const CellMatrix* board, int playerCount) {
    if (board == nullptr || playerCount <= 0)
        return false;
    if (playerCount > PaddedBoard::Foreign) {
        for (int c = 0; c < board->Width(); ++c)
            for (int r = 0; r < board->Height(); ++r)
                for (int seat = 0; seat < playerCount; ++seat)
                    if (IsLegalMove(board, seat, c, r))
                        return true;
        return false;
    }
    const PaddedBoard& pad = Pad(*board);
    const unsigned seats = (1u << playerCount) - 1;
    bool any = false;
    ForEachFrontierCell(pad, [&](int i, int, int) {
        any = PaddedLegalSeats(pad, i, seats) != 0;
        return !any;
    });
    return any;
}

std::vector<TPossible> CollectHintCandidates(const CellMatrix* board, int player) {
    std::vector<TPossible> candidates;
    if (board == nullptr)
        return candidates;
    if (!FitsPadded(player)) {
        for (int c = 0; c < board->Width(); ++c)
            for (int r = 0; r < board->Height(); ++r) {
                const int n = CountCaptures(board, player, c, r);
                if (n > 0)
                    candidates.push_back({c, r, n});
            }
        return candidates;
    }
    const PaddedBoard& pad = Pad(*board);
    if (pad.HasMasks()) {
        ForEachCaptureCount(pad, player, [&](int c, int r, int n) {
            if (n > 0)
                candidates.push_back({c, r, n});
        });
        return candidates;
    }
    ForEachFrontierCell(pad, [&](int i, int c, int r) {
        const int n = PaddedCaptures(pad, i, player);
        if (n > 0)
            candidates.push_back({c, r, n});
        return true;
    });
    return candidates;
}

} // namespace rules
