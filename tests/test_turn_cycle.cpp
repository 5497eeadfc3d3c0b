// A game started by code: the turn cycle, the end check, stopping, mouse input and what the
// board grid shows.

#include "BoardText.h"
#include "GameFixture.h"
#include "graph/GraphForm.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QListWidget>
#include <QMenu>
#include <QtTest>

namespace {
// Writes a position onto the running game's board.
void SetPosition(TMainForm& form, const QStringList& rows) {
    // Rows are parsed into cells and their size is compared with the running game first; then the
    // whole board is overwritten, empty cells included.
    const CellMatrix board = BoardFromRows(rows);
    QCOMPARE(board.Width(), form.BoardWidth);
    QCOMPARE(board.Height(), form.BoardHeight);
    form.Board->CopyFrom(board);
}

// Pixels of exactly `color` inside a cell of the rendered grid.
int PixelsOfColour(TMainForm& form, int column, int row, QRgb color) {
    // Counts exact matches over the cell rectangle from Left to Right-1 and from Top to Bottom-1
    // of the grid's canvas. The cases only check for a count of zero or above zero.
    const QImage& canvas = form.DrawGrid1->Canvas();
    const TRect r = form.DrawGrid1->CellRect(column, row);
    int n = 0;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            n += canvas.pixel(x, y) == color ? 1 : 0;
    return n;
}

// The colours the cases look for: purple crosses mark legal cells, yellow and aqua fill larger and
// smaller captures, white fills the corner, and black is the last-move dot.
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Aqua = qRgb(0, 255, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Purple = qRgb(128, 0, 128);
const QRgb Black = qRgb(0, 0, 0);
} // namespace

// init builds a new instance for each case. There is no cleanup slot, so the previous instance is
// destroyed when init replaces it.
class TestTurnCycle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void newGameSetsBoardGaugesAndGraph();
    void firstMover_data();
    void firstMover();
    void seatsWithoutPlacementAreSkipped();
    void pressAndReleaseMustHitTheSameCell();
    void refusedReleasesChangeNothing_data();
    void refusedReleasesChangeNothing();
    void aMoveUpdatesListAndPassesTheTurn();
    void gameEndsWhenTheBoardIsFull();
    void gameEndsWhenNobodyCanPlace();
    void botSeatsMoveAtOnceUntilAHumanSeat();
    void allBotGameRunsToItsEnd();
    void hintColours();
    void equalCapturesAreAllYellow();
    void smallCellsShowOnlyCrosses();
    void mouseMovementsDrawHintsWithoutRepainting();
    void lastMoveDotFollowsTheDisc();
    void rightClickWithoutPlacementStopsTheGame();
    void otherSeatsTurnNamesTheMover();
    void inputIgnoredWhileNetworkSideIsNotPlaying();
    void stopWithoutAGameOnlyResetsActions();

private:
    std::unique_ptr<DorvexInstance> instance_;
    TMainForm* form_ = nullptr;
};

void TestTurnCycle::init() {
    // The hook does nothing, so a box raised at a game's end or on an error is dropped instead of
    // waiting for input.
    SetMessageBoxHook([](MsgIcon, const QString&, const QString&) {});
    instance_ = std::make_unique<DorvexInstance>();
    form_ = instance_->MainForm;
    // Fixed sizes make the cell sizes predictable for the pixel and mouse checks.
    form_->resize(700, 560);
    form_->DrawGrid1->resize(420, 420);
}

void TestTurnCycle::newGameSetsBoardGaugesAndGraph() {
    SetUpGame(*form_, 10, 10, {{"a"}, {"b"}, {"c"}});
    // Row 4 holds the three seats' starting discs in columns 4 to 6. The gauge maximum is the
    // cells minus the 9 starting discs.
    QCOMPARE(RowsOfBoard(*form_->Board)[4], QStringLiteral("....012..."));
    QCOMPARE(form_->ScratchBoard->Width(), 10);
    QCOMPARE(form_->CGauge1->MaxValue(), 100 - 9);
    QCOMPARE(form_->CGauge1->Progress(), 0);
    QCOMPARE(form_->GraphForm->CGauge1->MaxValue(), 100 - 9);
    QCOMPARE(form_->DrawGrid1->ColCount(), 10);
    // Cells fitted by the grid size: (420 - 10 - 5) / 10.
    QCOMPARE(form_->DrawGrid1->DefaultColWidth(), 40);
}

