// Whole games over 127.0.0.1 in one process: a host and two clients, each a complete instance of
// the program, with bots on the host. The human seats are played through the board grid's mouse
// handlers; every instance must keep the same board after every move and stop by itself.

#include "NetTestKit.h"

#include "graph/GraphForm.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace nettest;

namespace {
// Every board an instance had after each applied move, taken as the filled-cell gauge moves.
struct BoardHistory {
    // One entry per applied move, holding the board cells as returned by Cells(form).
    std::vector<QVector<int32_t>> boards;
    void Watch(TMainForm& form) {
        // The gauge itself is the connection's context object, so the lambda is disconnected when
        // the gauge is destroyed. Values of zero are skipped, and so are changes made while no
        // board exists.
        QObject::connect(form.CGauge1, &QProgressBar::valueChanged, form.CGauge1, [this, &form](int value) {
            if (value > 0 && form.Board)
                boards.push_back(Cells(form));
        });
    }
};

// It is this instance's move only when a board exists, the seat to move is the local one, input is
// not blocked, and either the host or the client side is in its playing state.
bool MyTurn(const TMainForm& form) {
    return form.Board && form.CurrentPlayer == form.LocalPlayer && !form.InputBlocked() &&
           (form.HostState == HostPlaying || form.ClientState == ClientPlaying);
}
} // namespace

class TestNetworkGame : public QObject {
    Q_OBJECT
private slots:
    void wholeGame_data();
    void wholeGame();
};

void TestNetworkGame::wholeGame_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bots");
    QTest::addColumn<bool>("cannibals");
    // firstLine is the seat list row selected as the first mover before the game starts.
    QTest::addColumn<int>("firstLine");
    QTest::newRow("three people, 8 x 8, host first") << 8 << 8 << 0 << false << 0;
    QTest::newRow("three people, 10 x 7, second client first") << 10 << 7 << 0 << false << 2;
    QTest::newRow("three people and four bots, 12 x 12, devil") << 12 << 12 << 4 << false << 1;
    QTest::newRow("three people and five bots, 20 x 15, cannibals") << 20 << 15 << 5 << true << 0;
}

