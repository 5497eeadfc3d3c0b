#pragma once
// The rule book: which discs a placement captures, whether it is legal, applying it, and the
// counts the turn cycle rests on. A placement is legal on an empty cell from which, in at least
// one of the eight directions, an unbroken line of other seats' discs runs up to an own disc.

#include "game/CellMatrix.h"

#include <array>
#include <vector>

namespace rules {

struct Direction {
    int dc;
    int dr;
};

// The fixed order in which directions are examined; capture lists follow it.
inline constexpr std::array<Direction, 8> Directions{{
    {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1},
}};

// Cells a placement of `player` at (column, row) would turn over, line by line in direction
// order, each line from the cell next to the bracketing disc to the cell next to the placed one.
// Empty for an absent board, a cell off the board or an occupied cell.
std::vector<TPoint> CollectCaptures(const CellMatrix* board, int player, int column, int row);

// Number of discs the placement would turn over, without building the list.
int CountCaptures(const CellMatrix* board, int player, int column, int row);

bool IsLegalMove(const CellMatrix* board, int player, int column, int row);

// Places the disc and turns over its captures; false (and nothing changed) when illegal.
bool PlaceDisc(CellMatrix* board, int player, int column, int row);

// Cells holding `value`; -1 counts the empty cells. 0 for an absent board.
int CountDiscs(const CellMatrix* board, int value);

// Legal placements of `player`; for -1 the (cell, seat) pairs over seats 0..playerCount-1.
int CountLegalMoves(const CellMatrix* board, int player, int playerCount);

// True when at least one seat of 0..playerCount-1 has a legal placement.
bool AnyLegalMove(const CellMatrix* board, int playerCount);

// One hint: an empty cell where `player` can place and how many discs it would take.
struct TPossible {
    int32_t Column;
    int32_t Row;
    int32_t Captures;
    friend bool operator==(const TPossible&, const TPossible&) = default;
};

// Every legal cell of `player`, columns outer and rows inner.
std::vector<TPossible> CollectHintCandidates(const CellMatrix* board, int player);

} // namespace rules