// The status reads "Your move" for the local seat 0 and "Current move name(colour)" for any other
// seat; the seats' colours are red, yellow, lime and blue in order.
void TestTurnCycle::firstMover_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("status");
    QTest::newRow("seat 0 starts from -1") << 0 << 0 << "Your move";
    QTest::newRow("seat 2") << 2 << 2 << "Current move c(lime)";
    QTest::newRow("seat 3 of four") << 3 << 3 << "Current move d(blue)";
}

void TestTurnCycle::firstMover() {
    QFETCH(int, selected);
    QFETCH(int, expected);
    QFETCH(QString, status);
    SetUpGame(*form_, 12, 12, {{"a"}, {"b"}, {"c"}, {"d"}});
    StartTurns(*form_, selected);
    QCOMPARE(form_->CurrentPlayer, expected);
    QCOMPARE(form_->StatusText(), status);
}

void TestTurnCycle::seatsWithoutPlacementAreSkipped() {
    SetUpGame(*form_, 6, 6, {{"a"}, {"b"}, {"c"}});
    // Seat 0 (local) and seat 1 cannot bracket anything; seat 2 can at (2,0) and (2,2).
    SetPosition(*form_, {"20....", "......", "21....", "......", "......", "......"});
    // NextTurn moves on from seat 1 to the next seat that can place, which is seat 2.
    form_->CurrentPlayer = 1;
    form_->NextTurn();
    QCOMPARE(form_->CurrentPlayer, 2);
    QCOMPARE(form_->StatusText(), QStringLiteral("Current move c(lime)"));
    // From seat 2 the turn passes 0 and 1 and comes back to 2; "Your move" never shows.
    form_->SetStatus(QString());
    form_->NextTurn();
    QCOMPARE(form_->CurrentPlayer, 2);
    QVERIFY(!form_->StatusText().contains(QStringLiteral("Your move")));
}

void TestTurnCycle::pressAndReleaseMustHitTheSameCell() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    StartTurns(*form_, 0);
    // On the standard start, (2,3) is legal for seat 0. A press there with a release on (5,5)
    // places nothing and keeps the turn.
    const QPoint legal = CellCentre(*form_, 2, 3);
    const QPoint other = CellCentre(*form_, 5, 5);
    form_->DrawGrid1MouseDown(Qt::LeftButton, legal.x(), legal.y());
    form_->DrawGrid1MouseUp(Qt::LeftButton, other.x(), other.y());
    QCOMPARE(form_->Board->At(2, 3), EmptyCell);
    QCOMPARE(form_->CurrentPlayer, 0);
    // A later release on the pressed cell still places there.
    form_->DrawGrid1MouseUp(Qt::LeftButton, legal.x(), legal.y());
    QCOMPARE(form_->Board->At(2, 3), 0);
    QCOMPARE(form_->Board->At(3, 3), 0);
    // PickedColumn goes back to -1 once the placement is done.
    QCOMPARE(form_->PickedColumn, -1);
    QCOMPARE(form_->CurrentPlayer, 1);
}

void TestTurnCycle::refusedReleasesChangeNothing_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // With 40 px cells plus a 1 px line, cell c starts at c*41, so +20 hits its middle. 8*41+30 =
    // 358 lies past the eighth column but inside the 420 px grid.
    const auto centre = [](int c, int r) { return QPoint(c * 41 + 20, r * 41 + 20); }; // 40 px cells + line
    QTest::newRow("occupied") << centre(3, 3).x() << centre(3, 3).y();
    QTest::newRow("brackets nothing") << centre(0, 0).x() << centre(0, 0).y();
    QTest::newRow("right of the board") << 8 * 41 + 30 << centre(0, 3).y();
    QTest::newRow("left of the grid") << -30 << centre(0, 3).y();
}

