// Times the move rules and the bot policies against the plain reference implementation, on
// seeded mid-game positions, after checking that both give the same answers there. Ends with a
// table of the reference-to-fast time ratios of this run.

#include "bench/Positions.h"
#include "bench/Reference.h"
#include "bots/Policies.h"
#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// One position held twice: as the fast code's CellMatrix and as the reference board, so each side
// is timed on its own representation.
struct BenchPosition {
    std::string Name;
    GamePosition Game;
    ref::Board Reference;
    std::vector<bool> IsBot; // seat 0 human, the others bots
};

// Fixed seeds make every run check and time the same two boards.
std::vector<BenchPosition> MakePositions() {
    std::vector<BenchPosition> positions;
    const auto add = [&](const char* name, GamePosition game) {
        BenchPosition p;
        p.Name = name;
        // The reference copy must be taken from game.Board before game is moved into p.Game below.
        p.Reference = ref::FromCells(game.Board);
        p.IsBot.assign(static_cast<std::size_t>(game.PlayerCount), true);
        p.IsBot[0] = false;
        p.Game = std::move(game);
        positions.push_back(std::move(p));
    };
    add("50x50x8", PlayRandomGame(50, 50, 8, 20240611u, 0.5));
    add("8x8x2", PlayRandomGame(8, 8, 2, 77u, 0.5));
    return positions;
}

// Always true, so the fast Devil never abandons its search and its answer can be compared with the
// reference's.
const bots::ContinueCheck KeepGoing = [] { return true; };

// Returns false so that each check can end SameAnswers with return Fail(...).
bool Fail(const std::string& what, const std::string& position) {
    std::fprintf(stderr, "dorvex_bench: fast code and reference disagree on %s, position %s\n", what.c_str(),
                 position.c_str());
    return false;
}

// The fast code must answer exactly what the reference answers before its time means anything.
bool SameAnswers(const BenchPosition& p) {
    const CellMatrix& board = p.Game.Board;
    const int n = p.Game.PlayerCount;
    const int seat = p.Game.ToMove;
    // player -1 checks the all-seat total, then each seat on its own.
    for (int player = -1; player < n; ++player)
        if (rules::CountLegalMoves(&board, player, n) != ref::CountLegalMoves(&p.Reference, player, n))
            return Fail("CountLegalMoves(" + std::to_string(player) + ")", p.Name);
    if (rules::CollectHintCandidates(&board, seat) != ref::CollectHintCandidates(&p.Reference, seat))
        return Fail("hint candidates", p.Name);

    // Both scratch boards start with the board's shape, which the reference requires. Comparing
    // them afterwards checks that the fast Devil leaves the same last simulated position.
    CellMatrix scratch(board.Width(), board.Height());
    ref::Board refScratch = p.Reference;
    const TPoint devil = bots::ChooseDevilMove(board, scratch, seat, n, KeepGoing);
    const TPoint refDevil = ref::ChooseDevilMove(p.Reference, refScratch, seat, n);
    if (!(devil == refDevil))
        return Fail("the Devil's cell", p.Name);
    if (scratch.Cells() != ref::ToCells(refScratch).Cells())
        return Fail("the Devil's last simulated position", p.Name);

    const int target = bots::CannibalTarget(board, p.IsBot);
    if (target != ref::CannibalTarget(p.Reference, p.IsBot))
        return Fail("the Cannibal's target", p.Name);
    // Draws 0, 100, 200 and 300 cover the four scan orders; the fast pick takes the order index
    // from CannibalScanOrder, the reference takes the raw draw.
    for (uint32_t r = 0; r < 400; r += 100)
        if (!(bots::CannibalPick(board, seat, n, target, bots::CannibalScanOrder(r)) ==
              ref::CannibalPick(p.Reference, seat, n, target, r)))
            return Fail("the Cannibal's cell, draw " + std::to_string(r), p.Name);
    return true;
}

// Registers a fast and a reference benchmark for each operation on one position. The lambdas keep
// a pointer into the positions vector, which main keeps alive until the benchmarks have run.
void RegisterFor(const BenchPosition& p) {
    const BenchPosition* q = &p;
    const std::string at = "/" + p.Name;
    benchmark::RegisterBenchmark(("CountLegalMoves(-1)" + at + "/fast").c_str(), [q](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(rules::CountLegalMoves(&q->Game.Board, -1, q->Game.PlayerCount));
    });
    benchmark::RegisterBenchmark(("CountLegalMoves(-1)" + at + "/reference").c_str(), [q](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ref::CountLegalMoves(&q->Reference, -1, q->Game.PlayerCount));
    });
    benchmark::RegisterBenchmark(("HintCandidates" + at + "/fast").c_str(), [q](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(rules::CollectHintCandidates(&q->Game.Board, q->Game.ToMove));
    });
    benchmark::RegisterBenchmark(("HintCandidates" + at + "/reference").c_str(), [q](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ref::CollectHintCandidates(&q->Reference, q->Game.ToMove));
    });
    benchmark::RegisterBenchmark(("Devil" + at + "/fast").c_str(), [q](benchmark::State& state) {
        // Made once outside the timed loop and reused, so its allocation is not timed; its shape
        // already matches, so the fast Devil never rebuilds it.
        CellMatrix scratch(q->Game.Board.Width(), q->Game.Board.Height());
        for (auto _ : state)
            benchmark::DoNotOptimize(
                bots::ChooseDevilMove(q->Game.Board, scratch, q->Game.ToMove, q->Game.PlayerCount, KeepGoing));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Devil" + at + "/reference").c_str(), [q](benchmark::State& state) {
        // Copying the position gives scratch the board's shape.
        ref::Board scratch = q->Reference;
        for (auto _ : state)
            benchmark::DoNotOptimize(ref::ChooseDevilMove(q->Reference, scratch, q->Game.ToMove, q->Game.PlayerCount));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Cannibal" + at + "/fast").c_str(), [q](benchmark::State& state) {
        // Each iteration draws r += 100, cycling through scan orders 1, 2, 3, 0. The reference
        // benchmark below draws the same sequence.
        uint32_t r = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(bots::ChooseCannibalMove(
                q->Game.Board, q->Game.ToMove, q->Game.PlayerCount, q->IsBot, [](int) { return true; },
                [&r] { return r += 100; }));
    });
    benchmark::RegisterBenchmark(("Cannibal" + at + "/reference").c_str(), [q](benchmark::State& state) {
        uint32_t r = 0;
        for (auto _ : state) {
            // The target is recomputed every iteration to match ChooseCannibalMove, which also
            // finds the target before picking.
            const int target = ref::CannibalTarget(q->Reference, q->IsBot);
            benchmark::DoNotOptimize(ref::CannibalPick(q->Reference, q->Game.ToMove, q->Game.PlayerCount, target, r += 100));
        }
    });
}

