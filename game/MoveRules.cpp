#include "game/MoveRules.h"

namespace rules {

namespace {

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
    if (!IsLegalMove(board, player, column, row))
        return false;
    const std::vector<TPoint> captures = CollectCaptures(board, player, column, row);
    board->At(column, row) = player;
    for (const TPoint p : captures)
        board->At(p.X, p.Y) = player;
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

bool AnyLegalMove(const CellMatrix* board, int playerCount) {
    if (board == nullptr)
        return false;
    for (int c = 0; c < board->Width(); ++c)
        for (int r = 0; r < board->Height(); ++r)
            for (int seat = 0; seat < playerCount; ++seat)
                if (IsLegalMove(board, seat, c, r))
                    return true;
    return false;
}

std::vector<TPossible> CollectHintCandidates(const CellMatrix* board, int player) {
    std::vector<TPossible> candidates;
    if (board == nullptr)
        return candidates;
    for (int c = 0; c < board->Width(); ++c)
        for (int r = 0; r < board->Height(); ++r) {
            const int n = CountCaptures(board, player, c, r);
            if (n > 0)
                candidates.push_back({c, r, n});
        }
    return candidates;
}

} // namespace rules