void TestTurnCycle::refusedReleasesChangeNothing() {
    QFETCH(int, x);
    QFETCH(int, y);
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    // The widths are set before StartTurns so that the pixel positions computed in the data rows
    // hit the intended cells.
    form_->DrawGrid1->SetDefaultColWidth(40);
    form_->DrawGrid1->SetDefaultRowHeight(40);
    StartTurns(*form_, 0);
    const QStringList before = RowsOfBoard(*form_->Board);
    form_->DrawGrid1MouseDown(Qt::LeftButton, x, y);
    form_->DrawGrid1MouseUp(Qt::LeftButton, x, y);
    QCOMPARE(RowsOfBoard(*form_->Board), before);
    QCOMPARE(form_->CurrentPlayer, 0);
    QCOMPARE(form_->CGauge1->Progress(), 0);
}

void TestTurnCycle::aMoveUpdatesListAndPassesTheTurn() {
    SetUpGame(*form_, 8, 8, {{"Bob"}, {"Ann"}});
    StartTurns(*form_, 0);
    ClickCell(*form_, 2, 3);
    // Placing at (2,3) turns one disc, so Bob has his 2 starting discs + 1 placed + 1 turned = 4,
    // and Ann has 1 left. Progress counts placements: 1.
    QCOMPARE(form_->ListBox1->item(0)->text(), QStringLiteral("Bob(red) 4"));
    QCOMPARE(form_->ListBox1->item(1)->text(), QStringLiteral("Ann(yellow) 1"));
    QCOMPARE(form_->CurrentPlayer, 1);
    QCOMPARE(form_->StatusText(), QStringLiteral("Current move Ann(yellow)"));
    QCOMPARE(form_->CGauge1->Progress(), 1);
}

void TestTurnCycle::gameEndsWhenTheBoardIsFull() {
    SetUpGame(*form_, 6, 6, {{"a"}, {"b"}});
    // Seat 0 owns only (0,0). Placing at (5,5) brackets the diagonal (4,4) to (1,1) against it:
    // seat 0 ends with 1+1+4 = 6 discs and seat 1 with 34-4 = 30.
    SetPosition(*form_, {"011111", "111111", "111111", "111111", "111111", "11111."});
    form_->CurrentPlayer = -1;
    form_->NextTurn();
    QCOMPARE(form_->CurrentPlayer, 0);
    // GameStop is enabled by hand so that its being disabled at the game's end can be observed.
    form_->GameStop->setEnabled(true);
    ClickCell(*form_, 5, 5);
    QVERIFY(!form_->Board); // stopped
    QVERIFY(form_->GraphForm->isVisible());
    QVERIFY(!form_->GameStop->isEnabled());
    QVERIFY(form_->GameStartServer->isEnabled());
    // The player list keeps the final counts and the grid shows no disc any more.
    QCOMPARE(form_->ListBox1->item(0)->text(), QStringLiteral("a(red) 6"));
    QCOMPARE(form_->ListBox1->item(1)->text(), QStringLiteral("b(yellow) 30"));
    QCOMPARE(PixelsOfColour(*form_, 0, 0, qRgb(0, 128, 0)) > 0, true);
    QCOMPARE(PixelsOfColour(*form_, 1, 0, qRgb(255, 255, 8)), 0);
}

