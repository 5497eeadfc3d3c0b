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

// A game of random legal placements, each seat choosing uniformly among its legal cells.
class RandomGame {
public:
    RandomGame(int width, int height, int playerCount, uint32_t seed) : random_(seed) {
        position_.Board = CellMatrix(width, height);
        position_.PlayerCount = playerCount;
        LayOutStartingPosition(position_.Board, playerCount);
        position_.ToMove = NextMover(position_.Board, playerCount, -1);
    }

    // Plays up to `placements` more placements (fewer if the game ends first).
    const GamePosition& Play(int placements) {
        for (int k = 0; k < placements && position_.ToMove >= 0; ++k) {
            const std::vector<rules::TPossible> cells = rules::CollectHintCandidates(&position_.Board, position_.ToMove);
            const rules::TPossible& c = cells[random_() % cells.size()];
            rules::PlaceDisc(&position_.Board, position_.ToMove, c.Column, c.Row);
            ++position_.Placements;
            position_.ToMove = NextMover(position_.Board, position_.PlayerCount, position_.ToMove);
        }
        return position_;
    }

    bool Over() const { return position_.ToMove < 0; }

private:
    GamePosition position_;
    std::mt19937 random_;
};

// The position after `placements` random placements from the start (fewer if the game ends).
inline GamePosition PlayRandomPlacements(int width, int height, int playerCount, uint32_t seed, int placements) {
    RandomGame game(width, height, playerCount, seed);
    return game.Play(placements);
}

// Random placements until about `fill` of the board is covered.
inline GamePosition PlayRandomGame(int width, int height, int playerCount, uint32_t seed, double fill) {
    const int covered = static_cast<int>(fill * width * height);
    return PlayRandomPlacements(width, height, playerCount, seed, covered - playerCount * playerCount);
}
