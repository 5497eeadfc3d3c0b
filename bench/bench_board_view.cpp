// The hints as the board view shows them on every mouse movement, on a 50 x 50 board with eight
// seats in the middle of a game: with the hints already on the grid (a movement that changes
// nothing) and drawn anew on freshly rendered cells (after a move).

#include "../tests/GameFixture.h"
#include "Positions.h"
#include "app/MainForm.h"
#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
DorvexInstance* Instance = nullptr;

TMainForm& GameInTheMiddle() {
    TMainForm& form = *Instance->MainForm;
    if (form.Board)
        return form;
    form.resize(900, 760);
    form.DrawGrid1->resize(640, 640);
    QList<SeatSpec> seats;
    for (int i = 0; i < 8; ++i)
        seats.append({QStringLiteral("seat%1").arg(i)});
    SetUpGame(form, 50, 50, seats);
    const GamePosition position = PlayRandomGame(50, 50, 8, 20240611u, 0.5);
    form.Board->CopyFrom(position.Board);
    form.CurrentPlayer = position.ToMove;
    form.LocalPlayer = position.ToMove;
    form.FormResize();
    return form;
}

void ShowHintsOnMouseMovement(benchmark::State& state) {
    TMainForm& form = GameInTheMiddle();
    form.DrawGrid1->Repaint();
    form.ShowHints();
    for (auto _ : state)
        form.DrawGrid1MouseMove(100, 100);
    state.counters["hints"] = static_cast<double>(rules::CollectHintCandidates(form.Board.get(), form.CurrentPlayer).size());
}
BENCHMARK(ShowHintsOnMouseMovement)->Name("ShowHints/50x50x8/mouse movement")->Unit(benchmark::kMicrosecond);

void ShowHintsOnFreshCells(benchmark::State& state) {
    TMainForm& form = GameInTheMiddle();
    for (auto _ : state) {
        state.PauseTiming();
        form.DrawGrid1->Repaint(); // a move renders the cells anew and removes the hints
        state.ResumeTiming();
        form.ShowHints();
    }
}
BENCHMARK(ShowHintsOnFreshCells)->Name("ShowHints/50x50x8/after a move")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetMessageBoxHook([](MsgIcon, const QString&, const QString&) {});
    DorvexInstance instance;
    Instance = &instance;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Instance = nullptr;
    return 0;
}