// A whole game of eight Devil bots on 50 x 30, the way the turn cycle drives it: the end check
// and the search for the next seat that can place after every placement.
void DevilGame(benchmark::State& state) {
    const int seats = 8;
    int placements = 0;
    for (auto _ : state) {
        CellMatrix board(50, 30);
        CellMatrix scratch(50, 30);
        LayOutStartingPosition(board, seats);
        // Starting at -1 makes seat 0 the first to move.
        int current = -1;
        placements = 0;
        for (;;) {
            // Stopping here when no seat can place ensures that the seat search below finds a seat
            // and terminates.
            if (rules::CountLegalMoves(&board, -1, seats) == 0)
                break;
            do
                current = (current + 1) % seats;
            while (rules::CountLegalMoves(&board, current, seats) == 0);
            const TPoint cell = bots::ChooseDevilMove(board, scratch, current, seats, KeepGoing);
            if (!rules::PlaceDisc(&board, current, cell.X, cell.Y))
                break;
            ++placements;
            // CountDiscs with -1 counts the empty cells, so 0 means the board is full.
            if (rules::CountDiscs(&board, -1) == 0 || rules::CountLegalMoves(&board, -1, seats) == 0)
                break;
        }
    }
    // Reports the placement count of the last iteration; registration fixes the iteration count at
    // one.
    state.counters["placements"] = placements;
}

// Prints the usual console output and keeps each benchmark's times per iteration for the table.
// The machines this runs on are shared, so the table gives the ratio of the CPU times beside that
// of the wall-clock times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    // Keeps per-iteration real and CPU times for plain iteration runs only, leaving out
    // aggregates; a later run with the same name overwrites an earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double n = static_cast<double>(run.iterations);
                // Accumulated times are in seconds; dividing by the iteration count gives seconds
                // per iteration, which PrintRatios scales to microseconds.
                times_[run.benchmark_name()] = {run.real_accumulated_time / n, run.cpu_accumulated_time / n};
            }
    }

    // Pairs each name ending in /fast with the same name ending in /reference and prints both
    // times with reference/fast ratios; a ratio above 1 means the fast code is quicker. Names
    // without a pair, such as DevilGame/50x30x8, are skipped. Rows follow the map's alphabetical
    // order.
    void PrintRatios() const {
        std::printf("\n%-28s %13s %13s %8s %13s %13s %8s\n", "reference / fast", "real ref", "real fast", "ratio",
                    "cpu ref", "cpu fast", "ratio");
        for (const auto& [name, fast] : times_) {
            const std::string suffix = "/fast";
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string subject = name.substr(0, name.size() - suffix.size());
            const auto found = times_.find(subject + "/reference");
            if (found == times_.end())
                continue;
            const Times& reference = found->second;
            std::printf("%-28s %10.1f us %10.1f us %7.1fx %10.1f us %10.1f us %7.1fx\n", subject.c_str(),
                        reference.Real * 1e6, fast.Real * 1e6, reference.Real / fast.Real, reference.Cpu * 1e6,
                        fast.Cpu * 1e6, reference.Cpu / fast.Cpu);
        }
    }

private:
    struct Times {
        double Real;
        double Cpu;
    };
    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<BenchPosition> positions = MakePositions();
    for (const BenchPosition& p : positions) {
        std::printf("position %s: %d placements played, seat %d to move, %d legal placements for all seats\n",
                    p.Name.c_str(), p.Game.Placements, p.Game.ToMove,
                    rules::CountLegalMoves(&p.Game.Board, -1, p.Game.PlayerCount));
        // Every position must agree before anything is registered, so a mismatch exits with
        // failure before any timing.
        if (!SameAnswers(p))
            return EXIT_FAILURE;
    }
    std::printf("fast code and reference agree on every position\n\n");

    for (const BenchPosition& p : positions)
        RegisterFor(p);
    benchmark::RegisterBenchmark("DevilGame/50x30x8", DevilGame)->Unit(benchmark::kMillisecond)->Iterations(1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    // Uses colour only when stdout is a terminal.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Runs after every benchmark has reported, so both times of each pair are in.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
