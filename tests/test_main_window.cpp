// The main window as it starts: components, actions, disc pictures, cell fitting, and what the
// move rules touch besides the board.

#include "app/Instance.h"
#include "app/MainForm.h"
#include "graph/GraphForm.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest>

namespace {
// qRgb sets alpha to 255, matching the opaque pixels QImage::pixel returns for the disc and the
// grid.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Installs a hook that ignores its icon and both texts, once, before any test, so no test
    // halts on a message box.
    void initTestCase() { SetMessageBoxHook([](MsgIcon, const QString&, const QString&) {}); }
    void startsWithItsComponents();
    void discPictures_data();
    void discPictures();
    void formResizeFitsCells_data();
    void formResizeFitsCells();
    void emptyGridIsGreen();
    void applyMoveTouchesGaugesAndLastMovesOnlyOnBoard();
    void addPlayerCopiesTheColourSlot();
    void strToInt_data();
    void strToInt();
    void closingWithOpenSocketsReleasesEverything();
};

// The default instance has a 4 x 4 board with no board objects allocated, no picked cell, an idle
// host and an offline client.
void TestMainWindow::startsWithItsComponents() {
    DorvexInstance instance;
    TMainForm* form = instance.MainForm;
    QCOMPARE(form->BoardWidth, 4);
    QCOMPARE(form->BoardHeight, 4);
    QCOMPARE(form->DrawGrid1->ColCount(), 4);
    QCOMPARE(form->DrawGrid1->RowCount(), 4);
    QVERIFY(!form->Board && !form->ScratchBoard);
    QCOMPARE(form->PickedColumn, -1);
    QCOMPARE(form->PickedRow, -1);
    QCOMPARE(form->HostState, HostIdle);
    QCOMPARE(form->ClientState, ClientOffline);
    // All three receive buffers are sized to ReceiveBufferSize from the start.
    QCOMPARE(form->HostBuffer.size(), size_t(ReceiveBufferSize));
    QCOMPARE(form->ClientBuffer.size(), size_t(ReceiveBufferSize));
    QCOMPARE(form->ClientCarry.size(), size_t(ReceiveBufferSize));
    QVERIFY(form->Players.empty());

    // Enabled states of the actions and the menu.
    QVERIFY(form->GameStartServer->isEnabled());
    QVERIFY(form->GameConnectToServer->isEnabled());
    QVERIFY(!form->GameStop->isEnabled());
    QVERIFY(form->GameExit->isEnabled());
    QVERIFY(form->ViewGraph->isEnabled());
    QVERIFY(form->AboutAction->isEnabled());
    // The bots level menu starts disabled, with N12 checked in it.
    QVERIFY(!form->N11->menuAction()->isEnabled());
    QVERIFY(form->N12->isChecked() && !form->N13->isChecked());

    // The five menus in the menu bar, in order.
    const QList<QAction*> menus = form->menuBar()->actions();
    QCOMPARE(menus.size(), 5);
    QCOMPARE(menus[0], form->N1->menuAction());
    QCOMPARE(menus[1], form->N7->menuAction());
    QCOMPARE(menus[2], form->N11->menuAction());
    QCOMPARE(menus[3], form->N16->menuAction());
    QCOMPARE(menus[4], form->N9->menuAction());
    const QList<QAction*> game = form->N1->actions();
    QCOMPARE(game.size(), 5);
    QCOMPARE(game[0], form->GameStartServer);
    QCOMPARE(game[1], form->GameConnectToServer);
    QCOMPARE(game[2], form->GameStop);
    // A separator stands between GameStop and GameExit.
    QVERIFY(game[3]->isSeparator());
    QCOMPARE(game[4], form->GameExit);
    QCOMPARE(form->N7->actions(), QList<QAction*>{form->ViewGraph});
    QCOMPARE(form->N9->actions(), QList<QAction*>{form->AboutAction});
    QCOMPARE(form->N16->actions(), (QList<QAction*>{form->N14, form->N15}));
    QCOMPARE(form->N14->text(), QStringLiteral("Русский"));
    QCOMPARE(form->N15->text(), QStringLiteral("English"));
    QCOMPARE(form->ToolBar1->actions(), (QList<QAction*>{form->GameStartServer, form->GameConnectToServer,
                                                         form->GameStop, form->ViewGraph, form->GameExit}));
    // Every tool bar action carries an icon.
    for (QAction* action : form->ToolBar1->actions())
        QVERIFY(!action->icon().isNull());

    // The window must be exposed before widths and the cell fit are read, since the grid's size is
    // only final then.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->windowTitle(), QStringLiteral("Dorvex")); // English until a language is saved
    QCOMPARE(form->ListBox1->width(), 215);
    QCOMPARE(form->Splitter1->handleWidth(), 3);
    QCOMPARE(form->CGauge1->height(), 18);
    // The 4 x 4 grid is fitted to the grid's size.
    QCOMPARE(form->DrawGrid1->DefaultColWidth(), (form->DrawGrid1->width() - 4 - 5) / 4);
    QCOMPARE(form->DrawGrid1->DefaultRowHeight(), (form->DrawGrid1->height() - 4 - 5) / 4);
    QVERIFY(!instance.GraphForm->isVisible());
}