void TestTurnCycle::gameEndsWhenNobodyCanPlace() {
    SetUpGame(*form_, 6, 6, {{"a"}, {"b"}});
    // Seat 1 cannot place and is skipped; after seat 0 takes (2,0) nobody can bracket
    // anything, with empty cells left.
    SetPosition(*form_, {"01....", "......", "......", "......", "......", "......"});
    // NextTurn from seat 0 skips seat 1 and comes back to seat 0. Taking (2,0) turns (1,0), which
    // gives 3 discs against 0.
    form_->CurrentPlayer = 0;
    form_->NextTurn();
    QCOMPARE(form_->CurrentPlayer, 0);
    ClickCell(*form_, 2, 0);
    QVERIFY(!form_->Board);
    QVERIFY(form_->GraphForm->isVisible());
    QCOMPARE(form_->ListBox1->item(0)->text(), QStringLiteral("a(red) 3"));
    QCOMPARE(form_->ListBox1->item(1)->text(), QStringLiteral("b(yellow) 0"));
}

void TestTurnCycle::botSeatsMoveAtOnceUntilAHumanSeat() {
    SetUpGame(*form_, 12, 12, {{"me"}, {"bot1", true}, {"bot2", true}});
    StartTurns(*form_, 0);
    // The first legal cell for seat 0. Both bots move inside the same click, so progress is 3, one
    // placement per seat. An At value of 0 or more is taken to mean the cell holds a disc.
    const std::vector<rules::TPossible> hints = rules::CollectHintCandidates(form_->Board.get(), 0);
    QVERIFY(!hints.empty());
    ClickCell(*form_, hints.front().Column, hints.front().Row);
    // Both bots have moved before the turn came back to the local seat.
    QCOMPARE(form_->CurrentPlayer, 0);
    QCOMPARE(form_->CGauge1->Progress(), 3);
    QCOMPARE(form_->StatusText(), QStringLiteral("Your move"));
    QVERIFY(form_->LastMoves[1] != form_->LastMoves[2]);
    QCOMPARE(form_->Board->At(form_->LastMoves[1].X, form_->LastMoves[1].Y) >= 0, true);
}

void TestTurnCycle::allBotGameRunsToItsEnd() {
    SetUpGame(*form_, 12, 12, {{"b0", true}, {"b1", true}, {"b2", true}, {"b3", true}});
    // The maximum is read before the game runs, because the game ends inside StartTurns.
    const int maxProgress = form_->CGauge1->MaxValue();
    StartTurns(*form_, 0);
    QVERIFY(!form_->Board); // the game ran to its end inside the turn driver
    int discs = 0;
    for (int i = 0; i < 4; ++i)
        discs += form_->ListBox1->item(i)->text().section(QLatin1Char(' '), -1).toInt();
    // Progress is the discs on the board minus the 16 starting discs. The game may end with empty
    // cells left, and only 144 discs, 12 by 12, fill the gauge.
    QCOMPARE(form_->CGauge1->Progress(), discs - 16);
    // The gauges are full exactly when the board is.
    QCOMPARE(form_->CGauge1->Progress() == maxProgress, discs == 144);
}

void TestTurnCycle::hintColours() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    // Seat 0 brackets two discs at (0,0) and two at (3,3), and one at (2,5).
    SetPosition(*form_, {".110....", "........", "........", "011.....", "........", "01......", "........", "........"});
    form_->CurrentPlayer = 0;
    form_->DrawGrid1->Repaint();
    form_->ShowHints();
    // Colour fills appear only above 15 px; at 15 px only the crosses show, as
    // smallCellsShowOnlyCrosses checks.
    QVERIFY(form_->DrawGrid1->DefaultColWidth() > 15);
    // Crosses on the three legal cells only.
    QVERIFY(PixelsOfColour(*form_, 0, 0, Purple) > 0);
    QVERIFY(PixelsOfColour(*form_, 3, 3, Purple) > 0);
    QVERIFY(PixelsOfColour(*form_, 2, 5, Purple) > 0);
    QCOMPARE(PixelsOfColour(*form_, 4, 4, Purple), 0);
    // Corner white even though its count is the largest; largest yellow; smaller aqua.
    QVERIFY(PixelsOfColour(*form_, 0, 0, White) > 0);
    QCOMPARE(PixelsOfColour(*form_, 0, 0, Yellow), 0);
    QVERIFY(PixelsOfColour(*form_, 3, 3, Yellow) > 0);
    QCOMPARE(PixelsOfColour(*form_, 3, 3, Aqua), 0);
    QVERIFY(PixelsOfColour(*form_, 2, 5, Aqua) > 0);
    QCOMPARE(PixelsOfColour(*form_, 2, 5, Yellow), 0);
    // The next render of the cells removes the marks.
    form_->DrawGrid1->Repaint();
    QCOMPARE(PixelsOfColour(*form_, 3, 3, Purple), 0);
}

