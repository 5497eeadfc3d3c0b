#pragma once
// A plain, unhurried implementation of the move rules and the two bot policies on a board held
// as a vector of columns, written step by step from the rules as the game defines them. It is
// the yardstick for the fast code in game/ and bots/: the benchmark times both and the tests
// check that both give the same answers.

#include "game/CellMatrix.h"
#include "game/MoveRules.h"

#include <cstdint>
#include <vector>

namespace ref {

// Board[column][row]; -1 (any negative value) is empty, else a seat number.
using Board = std::vector<std::vector<int32_t>>;

Board FromCells(const CellMatrix& cells);
CellMatrix ToCells(const Board& board);
int Width(const Board& board);
int Height(const Board& board);

std::vector<TPoint> CollectCaptures(const Board* board, int player, int column, int row);
bool IsLegalMove(const Board* board, int player, int column, int row);
bool ApplyMove(Board* board, int player, int column, int row);
int CountDiscs(const Board* board, int value);
int CountLegalMoves(const Board* board, int player, int playerCount);
// The hint candidates: every empty cell, columns outer and rows inner, whose capture list for
// `player` is not empty, with the list's length.
std::vector<rules::TPossible> CollectHintCandidates(const Board* board, int player);

struct Move {
    int32_t Column = 0;
    int32_t Row = 0;
    std::vector<int32_t> LineCounts;
};
// Discs of a number outside 0..playerCount-1 are captured but counted nowhere.
std::vector<Move> CollectCountedCaptures(const Board* board, int playerCount, int player, int column, int row);

int CannibalTarget(const Board& board, const std::vector<bool>& isBot);
// r: the random draw; r mod 400 picks the scan order.
TPoint CannibalPick(const Board& board, int player, int playerCount, int target, uint32_t r);

// scratch must have the board's shape; it holds the last simulated position afterwards.
TPoint ChooseDevilMove(const Board& board, Board& scratch, int player, int playerCount);

} // namespace ref
