#pragma once

#include "game/CellMatrix.h"

// Lays out the starting block of `playerCount` seats in the middle of an empty board:
// an N x N block where every seat owns N cells. Fewer than two seats place nothing.
void LayOutStartingPosition(CellMatrix& board, int playerCount);
