// Counted capture lists and the two bot policies, on small hand-made boards, and the policies as
// the main window runs them: a stop (or a stop and a new game) while they let messages run.

#include "BoardText.h"
#include "app/Instance.h"
#include "app/MainForm.h"
#include "bots/Policies.h"
#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <QAction>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(TPoint)

namespace {

QString CellText(TPoint p) { return QStringLiteral("%1,%2").arg(p.X).arg(p.Y); }

// "HBH": one letter per seat, B for a bot.
std::vector<bool> BotFlags(const QString& seats) {
    std::vector<bool> flags;
    for (const QChar c : seats)
        flags.push_back(c == QLatin1Char('B'));
    return flags;
}

const bots::ContinueCheck GoOn = [] { return true; };

// A game set up by code on a main window: seats, player list, board size and starting position.
void SetUpGame(TMainForm& form, int width, int height, const QString& seats) {
    form.ClearPlayers();
    form.ListBox1->clear();
    for (int i = 0; i < seats.size(); ++i) {
        form.AddPlayer(QStringLiteral("Seat%1").arg(i), seats[i] == QLatin1Char('B'));
        form.ListBox1->addItem(TMainForm::SeatLine(*form.Players.back()));
    }
    form.LocalPlayer = 0;
    form.PlayerCount = static_cast<int>(seats.size());
    form.ReleaseBoards();
    form.BoardWidth = width;
    form.BoardHeight = height;
    form.SetUpGridAndGauges(form.PlayerCount);
    form.NewGame();
}

CellMatrix StartingBoard(int width, int height, int seats) {
    CellMatrix board(width, height);
    LayOutStartingPosition(board, seats);
    return board;
}

bool AllEmpty(const CellMatrix& board) {
    for (const int32_t v : board.Cells())
        if (v != EmptyCell)
            return false;
    return true;
}

} // namespace

class TestBots : public QObject {
    Q_OBJECT
private slots:
    void countedCaptures_data();
    void countedCaptures();
    void cannibalTarget_data();
    void cannibalTarget();
    void cannibalPick_data();
    void cannibalPick();
    void devilPick_data();
    void devilPick();
    void noLegalPlacementAnswersNoMove();
    void devilStopsAtOnce_data();
    void devilStopsAtOnce();
    void cannibalStopsBeforeDrawing();
    void stopDuringEvaluation_data();
    void stopDuringEvaluation();
    void devilStopLateInEvaluation();
    void evaluationOnTheMainWindow();
    void policyMenuItemsExcludeEachOther();
};

void TestBots::countedCaptures_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("playerCount");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    // Three discs of seat 2 and one of seat 5 taken by seat 0: every entry carries the whole line.
    QTest::newRow("mixed seats in one line")
        << QStringList{"02225."} << 6 << 0 << 5 << 0
        << "1,0:0 0 3 0 0 1;2,0:0 0 3 0 0 1;3,0:0 0 3 0 0 1;4,0:0 0 3 0 0 1";
    // Left, up-left, up and down-right capture; up-right runs into an empty cell. Each entry
    // carries the counts of its own line only.
    QTest::newRow("several directions in direction order")
        << QStringList{"0..0...", ".1.2.3.", "..213..", "011....", "....2..", ".....0.", "......."} << 4 << 0
        << 3 << 3
        << "1,3:0 2 0 0;2,3:0 2 0 0;1,1:0 1 1 0;2,2:0 1 1 0;3,1:0 1 1 0;3,2:0 1 1 0;4,4:0 0 1 0";
    QTest::newRow("disc of no seat is taken, counted nowhere")
        << QStringList{"0215."} << 3 << 0 << 4 << 0 << "1,0:0 1 1;2,0:0 1 1;3,0:0 1 1";
    QTest::newRow("occupied cell") << QStringList{"01.0"} << 2 << 0 << 1 << 0 << "";
    QTest::newRow("off the board") << QStringList{"01.0"} << 2 << 0 << 4 << 0 << "";
    QTest::newRow("line runs into the edge") << QStringList{".11"} << 2 << 0 << 0 << 0 << "";
    QTest::newRow("own disc next to the cell") << QStringList{"0.01"} << 2 << 0 << 1 << 0 << "";
}

