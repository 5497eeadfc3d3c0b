#pragma once
// Seeded game positions for the benchmark and the tests: random legal placements from the
// starting position, seats taking turns as in a game (a seat that cannot place is skipped).

#include "game/CellMatrix.h"
#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <cstdint>
#include <random>
#include <vector>

struct GamePosition {
    CellMatrix Board{1, 1};
    int PlayerCount = 0;
    int ToMove = -1; // the seat whose turn it is; -1 when nobody can place
    int Placements = 0;
};

// The seat after `current` in turn order that can place, or -1 when no seat can.
inline int NextMover(const CellMatrix& board, int playerCount, int current) {
    if (!rules::AnyLegalMove(&board, playerCount))
        return -1;
    do
        current = (current + 1) % playerCount;
    while (rules::CountLegalMoves(&board, current, playerCount) == 0);
    return current;
}

// Plays `placements` random legal placements (fewer if the game ends first), each seat choosing
// uniformly among its legal cells.
inline GamePosition PlayRandomPlacements(int width, int height, int playerCount, uint32_t seed, int placements) {
    GamePosition p;
    p.Board = CellMatrix(width, height);
    p.PlayerCount = playerCount;
    LayOutStartingPosition(p.Board, playerCount);
    std::mt19937 random(seed);
    p.ToMove = NextMover(p.Board, playerCount, -1);
    while (p.ToMove >= 0 && p.Placements < placements) {
        const std::vector<rules::TPossible> cells = rules::CollectHintCandidates(&p.Board, p.ToMove);
        const rules::TPossible& c = cells[random() % cells.size()];
        rules::PlaceDisc(&p.Board, p.ToMove, c.Column, c.Row);
        ++p.Placements;
        p.ToMove = NextMover(p.Board, playerCount, p.ToMove);
    }
    return p;
}

// Random placements until about `fill` of the board is covered.
inline GamePosition PlayRandomGame(int width, int height, int playerCount, uint32_t seed, double fill) {
    const int covered = static_cast<int>(fill * width * height);
    return PlayRandomPlacements(width, height, playerCount, seed, covered - playerCount * playerCount);
}