void TestMainWindow::discPictures_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QRgb>("rim");
    QTest::addColumn<QRgb>("centre");
    // The rim is drawn twice (j = 0 and 1 share a box), so it shows the j = 1 colour.
    QTest::newRow("red brightens") << 0 << Rgb(255, 8, 8) << Rgb(255, 248, 248);
    QTest::newRow("yellow") << 1 << Rgb(255, 255, 8) << Rgb(255, 255, 248);
    QTest::newRow("black lightens to grey") << 6 << Rgb(8, 8, 8) << Rgb(248, 248, 248);
    // White goes the other way: the rim stays near white at 251 and the centre darkens to 131.
    QTest::newRow("white darkens") << 7 << Rgb(251, 251, 251) << Rgb(131, 131, 131);
}

void TestMainWindow::discPictures() {
    QFETCH(int, slot);
    QFETCH(QRgb, rim);
    QFETCH(QRgb, centre);
    DorvexInstance instance;
    // A reference into the instance, valid only while instance lives.
    const QImage& disc = instance.MainForm->PlayerColors[slot].Disc;
    QCOMPARE(disc.size(), QSize(32, 32));
    QCOMPARE(disc.pixel(0, 0), Rgb(0, 128, 0)); // corners keep the board's green
    QCOMPARE(disc.pixel(31, 31), Rgb(0, 128, 0));
    // (0, 16) and (16, 0) are the midpoints of the left and top edges, both on the rim.
    QCOMPARE(disc.pixel(0, 16), rim);
    QCOMPARE(disc.pixel(16, 0), rim);
    QCOMPARE(disc.pixel(16, 16), centre);
}

void TestMainWindow::formResizeFitsCells_data() {
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    // The expected sizes agree with (size - 4 - (cells + 1)) / cells: 342 over 4 gives 333 / 4 =
    // 83, 600 over 50 gives 545 / 50 = 10, and 400 over 30 gives 365 / 30 = 12.
    QTest::newRow("342 px, 4 columns") << 342 << 342 << 4 << 4 << 83 << 83;
    QTest::newRow("50 x 30 board") << 600 << 400 << 50 << 30 << 10 << 12;
    // Fifty cells in 40 px leave no room, and the expected size is 0, not a negative number.
    QTest::newRow("cells would be negative") << 40 << 40 << 50 << 50 << 0 << 0;
}

void TestMainWindow::formResizeFitsCells() {
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);
    DorvexInstance instance;
    TMainForm* form = instance.MainForm;
    form->BoardWidth = columns;
    form->BoardHeight = rows;
    // The grid is resized and FormResize called directly, without waiting for a resize event.
    form->DrawGrid1->resize(gridWidth, gridHeight);
    form->FormResize();
    QCOMPARE(form->DrawGrid1->DefaultColWidth(), cellWidth);
    QCOMPARE(form->DrawGrid1->DefaultRowHeight(), cellHeight);
    // The whole board fits: cells plus one line each, with pixels to spare.
    if (cellWidth > 0)
        QVERIFY(columns * (cellWidth + 1) <= gridWidth);
}

void TestMainWindow::emptyGridIsGreen() {
    DorvexInstance instance;
    TMainForm* form = instance.MainForm;
    form->DrawGrid1->resize(342, 342);
    const QImage& canvas = form->DrawGrid1->Canvas();
    // Inside every cell there is only green: no discs without a board.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // Each cell's centre pixel is sampled, away from the grid lines.
            const TRect rect = form->DrawGrid1->CellRect(c, r);
            QCOMPARE(canvas.pixel((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2), Rgb(0, 128, 0));
        }
}