void TestBots::countedCaptures() {
    QFETCH(QStringList, rows);
    QFETCH(int, playerCount);
    QFETCH(int, player);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expected);
    const CellMatrix board = BoardFromRows(rows);
    const std::vector<bots::TMove> moves = bots::CollectCountedCaptures(&board, playerCount, player, column, row);
    QCOMPARE(CountedText(moves), expected);

    // The same cells in the same order as the plain capture list.
    std::vector<TPoint> cells;
    for (const bots::TMove& m : moves)
        cells.push_back({m.Column, m.Row});
    QCOMPARE(CellsText(cells), CellsText(rules::CollectCaptures(&board, player, column, row)));
}

void TestBots::cannibalTarget_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("seats");
    QTest::addColumn<int>("expected");

    // Disc counts: seat 0 three, seat 1 one, seat 2 two.
    const QStringList counts3_1_2{"000122"};
    QTest::newRow("bots are no target while a human plays") << counts3_1_2 << "HBH" << 2;
    QTest::newRow("the only human, though it has the most discs") << counts3_1_2 << "HBB" << 0;
    QTest::newRow("without humans every seat counts") << counts3_1_2 << "BBB" << 1;
    QTest::newRow("a human without discs is skipped") << QStringList{"1122.2"} << "HHH" << 1;
    QTest::newRow("lower number wins a tie") << QStringList{"0001122"} << "HHH" << 1;
    // Only the bot seat 0 has discs; the humans have none.
    QTest::newRow("seat 0 when no seat qualifies") << QStringList{"000..."} << "BHH" << 0;
}

void TestBots::cannibalTarget() {
    QFETCH(QStringList, rows);
    QFETCH(QString, seats);
    QFETCH(int, expected);
    QCOMPARE(bots::CannibalTarget(BoardFromRows(rows), BotFlags(seats)), expected);
}

void TestBots::cannibalPick_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("seats");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("expected");

    // Seat 0 plays against the only human, seat 1. (3,3) takes 2 + 2 of its discs in two lines,
    // (4,5) takes 3 in one line: the line counts, not the sum, whichever comes last in the scan.
    const QStringList twoPlusTwo{"...0....", "...1....", "...1....", "011.....", "........", "0111...."};
    QTest::newRow("3 in one line beats 2 + 2, scanning forwards") << twoPlusTwo << "BHB" << 0 << 1 << "4,5";
    QTest::newRow("3 in one line beats 2 + 2, scanning backwards") << twoPlusTwo << "BHB" << 399 << 1 << "4,5";

    // Four placements each take one disc of seat 1: the one scanned last wins.
    const QStringList fourEqual{".......", ".......", "..1.1..", "...0...", "..1.1..", ".......", "......2"};
    QTest::newRow("tie, columns and rows ascending") << fourEqual << "BHB" << 0 << 1 << "5,5";
    QTest::newRow("tie, columns descending") << fourEqual << "BHB" << 150 << 1 << "1,5";
    QTest::newRow("tie, rows descending") << fourEqual << "BHB" << 250 << 1 << "5,1";
    QTest::newRow("tie, both descending") << fourEqual << "BHB" << 399 << 1 << "1,1";
    QTest::newRow("tie, draw 400 wraps round") << fourEqual << "BHB" << 400 << 1 << "5,5";
    // The target's only disc lies in no capturable line: every placement scores 0 and the last
    // scanned is still played.
    QTest::newRow("target out of reach") << fourEqual << "BBH" << 399 << 2 << "1,1";
}

void TestBots::cannibalPick() {
    QFETCH(QStringList, rows);
    QFETCH(QString, seats);
    QFETCH(int, draw);
    QFETCH(int, target);
    QFETCH(QString, expected);
    const CellMatrix board = BoardFromRows(rows);
    int shown = -1;
    int draws = 0;
    const TPoint p = bots::ChooseCannibalMove(
        board, 0, 3, BotFlags(seats),
        [&](int t) {
            shown = t;
            return true;
        },
        [&] {
            ++draws;
            return static_cast<uint32_t>(draw);
        });
    QCOMPARE(shown, target);
    QCOMPARE(draws, 1);
    QCOMPARE(CellText(p), expected);
    QCOMPARE(RowsOfBoard(board), rows);
}

