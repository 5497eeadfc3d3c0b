#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <benchmark/benchmark.h>

static void BM_CountLegalMovesStart(benchmark::State& state) {
    CellMatrix board(50, 50);
    LayOutStartingPosition(board, 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::CountLegalMoves(&board, -1, 8));
}
BENCHMARK(BM_CountLegalMovesStart);

BENCHMARK_MAIN();
