#include "game/StartPosition.h"

namespace {
// A board too small for its seats (only possible with values from outside) keeps what fits.
void PutDisc(CellMatrix& board, int column, int row, int player) {
    if (board.OnBoard(column, row))
        board.At(column, row) = player;
}
} // namespace

void LayOutStartingPosition(CellMatrix& board, int playerCount) {
    const int cx = board.Width() / 2;
    const int cy = board.Height() / 2;
    if (playerCount == 2) {
        // Mirror image of the general rule: seat 1 holds the main diagonal.
        PutDisc(board, cx - 1, cy - 1, 1);
        PutDisc(board, cx, cy, 1);
        PutDisc(board, cx, cy - 1, 0);
        PutDisc(board, cx - 1, cy, 0);
        return;
    }
    if (playerCount < 2)
        return;
    const int n = playerCount;
    const int left = cx - n / 2;
    const int top = cy - n / 2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            PutDisc(board, left + i, top + j, ((i - j) % n + n) % n);
}