void TestNetworkGame::wholeGame() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bots);
    QFETCH(bool, cannibals);
    QFETCH(int, firstLine);
    BoxLog boxes;
    auto hostInstance = MakeInstance();
    std::vector<std::unique_ptr<DorvexInstance>> clientInstances;
    clientInstances.push_back(MakeInstance());
    clientInstances.push_back(MakeInstance());
    std::vector<TMainForm*> forms{hostInstance->MainForm};
    for (auto& c : clientInstances)
        forms.push_back(c->MainForm);
    // The histories run parallel to forms: index 0 is the host, 1 is the first client and 2 is the
    // second client.
    std::vector<BoardHistory> histories(forms.size());
    for (size_t i = 0; i < forms.size(); ++i)
        histories[i].Watch(*forms[i]);

    TMainForm& host = *hostInstance->MainForm;
    // Three human seats (the host and two clients) plus the host's bots.
    const int seats = 3 + bots;
    bool seated = false;
    const int result = RunDialog(
        hostInstance->ServerForm,
        [&] {
            const int port = StartListening(*hostInstance, QStringLiteral("Host"));
            hostInstance->ServerForm->RadioGroup2->SetItemIndex(cannibals ? 1 : 0);
            // The first client joins and is waited for before any bot is added, so it takes seat
            // 1. The second client joins last and takes seat seats - 1, as checked below.
            ConnectClient(*clientInstances[0], port, QStringLiteral("Ann"));
            // On a timeout, this returns with seated still false, and the QVERIFY after the dialog
            // then fails the row.
            if (!QTest::qWaitFor([&] { return hostInstance->ServerForm->ListBox1->count() == 2; }, WaitMs))
                return;
            for (int b = 0; b < bots; ++b)
                AddBot(*hostInstance, QStringLiteral("Bot%1").arg(b + 1));
            ConnectClient(*clientInstances[1], port, QStringLiteral("Борис"));
            seated = QTest::qWaitFor([&] { return hostInstance->ServerForm->ListBox1->count() == seats; }, WaitMs);
            SetBoardSize(*hostInstance, width, height);
            hostInstance->ServerForm->ListBox1->setCurrentRow(firstLine);
        },
        [&] { host.GameStartServerExecute(); });
    QVERIFY(seated);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(host.PlayerCount, seats);
    QCOMPARE(host.Players[static_cast<size_t>(seats - 1)]->Name, QStringLiteral("Борис"));
    // The seat numbers and names can only be checked once both clients have reached their playing
    // state.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return forms[1]->ClientState >= ClientPlaying && forms[2]->ClientState >= ClientPlaying;
        },
        WaitMs));
    QCOMPARE(forms[1]->LocalPlayer, 1);
    QCOMPARE(forms[2]->LocalPlayer, seats - 1);
    QCOMPARE(forms[2]->Players[1]->Name, QStringLiteral("Ann"));
    QCOMPARE(forms[1]->Players[static_cast<size_t>(seats - 1)]->Name, QStringLiteral("Борис"));

    // The seed is derived from the row's parameters, so each row draws from the same sequence of
    // random numbers on every run.
    std::mt19937 random(static_cast<unsigned>(width * 100 + height + bots));
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer idle;
    idle.start();
    // Each instance drops its board when its game ends, so the loop runs until all three have
    // finished by themselves.
    while (std::any_of(forms.begin(), forms.end(), [](const TMainForm* f) { return bool(f->Board); })) {
        bool moved = false;
        for (TMainForm* form : forms) {
            if (!MyTurn(*form))
                continue;
            const std::vector<TPoint> legal = LegalCells(*form, form->LocalPlayer);
            QVERIFY(!legal.empty());
            // One random legal cell is played through the board grid's mouse handlers, just as a
            // person would click it.
            ClickCell(*form, legal[random() % legal.size()]);
            moved = true;
        }
        if (moved)
            idle.restart();
        // The idle clock restarts after every click, so the row fails if no human seat can move
        // for WaitMs.
        QVERIFY2(idle.elapsed() < WaitMs, "nobody moved for a long time");
        // The wait lets network and bot events run. It waits zero milliseconds right after a move,
        // and one millisecond otherwise so that it does not spin.
        QTest::qWait(moved ? 0 : 1);
    }
    qInfo("%d x %d, %d seats: %zu moves in %lld ms", width, height, seats, histories[0].boards.size(),
          static_cast<long long>(clock.elapsed()));

    // The same boards, move after move, everywhere.
    QVERIFY(!histories[0].boards.empty());
    for (size_t i = 1; i < forms.size(); ++i) {
        QCOMPARE(histories[i].boards.size(), histories[0].boards.size());
        // Every instance must have recorded the same number of boards, with identical cells after
        // each move.
        for (size_t m = 0; m < histories[0].boards.size(); ++m)
            if (histories[i].boards[m] != histories[0].boards[m])
                QFAIL(qPrintable(QStringLiteral("instance %1 differs after move %2").arg(i).arg(m + 1)));
    }
    // The game really is over on that board.
    CellMatrix last(width, height);
    // The recorded cells are read as column after column, so cell (c, r) sits at index c * height
    // + r.
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
            last.At(c, r) = histories[0].boards.back()[c * height + r];
    // The game is over either because no empty cell remains or because no seat can move.
    QVERIFY(rules::CountDiscs(&last, -1) == 0 || rules::CountLegalMoves(&last, -1, seats) == 0);

    // Everyone stopped by himself: no board, the graph open, the sockets closed.
    for (size_t i = 0; i < forms.size(); ++i) {
        const TMainForm& f = *forms[i];
        QVERIFY(!f.Board);
        QVERIFY(f.GraphForm->isVisible());
        QVERIFY(!f.GameStop->isEnabled());
        QVERIFY(f.GameStartServer->isEnabled());
        // Each gauge must end at the number of moves the host recorded.
        QCOMPARE(f.CGauge1->Progress(), int(histories[0].boards.size()));
    }
    QVERIFY(!host.ServerSocket1->Active());
    for (size_t i = 1; i < forms.size(); ++i) {
        QVERIFY(!forms[i]->ClientSocket1->Active());
        QCOMPARE(forms[i]->ClientState, uint8_t(ClientOffline));
        QCOMPARE(forms[i]->StatusText(), QStringLiteral("Connection with server closed"));
    }
    // No message box may have appeared during the whole game.
    QCOMPARE(boxes.Texts(), QStringList{});
}

QTEST_MAIN(TestNetworkGame)
#include "test_network_game.moc"