void TestBots::devilPick_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("playerCount");
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("expected");

    // (3,2), (2,3) and (3,3) each take the only disc of seat 1; nobody can reply: equal scores,
    // highest column, then highest row.
    QTest::newRow("equal scores: highest column, then row")
        << QStringList{"......", ".00...", ".01...", "......", "......", "......"} << 2 << 0 << "3,3";
    // (0,0), (1,0) and (0,1) each take the only disc of seat 1; the corner wins though it comes first.
    QTest::newRow("corner preferred")
        << QStringList{"......", ".10...", ".00...", "......", "......", "......"} << 2 << 0 << "0,0";
    // (1,2) and (5,2) each take one disc of seat 1. After (5,2) seat 1 can take the new discs
    // back twice (from (6,2) and (6,0)); after (1,2) it cannot move: (1,2) although it comes first.
    QTest::newRow("two seats: the other seat's replies")
        << QStringList{".0...0....", ".1...1....", "....1.....", "..........", "..........", "..........",
                       "..........", "..........", "..........", ".........."}
        << 2 << 0 << "1,2";
    // Eight seats. (1,2) and (5,2) each take one disc (of seats 4 and 5). Seat 1 replies on (6,2)
    // either way (taking seat 6's disc), which closes the gap in row 2: only after (5,2) can seat 2
    // then take a line holding a disc of seat 0, from (4,2). Replies of later seats are played on
    // the board the earlier replies left: (1,2).
    QTest::newRow("eight seats: replies in turn on the board left by earlier replies")
        << QStringList{".0...0....", ".4...5....", ".......2..", "......6...", "......1...", "..........",
                       "..........", "..........", "..........", ".........."}
        << 8 << 0 << "1,2";
}

void TestBots::devilPick() {
    QFETCH(QStringList, rows);
    QFETCH(int, playerCount);
    QFETCH(int, player);
    QFETCH(QString, expected);
    const CellMatrix board = BoardFromRows(rows);
    CellMatrix scratch(1, 1); // reshaped by the policy
    int steps = 0;
    const TPoint p = bots::ChooseDevilMove(board, scratch, player, playerCount, [&] {
        ++steps;
        return true;
    });
    QCOMPARE(CellText(p), expected);
    QCOMPARE(RowsOfBoard(board), rows);
    // One message step per cell of the candidate scan and one per candidate.
    QCOMPARE(steps, board.Width() * board.Height() + rules::CountLegalMoves(&board, player, playerCount));
}

void TestBots::noLegalPlacementAnswersNoMove() {
    const CellMatrix board = BoardFromRows({"0..1", "...."});
    CellMatrix scratch(4, 2);
    QCOMPARE(CellText(bots::ChooseDevilMove(board, scratch, 0, 2, GoOn)), CellText(bots::NoMove));
    QCOMPARE(CellText(bots::CannibalPick(board, 0, 2, 1, 0)), CellText(bots::NoMove));
    QCOMPARE(CellText(bots::CannibalPick(board, 1, 2, 0, 399)), CellText(bots::NoMove));
}

void TestBots::devilStopsAtOnce_data() {
    QTest::addColumn<int>("stopAt");
    // The eight-seat board of devilPick: 100 cell steps, then one step per candidate (two).
    QTest::newRow("first cell") << 1;
    QTest::newRow("last cell") << 100;
    QTest::newRow("after the first simulated placement") << 101;
    QTest::newRow("after the last simulated placement") << 102;
}

void TestBots::devilStopsAtOnce() {
    QFETCH(int, stopAt);
    const QStringList rows{".0...0....", ".4...5....", ".......2..", "......6...", "......1...", "..........",
                           "..........", "..........", "..........", ".........."};
    const CellMatrix board = BoardFromRows(rows);
    CellMatrix scratch(10, 10);
    scratch.Fill(7);
    QStringList scratchAtStop;
    int steps = 0;
    const TPoint p = bots::ChooseDevilMove(board, scratch, 0, 8, [&] {
        if (++steps < stopAt)
            return true;
        scratchAtStop = RowsOfBoard(scratch);
        return false;
    });
    QCOMPARE(CellText(p), CellText(bots::NoMove));
    QCOMPARE(steps, stopAt); // no step after the stop
    QCOMPARE(RowsOfBoard(scratch), scratchAtStop);
    QCOMPARE(RowsOfBoard(board), rows);
}

void TestBots::cannibalStopsBeforeDrawing() {
    const CellMatrix board = StartingBoard(8, 8, 2);
    int draws = 0;
    const TPoint p = bots::ChooseCannibalMove(
        board, 1, 2, BotFlags(QStringLiteral("HB")), [](int) { return false; },
        [&] {
            ++draws;
            return 0u;
        });
    QCOMPARE(CellText(p), CellText(bots::NoMove));
    QCOMPARE(draws, 0);
}