void TestTurnCycle::equalCapturesAreAllYellow() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    StartTurns(*form_, 0); // the standard start: four cells capturing one disc each
    form_->DrawGrid1->Repaint();
    form_->ShowHints();
    for (const rules::TPossible& h : rules::CollectHintCandidates(form_->Board.get(), 0)) {
        QVERIFY(PixelsOfColour(*form_, h.Column, h.Row, Yellow) > 0);
        QCOMPARE(PixelsOfColour(*form_, h.Column, h.Row, Aqua), 0);
    }
}

void TestTurnCycle::smallCellsShowOnlyCrosses() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    // The 15 px width alone suppresses the fills, even though the cells are 30 px tall.
    form_->DrawGrid1->SetDefaultColWidth(15);
    form_->DrawGrid1->SetDefaultRowHeight(30);
    StartTurns(*form_, 0);
    form_->DrawGrid1->Repaint();
    form_->ShowHints();
    QVERIFY(PixelsOfColour(*form_, 2, 3, Purple) > 0);
    QCOMPARE(PixelsOfColour(*form_, 2, 3, Yellow), 0);
}

void TestTurnCycle::mouseMovementsDrawHintsWithoutRepainting() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    StartTurns(*form_, 0);
    form_->DrawGrid1->Repaint();
    // The render count must stay the same across the twenty moves while crosses still appear, so
    // hints are drawn onto the canvas without a full render.
    const int renders = form_->DrawGrid1->RenderCount();
    for (int i = 0; i < 20; ++i)
        form_->DrawGrid1MouseMove(i * 7, i * 5);
    QCOMPARE(form_->DrawGrid1->RenderCount(), renders);
    QVERIFY(PixelsOfColour(*form_, 2, 3, Purple) > 0);
}

void TestTurnCycle::lastMoveDotFollowsTheDisc() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    SetPosition(*form_, {"........", "........", "........", "1.10....", "........", "........", "...01...", "........"});
    form_->CurrentPlayer = -1;
    form_->NextTurn();
    // (1,3) brackets (2,3) against seat 0's disc at (3,3).
    ClickCell(*form_, 1, 3); // seat 0 places at (1,3), turning (2,3)
    const QPoint seat0Dot = CellCentre(*form_, 1, 3);
    QCOMPARE(form_->DrawGrid1->Canvas().pixel(seat0Dot), Black);
    QVERIFY(form_->DrawGrid1->Canvas().pixel(CellCentre(*form_, 2, 3)) != Black);
    // Seat 1 places at (4,3) and takes the whole row back, seat 0's last disc included:
    // that dot goes with the disc and seat 1's dot marks its new disc.
    QCOMPARE(form_->CurrentPlayer, 1);
    // Making seat 1 the local seat lets the click count as its own move. Seat 1 at (4,3) then
    // brackets (3,3) to (1,3) against its disc at (0,3).
    form_->LocalPlayer = 1;
    ClickCell(*form_, 4, 3);
    QVERIFY(form_->Board);
    QCOMPARE(form_->Board->At(1, 3), 1);
    QVERIFY(form_->DrawGrid1->Canvas().pixel(seat0Dot) != Black);
    QCOMPARE(form_->DrawGrid1->Canvas().pixel(CellCentre(*form_, 4, 3)), Black);
}