void TestMainWindow::applyMoveTouchesGaugesAndLastMovesOnlyOnBoard() {
    DorvexInstance instance;
    TMainForm* form = instance.MainForm;
    form->AddPlayer(QStringLiteral("a"), false);
    form->AddPlayer(QStringLiteral("b"), false);
    // PlayerCount is set by hand after the two AddPlayer calls, before NewGame.
    form->PlayerCount = 2;
    form->BoardWidth = 8;
    form->BoardHeight = 8;
    form->NewGame();
    // An 8 x 8 board gives both gauges a maximum of 60, that is 64 cells less 4.
    QCOMPARE(form->CGauge1->MaxValue(), 60);
    QCOMPARE(form->GraphForm->CGauge1->MaxValue(), 60);

    const std::array<TPoint, MaxPlayers> lastMovesBefore = form->LastMoves;
    // The scratch board starts as a copy of the real one, so the move below is legal on it.
    form->ScratchBoard->CopyFrom(*form->Board);
    // Player 0 plays (2, 3) on the scratch copy, and the disc at (3, 3) turns from player 1 to
    // player 0.
    QVERIFY(form->ApplyMove(form->ScratchBoard.get(), 0, 2, 3));
    QCOMPARE(form->ScratchBoard->At(3, 3), 0);
    QCOMPARE(form->Board->At(2, 3), EmptyCell); // the board itself is untouched
    QCOMPARE(form->Board->At(3, 3), 1);
    // A move on the scratch board leaves LastMoves and both gauges as they were.
    QVERIFY(form->LastMoves == lastMovesBefore);
    QCOMPARE(form->CGauge1->Progress(), 0);
    QCOMPARE(form->GraphForm->CGauge1->Progress(), 0);

    // The same move on the real board records LastMoves[0] and adds 1 to both gauges.
    QVERIFY(form->ApplyMove(form->Board.get(), 0, 2, 3));
    QCOMPARE(form->LastMoves[0], (TPoint{2, 3}));
    QCOMPARE(form->CGauge1->Progress(), 1);
    QCOMPARE(form->GraphForm->CGauge1->Progress(), 1);

    // A refused placement changes nothing at all.
    QVERIFY(!form->ApplyMove(form->Board.get(), 1, 0, 0));
    QCOMPARE(form->CGauge1->Progress(), 1);
    QCOMPARE(form->LastMoves[1], lastMovesBefore[1]);

    form->ReleaseBoards();
    QVERIFY(!form->Board && !form->ScratchBoard);
    // With Board released, ApplyMove refuses and CountLegalMoves returns 0 instead of reading the
    // board.
    QVERIFY(!form->ApplyMove(form->Board.get(), 1, 2, 2));
    QCOMPARE(form->CountLegalMoves(form->Board.get(), -1), 0);
}

void TestMainWindow::addPlayerCopiesTheColourSlot() {
    DorvexInstance instance;
    TMainForm* form = instance.MainForm;
    // Slot 1's name is changed before the seat is made and changed back afterwards, to show the
    // seat keeps its own copy.
    form->PlayerColors[1].ColorName = QStringLiteral("жёлтый");
    form->AddPlayer(QStringLiteral("Хост"), false);
    Player& bot = form->AddPlayer(QStringLiteral("Бот"), true);
    form->PlayerColors[1].ColorName = QStringLiteral("yellow");
    // The second seat takes number 1 and slot 1's colour.
    QCOMPARE(bot.Number, 1);
    QCOMPARE(bot.Color, form->PlayerColors[1].Color);
    QCOMPARE(bot.ColorName, QStringLiteral("жёлтый")); // keeps the name of its moment
    QVERIFY(bot.IsBot);
    QCOMPARE(bot.NameBytes, QByteArray("\xC1\xEE\xF2")); // Windows-1251
    QCOMPARE(TMainForm::SeatLine(bot), QStringLiteral("Бот(жёлтый)"));
    // ClearPlayers leaves Players empty.
    form->ClearPlayers();
    QVERIFY(form->Players.empty());
}

void TestMainWindow::strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "16384" << true << 16384;
    QTest::newRow("negative") << "-1" << true << -1;
    QTest::newRow("plus sign") << "+7" << true << 7;
    // The full 32-bit range is accepted; one past the largest value is rejected.
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("blank inside") << "1 2" << false << 0;
}

void TestMainWindow::strToInt() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(StrToInt(text), value);
        return;
    }
    // Invalid text must throw EConvertError; reaching QFAIL means no exception came.
    try {
        StrToInt(text);
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        // The message quotes the text exactly as given, including an empty string.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("\"%1\" is not a valid integer value").arg(text));
    }
}

void TestMainWindow::closingWithOpenSocketsReleasesEverything() {
    // Allocated on the heap so it can be deleted at a chosen point while a socket is still open.
    auto* instance = new DorvexInstance;
    TMainForm* form = instance->MainForm;
    // Port 0 is passed to Open; the test only requires that the server becomes active, so no fixed
    // port is needed.
    form->ServerSocket1->Port = 0;
    form->ServerSocket1->Open();
    QVERIFY(form->ServerSocket1->Active());
    form->AddPlayer(QStringLiteral("host"), false);
    form->AddPlayer(QStringLiteral("bot"), true);
    form->PlayerCount = 2;
    form->BoardWidth = 8;
    form->BoardHeight = 8;
    form->NewGame();
    // Showing and then closing the window before the delete puts both closing and destruction
    // through a live game with an open server socket.
    form->show();
    form->close();
    delete instance; // runs FormDestroy; the sanitizers check that nothing is left or used after
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