void TestBots::stopDuringEvaluation_data() {
    QTest::addColumn<bool>("devil");
    QTest::addColumn<bool>("newGame");
    QTest::newRow("devil, stop") << true << false;
    QTest::newRow("devil, stop and new game") << true << true;
    QTest::newRow("cannibal, stop") << false << false;
    QTest::newRow("cannibal, stop and new game") << false << true;
}

// A zero-delay timer fires at the policy's first message step: it stops the game, and may start
// the next one. The policy answers no move and leaves the boards alone (absent, or the new
// game's untouched).
void TestBots::stopDuringEvaluation() {
    QFETCH(bool, devil);
    QFETCH(bool, newGame);
    DorvexInstance instance;
    TMainForm& form = *instance.MainForm;
    SetUpGame(form, 8, 8, QStringLiteral("HB"));
    bool fired = false;
    QTimer::singleShot(0, &form, [&] {
        fired = true;
        form.GameStopExecute();
        if (newGame)
            form.NewGame();
    });
    const TPoint p = devil ? form.ChooseDevilMove(1) : form.ChooseCannibalMove(1);
    QVERIFY(fired);
    QCOMPARE(CellText(p), CellText(bots::NoMove));
    if (newGame) {
        QVERIFY(form.Board && form.ScratchBoard);
        QCOMPARE(RowsOfBoard(*form.Board), RowsOfBoard(StartingBoard(8, 8, 2)));
        QVERIFY(AllEmpty(*form.ScratchBoard));
    } else {
        QVERIFY(!form.Board);
        QVERIFY(!form.ScratchBoard);
    }
}

// With a message pass at every step, a stop that comes in the middle of the candidates'
// simulations still ends the evaluation at once. A queued call that queues itself again runs
// once per message pass.
void TestBots::devilStopLateInEvaluation() {
    DorvexInstance instance;
    TMainForm& form = *instance.MainForm;
    SetUpGame(form, 8, 8, QStringLiteral("HB"));
    form.BotMessageInterval = 0;
    // 64 cell steps, then one step per candidate (four on the starting position).
    const int stopAtPass = 66;
    int passes = 0;
    std::function<void()> tick = [&] {
        if (++passes == stopAtPass)
            form.GameStopExecute();
        else
            QMetaObject::invokeMethod(&form, tick, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&form, tick, Qt::QueuedConnection);
    const TPoint p = form.ChooseDevilMove(1);
    QCOMPARE(passes, stopAtPass);
    QCOMPARE(CellText(p), CellText(bots::NoMove));
    QVERIFY(!form.Board);
    QVERIFY(!form.ScratchBoard);
}

// Without interruption the main window's policies answer what the policies answer on its board,
// leave the board as it was, and the Cannibal shows its target in the player list.
void TestBots::evaluationOnTheMainWindow() {
    DorvexInstance instance;
    TMainForm& form = *instance.MainForm;
    SetUpGame(form, 10, 10, QStringLiteral("BHBH"));
    const QStringList before = RowsOfBoard(*form.Board);

    CellMatrix scratch(10, 10);
    const TPoint devil = form.ChooseDevilMove(2);
    QCOMPARE(CellText(devil), CellText(bots::ChooseDevilMove(*form.Board, scratch, 2, 4, GoOn)));
    QVERIFY(rules::IsLegalMove(form.Board.get(), 2, devil.X, devil.Y));
    QCOMPARE(RowsOfBoard(*form.ScratchBoard), RowsOfBoard(scratch));

    form.Random.seed(7);
    std::mt19937 same(7);
    const TPoint cannibal = form.ChooseCannibalMove(2);
    // Humans 1 and 3 own four discs each: the lower number is the target.
    QCOMPARE(form.ListBox1->currentRow(), 1);
    QCOMPARE(CellText(cannibal),
             CellText(bots::CannibalPick(*form.Board, 2, 4, 1, bots::CannibalScanOrder(static_cast<uint32_t>(same())))));
    QCOMPARE(RowsOfBoard(*form.Board), before);
}

void TestBots::policyMenuItemsExcludeEachOther() {
    DorvexInstance instance;
    TMainForm& form = *instance.MainForm;
    QVERIFY(form.N12->isChecked());
    form.N13Click();
    QVERIFY(form.N13->isChecked());
    QVERIFY(!form.N12->isChecked());
    form.N12Click();
    QVERIFY(form.N12->isChecked());
    QVERIFY(!form.N13->isChecked());
}

QTEST_MAIN(TestBots)
#include "test_bots.moc"