void TestTurnCycle::rightClickWithoutPlacementStopsTheGame() {
    SetUpGame(*form_, 6, 6, {{"a"}, {"b"}});
    SetPosition(*form_, {"10....", "......", "......", "......", "..01..", "......"});
    form_->CurrentPlayer = 0;
    // The pixel (5,5) lies in cell (0,0). A right press stops the game only when the current seat
    // cannot place anywhere.
    form_->DrawGrid1MouseDown(Qt::RightButton, 5, 5);
    QVERIFY(form_->Board); // seat 0 can place at (4,4)
    // Seat 1's disc at (0,0) could only be bracketed from off the board, so seat 0 has no move
    // left.
    SetPosition(*form_, {"10....", "......", "......", "......", "......", "......"});
    form_->DrawGrid1MouseDown(Qt::RightButton, 5, 5);
    QVERIFY(!form_->Board);
    QVERIFY(form_->GraphForm->isVisible());
    QCOMPARE(form_->ListBox1->count(), 2);
}

void TestTurnCycle::otherSeatsTurnNamesTheMover() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"Bob"}});
    // Seat 1 is not the local seat, so a mouse move, a press and ShowHints each rewrite the status
    // to name the mover, and a press picks no cell.
    StartTurns(*form_, 1);
    form_->SetStatus(QStringLiteral("something else"));
    form_->DrawGrid1MouseMove(10, 10);
    QCOMPARE(form_->StatusText(), QStringLiteral("Current move Bob(yellow)"));
    form_->SetStatus(QString());
    form_->DrawGrid1MouseDown(Qt::LeftButton, 10, 10);
    QCOMPARE(form_->StatusText(), QStringLiteral("Current move Bob(yellow)"));
    QCOMPARE(form_->PickedColumn, -1);
    form_->Russian = true;
    form_->ShowHints();
    QCOMPARE(form_->StatusText(), QStringLiteral("Ходит Bob(yellow)"));
}

void TestTurnCycle::inputIgnoredWhileNetworkSideIsNotPlaying() {
    SetUpGame(*form_, 8, 8, {{"a"}, {"b"}});
    StartTurns(*form_, 0);
    form_->ServerSocket1->Port = 0;
    form_->ServerSocket1->Open();
    // In HostLobby a click places nothing; in HostPlaying the same click places the disc.
    form_->HostState = HostLobby;
    ClickCell(*form_, 2, 3);
    QCOMPARE(form_->Board->At(2, 3), EmptyCell);
    form_->HostState = HostPlaying;
    ClickCell(*form_, 2, 3);
    QCOMPARE(form_->Board->At(2, 3), 0);

    // A client's game whose connection has ended stays on screen but takes no moves.
    form_->ServerSocket1->Close();
    form_->ClientGame = true;
    form_->ClientState = ClientOffline;
    form_->LocalPlayer = form_->CurrentPlayer;
    const std::vector<rules::TPossible> hints = rules::CollectHintCandidates(form_->Board.get(), form_->CurrentPlayer);
    QVERIFY(!hints.empty());
    ClickCell(*form_, hints.front().Column, hints.front().Row);
    QCOMPARE(form_->Board->At(hints.front().Column, hints.front().Row), EmptyCell);
}

void TestTurnCycle::stopWithoutAGameOnlyResetsActions() {
    // Each action starts in the opposite of its after-stop state, so every change is observed.
    // With no game running, Board stays null.
    form_->GameStartServer->setEnabled(false);
    form_->GameStop->setEnabled(true);
    form_->N11->menuAction()->setEnabled(true);
    form_->GameStopExecute();
    QVERIFY(form_->GameStartServer->isEnabled());
    QVERIFY(form_->GameConnectToServer->isEnabled());
    QVERIFY(!form_->GameStop->isEnabled());
    QVERIFY(!form_->N11->menuAction()->isEnabled());
    QVERIFY(!form_->Board);
}

QTEST_MAIN(TestTurnCycle)
#include "test_turn_cycle.moc"
