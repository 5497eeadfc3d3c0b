// The host side with scripted clients: raw sockets on 127.0.0.1 that check the exact bytes the
// host writes and feed it names, moves, cut and bad input.

#include "NetTestKit.h"

#include "graph/GraphForm.h"
#include "net/Messages.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QtTest>

using namespace nettest;

namespace {
// A host with its setup dialog driven by the test and the raw clients it seated.
struct HostedGame {
    // The instance owns the whole application. `host` is declared after it, so it is initialised
    // from an instance that already exists, and it stays valid only while this struct holds the
    // instance.
    std::unique_ptr<DorvexInstance> instance = MakeInstance();
    TMainForm& host = *instance->MainForm;
    std::vector<std::unique_ptr<Peer>> clients;
    // Stays 0 until Start has listened; Join connects to this port, so it works only inside or
    // after Start.
    int port = 0;
    // -1 until RunDialog returns. Start then compares it with QDialog::Accepted or
    // QDialog::Rejected.
    int dialogResult = -1;

    // Opens the lobby, lets `seat` add bots and clients, sets the board, selects `firstLine`
    // (-1: none) and confirms. Answers whether every client could take its seat.
    bool Start(int width, int height, const std::function<bool()>& seat, int firstLine = 0, bool confirm = true) {
        // Stays false if listening fails, because the short-circuit below then never calls `seat`.
        bool seated = false;
        // The first lambda works on the open setup dialog. The second brings the dialog up through
        // the host's own start action. `confirm` decides whether the dialog is expected to end
        // accepted or rejected.
        dialogResult = RunDialog(
            instance->ServerForm,
            [&] {
                port = StartListening(*instance, QStringLiteral("Host"));
                // `seat` runs only when a real port came back. Its result, true when every client
                // found a seat, becomes the seating outcome.
                seated = port > 0 && seat();
                // The board size and the selection are set after seating. Seating adds lines to
                // ListBox1, and `firstLine` indexes those lines.
                SetBoardSize(*instance, width, height);
                instance->ServerForm->ListBox1->setCurrentRow(firstLine);
                // With -1 no row is current, and any selection is cleared too, so the host falls
                // back to its own seat (see the "no line selected" row).
                if (firstLine < 0)
                    instance->ServerForm->ListBox1->clearSelection();
            },
            [&] { host.GameStartServerExecute(); }, confirm);
        // Both conditions must hold. With confirm false, success means the clients were seated and
        // the dialog ended rejected.
        return seated && dialogResult == (confirm ? QDialog::Accepted : QDialog::Rejected);
    }
    // Connects a raw client that sends `nameBytes` in the lobby. Only a peer that joined is
    // stored, so client indices follow join order and differ from seat numbers. With two bots
    // seated first, Client(0) is seat 3.
    bool Join(const QByteArray& nameBytes) {
        // JoinLobby gives back null on failure. Nothing is stored then, and the caller sees false.
        auto peer = JoinLobby(*instance, port, nameBytes);
        if (!peer)
            return false;
        clients.push_back(std::move(peer));
        return true;
    }
    // `i` must be below the number of stored clients, and index 0 is the first client that joined.
    Peer& Client(int i) { return *clients[static_cast<size_t>(i)]; }
    // The game start each client has received, taken from what it received so far.
    bool ExpectGameStart(int client, const QByteArray& expected) { return Client(client).Expect(expected); }
    // The gauge goes up by one for each applied move, so the tests read it as a count of moves.
    int Progress() const { return host.CGauge1->Progress(); }
};

// Waits a little for stray bytes that must not come.
bool NothingMoreArrives(Peer& peer) {
    // Runs the event loop for 50 ms so that any stray bytes have time to land in Received. The
    // caller must have cleared Received beforehand.
    QTest::qWait(50);
    return peer.Received.isEmpty();
}
} // namespace

// Each private slot is one test case, and each `_data` slot feeds rows to the slot of the same
// name. Q_OBJECT requires the moc include at the end of the file.
class TestHost : public QObject {
    Q_OBJECT
private slots:
    void gameStartReachesEveryClientInOrder();
    void firstMoverIsTheSelectedLine_data();
    void firstMoverIsTheSelectedLine();
    void clientMoveGoesToTheOthersButNotBack();
    void hostAndBotMovesReachEveryClient();
    void connectionDuringTheGameIsTurnedAwayButHearsTheMoves();
    void ninthConnectionIsClosedWithNothingWritten_data();
    void ninthConnectionIsClosedWithNothingWritten();
    void clientTakesASeatAndNamesIt_data();
    void clientTakesASeatAndNamesIt();
    void cancellingTheSetupDropsTheSeatedClients();
    void clientWithoutANameKeepsTheEmptyName();
    void stoppingTheGameDropsEveryClientSilently();
    void clientLostInTheLobbyCancelsTheSetup_data();
    void clientLostInTheLobbyCancelsTheSetup();
    void clientLostDuringTheGameStopsIt_data();
    void clientLostDuringTheGameStopsIt();
    void moveThatMayNotBeAppliedIsNeitherAppliedNorPassedOn_data();
    void moveThatMayNotBeAppliedIsNeitherAppliedNorPassedOn();
    void nonNumberShowsTheConversionErrorAndTheNextReadWorks_data();
    void nonNumberShowsTheConversionErrorAndTheNextReadWorks();
    void moveCutAtEveryBytePositionIsAppliedOnce();
    void unfinishedTokensOfTwoClientsDoNotMix();
    void floodWithoutClosingBracketStaysBounded();
    void bytesThatCameWhileDetachedAreReadOnceAttached();
    void newLobbyAfterAStopInTheMiddleOfABatchReadsNames();
    void socketErrorOfAConnectionWithoutSeatNamesItsAddress_data();
    void socketErrorOfAConnectionWithoutSeatNamesItsAddress();
    void wholeGameAgainstSevenBots_data();
    void wholeGameAgainstSevenBots();
};

// The host seats two clients. Each client gets its own game start, which differs only in that
// client's seat number (1 and 2). The names are in seat order, and the first mover is 0.
void TestHost::gameStartReachesEveryClientInOrder() {
    BoxLog boxes;
    HostedGame game;
    // 0x98 is no character in Windows-1251: the host passes the bytes on as they came.
    const QByteArray boris = EncodeName(QStringLiteral("Борис")) + '\x98';
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join(boris); }));

    // GameStart takes width, height, the receiving client's seat, all names in seat order, and the
    // seat that moves first.
    QVERIFY(game.ExpectGameStart(0, GameStart(10, 10, 1, {"Host", "Ann", boris}, 0)));
    QVERIFY(game.ExpectGameStart(1, GameStart(10, 10, 2, {"Host", "Ann", boris}, 0)));

    TMainForm& host = game.host;
    // After the start the host is playing. Its local seat is 0, and it also holds the first move.
    QCOMPARE(host.HostState, uint8_t(HostPlaying));
    QCOMPARE(host.PlayerCount, 3);
    QCOMPARE(host.LocalPlayer, 0);
    QCOMPARE(host.CurrentPlayer, 0);
    QCOMPARE(host.StatusText(), QStringLiteral("Your move"));
    // Only the readable prefix of Name is checked. NameBytes must keep exactly the bytes that were
    // sent, trailing byte included.
    QVERIFY(host.Players[2]->Name.startsWith(QStringLiteral("Борис")));
    QCOMPARE(host.Players[2]->NameBytes, boris);
    QVERIFY(host.Board);
    QCOMPARE(host.Board->At(4, 4), 0); // the three-seat block around (5, 5)
    QCOMPARE(host.Board->At(5, 4), 1);
    QCOMPARE(host.Board->At(4, 5), 2);
    QCOMPARE(host.ListBox1->count(), 3);
    QCOMPARE(host.ListBox1->item(2)->text(), host.Players[2]->Name + QStringLiteral("(lime)"));
    // The gauge maximum is the 100 cells of a 10 x 10 board less 9, for this three-seat opening.
    QCOMPARE(host.CGauge1->MaxValue(), 100 - 9);
    // During play the two ways of starting a game are disabled, while stop and N11 are enabled.
    QVERIFY(!host.GameStartServer->isEnabled());
    QVERIFY(!host.GameConnectToServer->isEnabled());
    QVERIFY(host.GameStop->isEnabled());
    QVERIFY(host.N11->isEnabled());
    // BoxLog records every message box shown during the test; an empty log means none appeared.
    QVERIFY(boxes.Boxes.empty());
}

// "line" is the row selected in the lobby list. "sent" is the first mover written into every game
// start. "current" is the host's CurrentPlayer, and "status" is its status text.
void TestHost::firstMoverIsTheSelectedLine_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("status");
    QTest::newRow("first line: the host") << 0 << 0 << 0 << QStringLiteral("Your move");
    // The selected line's index is also the seat that moves first. The status names that seat with
    // its colour: seat 3 is blue and seat 2 is lime.
    QTest::newRow("fourth line: seat 3") << 3 << 3 << 3 << QStringLiteral("Current move Cid(blue)");
    QTest::newRow("third line: seat 2") << 2 << 2 << 2 << QStringLiteral("Current move Bea(lime)");
    QTest::newRow("no line selected: the host") << -1 << 0 << 0 << QStringLiteral("Your move");
}

void TestHost::firstMoverIsTheSelectedLine() {
    QFETCH(int, line);
    QFETCH(int, sent);
    QFETCH(int, current);
    QFETCH(QString, status);
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(
        10, 10,
        [&] {
            // The bot is added before the clients, so it holds seat 1 and the clients get seats 2
            // and 3.
            AddBot(*game.instance, QStringLiteral("Bot"));
            return game.Join("Bea") && game.Join("Cid");
        },
        line));
    // Client index is seat - 2 because the bot holds seat 1. Seat 2 maps to Client(0) and seat 3
    // to Client(1).
    for (int seat : {2, 3})
        QVERIFY(game.ExpectGameStart(seat - 2, GameStart(10, 10, seat, {"Host", "Bot", "Bea", "Cid"}, sent)));
    QCOMPARE(game.host.CurrentPlayer, current);
    QCOMPARE(game.host.StatusText(), status);
}

void TestHost::clientMoveGoesToTheOthersButNotBack() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    // Waits until each client's game start has begun to arrive, then discards it. From here on,
    // Received holds only later traffic.
    QVERIFY(game.Client(0).WaitForBytes(1));
    game.Client(0).Received.clear();
    QVERIFY(game.Client(1).WaitForBytes(1));
    game.Client(1).Received.clear();
    TMainForm& host = game.host;
    QCOMPARE(host.CurrentPlayer, 1);

    // `2 - seat` picks the other client: when seat 1 moves, Client(1) must hear it, and when seat
    // 2 moves, Client(0) must.
    for (int seat : {1, 2}) {
        const TPoint cell = LegalCells(host, seat).front();
        const int before = game.Progress();
        game.Client(seat - 1).Send(Move(cell));
        Peer& other = game.Client(2 - seat);
        QVERIFY(other.Expect(Move(cell)));
        QCOMPARE(host.Board->At(cell.X, cell.Y), seat);
        // Exactly one applied move for each client move.
        QCOMPARE(game.Progress(), before + 1);
        // The sender itself gets no echo of its own move.
        QVERIFY(NothingMoreArrives(game.Client(seat - 1)));
    }
    // The host's own move goes to both.
    QCOMPARE(host.CurrentPlayer, 0);
    // After seats 1 and 2 the turn wraps to the host's seat 0.
    const TPoint cell = LegalCells(host, 0).front();
    // Simulates the local user's click. The host applies the move and sends it to every client.
    ClickCell(host, cell);
    QCOMPARE(host.Board->At(cell.X, cell.Y), 0);
    QVERIFY(game.Client(0).Expect(Move(cell)));
    QVERIFY(game.Client(1).Expect(Move(cell)));
    // After the host's move the turn is back with seat 1.
    QCOMPARE(host.CurrentPlayer, 1);
    QVERIFY(boxes.Boxes.empty());
}

void TestHost::hostAndBotMovesReachEveryClient() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] {
        AddBot(*game.instance, QStringLiteral("Bot1"));
        AddBot(*game.instance, QStringLiteral("Bot2"));
        return game.Join("Ann") && game.Join("Bea");
    }));
    const QByteArrayList names{"Host", "Bot1", "Bot2", "Ann", "Bea"};
    // Two bots sit ahead of the clients, so Ann gets seat 3 and Bea seat 4.
    QVERIFY(game.Client(0).Expect(GameStart(10, 10, 3, names, 0)));
    QVERIFY(game.Client(1).Expect(GameStart(10, 10, 4, names, 0)));
    TMainForm& host = game.host;
    // The host moves, both bots answer at once, and the turn rests with the first client.
    CellMatrix replay(*host.Board);
    // `replay` was copied before this click, so it still holds the opening position.
    const TPoint hostCell = LegalCells(host, 0).front();
    ClickCell(host, hostCell);
    // Both bots move inside the click, before it returns. Afterwards the turn rests with seat 3
    // and three moves are counted.
    QCOMPARE(host.CurrentPlayer, 3);
    QCOMPARE(game.Progress(), 3);
    // The three moves, replayed in order, give the host's board.
    QVERIFY(rules::PlaceDisc(&replay, 0, hostCell.X, hostCell.Y));
    // LastMoves is indexed by seat and holds each seat's most recent cell.
    QVERIFY(rules::PlaceDisc(&replay, 1, host.LastMoves[1].X, host.LastMoves[1].Y));
    QVERIFY(rules::PlaceDisc(&replay, 2, host.LastMoves[2].X, host.LastMoves[2].Y));
    QVERIFY(replay.Cells() == host.Board->Cells());
    // Each client receives the three moves back to back, in the order they were played.
    const QByteArray expected = Move(hostCell) + Move(host.LastMoves[1]) + Move(host.LastMoves[2]);
    QVERIFY(game.Client(0).Expect(expected));
    QVERIFY(game.Client(1).Expect(expected));
    QVERIFY(boxes.Boxes.empty());
}

void TestHost::connectionDuringTheGameIsTurnedAwayButHearsTheMoves() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann"); }));
    QVERIFY(game.Client(0).WaitForBytes(1));
    game.Client(0).Received.clear();
    TMainForm& host = game.host;

    // Connects after the game has begun. The host answers with the BUZY token, spelled as the
    // protocol spells it, and gives it no seat: there are still two players.
    auto late = Peer::ConnectTo(game.port);
    QVERIFY(late);
    QVERIFY(late->Expect("[BUZY]"));
    QCOMPARE(host.Players.size(), size_t(2));

    const TPoint cell = LegalCells(host, 0).front();
    ClickCell(host, cell);
    // Although it has no seat, the turned-away connection gets every move broadcast from then on.
    QVERIFY(late->Expect(Move(cell)));
    QVERIFY(game.Client(0).Expect(Move(cell)));

    // A move from the turned-away connection counts for nothing, and nobody hears of it.
    const TPoint annCell = LegalCells(host, 1).front();
    const int before = game.Progress();
    late->Send(Move(annCell));
    QVERIFY(NothingMoreArrives(game.Client(0)));
    QCOMPARE(game.Progress(), before);
    // -1 marks an empty cell; the move from the connection without a seat left the board
    // unchanged.
    QCOMPARE(host.Board->At(annCell.X, annCell.Y), -1);

    // Its client's move reaches it too.
    game.Client(0).Send(Move(annCell));
    // Ann's move, sent while it was her turn, is passed on to the connection without a seat as
    // well.
    QVERIFY(late->Expect(Move(annCell)));

    late->Socket->disconnectFromHost();
    // Losing a connection without a seat only writes its address to the status line. The board,
    // the playing state and the listening socket stay as they were.
    QVERIFY(QTest::qWaitFor([&] { return host.StatusText() == QStringLiteral("Client with address \"127.0.0.1\" disconnected"); }, WaitMs));
    QVERIFY(host.Board);
    QCOMPARE(host.HostState, uint8_t(HostPlaying));
    QVERIFY(host.ServerSocket1->Active());
    QVERIFY(boxes.Boxes.empty());
}

// Runs the full-house check once while the lobby is open and once after the game has begun.
void TestHost::ninthConnectionIsClosedWithNothingWritten_data() {
    QTest::addColumn<bool>("inGame");
    QTest::newRow("in the lobby") << false;
    QTest::newRow("during the game") << true;
}

void TestHost::ninthConnectionIsClosedWithNothingWritten() {
    QFETCH(bool, inGame);
    BoxLog boxes;
    HostedGame game;
    std::unique_ptr<Peer> ninth;
    bool lobbyIntact = false;
    // The host plus MaxPlayers - 1 bots fill every seat, so the next connection finds none free.
    QVERIFY(game.Start(12, 12, [&] {
        for (int i = 1; i < MaxPlayers; ++i)
            AddBot(*game.instance, QStringLiteral("Bot%1").arg(i));
        // In the lobby case the extra connection is made while the dialog is still open, from
        // inside the seating callback.
        if (!inGame) {
            ninth = Peer::ConnectTo(game.port);
            // Returning false here makes Start report failure. The host has to close the extra
            // connection on its own.
            if (!ninth || !ninth->WaitForClose())
                return false;
            // The lobby is as it was: every seat, every line, the selection.
            lobbyIntact = game.instance->ServerForm->isVisible() && game.host.Players.size() == size_t(MaxPlayers) &&
                          game.instance->ServerForm->ListBox1->count() == MaxPlayers &&
                          game.host.ServerSocket1->Active() &&
                          game.host.StatusText() == QStringLiteral("Client with address \"127.0.0.1\" disconnected");
        }
        // In the in-game case nothing beyond the bots is seated here.
        return true;
    }));
    // In the in-game case the host is the first mover, and the full game closes the extra
    // connection instead of sending BUZY.
    if (inGame) {
        QCOMPARE(game.host.CurrentPlayer, 0);
        ninth = Peer::ConnectTo(game.port);
        QVERIFY(ninth);
        QVERIFY(ninth->WaitForClose());
        QVERIFY(game.host.Board);
    } else {
        QVERIFY(lobbyIntact);
        // The lobby selection is still on row 0, the default Start selected.
        QCOMPARE(game.instance->ServerForm->ListBox1->currentRow(), 0);
    }
    // In both cases the extra connection was closed without a single byte written to it.
    QVERIFY(ninth->Received.isEmpty());
    QCOMPARE(game.host.Players.size(), size_t(MaxPlayers));
    QVERIFY(boxes.Boxes.empty());
}

// "empty" is the placeholder name of a seat not yet named. "connected" and "named" are the status
// texts after the connection and after the last name, in the chosen language.
void TestHost::clientTakesASeatAndNamesIt_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<QString>("named");
    QTest::newRow("English") << false << QStringLiteral("Empty")
                             << QStringLiteral("Somebody trying to connect will be color \"yellow\"")
                             << QStringLiteral("Client \"yellow\" send name - \"Bob\"");
    QTest::newRow("Russian") << true << QStringLiteral("Пусто")
                             << QStringLiteral("Кто-то лезет соединяться, будет цветом \"yellow\"")
                             << QStringLiteral("Клиент \"yellow\" прислал имя - \"Bob\"");
}

// A client gets the next seat and the hello; each name it sends renames the seat and adds a line
// to both lists.
void TestHost::clientTakesASeatAndNamesIt() {
    QFETCH(bool, russian);
    QFETCH(QString, empty);
    QFETCH(QString, connected);
    QFETCH(QString, named);
    BoxLog boxes;
    HostedGame game;
    // The language is set before Start, so every text produced while the lobby runs uses it.
    game.host.Russian = russian;
    TServerForm* dialog = game.instance->ServerForm;
    // Both flags start at the opposite of the expected value, so an early return from the callback
    // makes the checks fail.
    bool startEnabledBefore = true;
    bool startEnabledAfter = false;
    QString statusOnConnect, seatNameBeforeNaming, statusAfterNames;
    int linesBeforeNaming = -1;
    QStringList dialogLines, mainLines;
    QVERIFY(game.Start(10, 10, [&] {
        // With only the host seated, BitBtn1 is disabled; it becomes enabled once a client is
        // seated.
        startEnabledBefore = dialog->BitBtn1->isEnabled();
        auto ann = Peer::ConnectTo(game.port);
        // On connection the host sends the HELLO token. Without it, seating counts as failed.
        if (!ann || !ann->Expect("[HELLO]"))
            return false;
        startEnabledAfter = dialog->BitBtn1->isEnabled();
        statusOnConnect = game.host.StatusText();
        // The seat exists at once with the placeholder name, before any name has come.
        seatNameBeforeNaming = game.host.Players.back()->Name;
        linesBeforeNaming = dialog->ListBox1->count();
        ann->Send("[Ann]");
        // Each name adds one line: the first makes two lines and the second three. The earlier
        // line is kept, not replaced.
        if (!QTest::qWaitFor([&] { return dialog->ListBox1->count() == 2; }, WaitMs))
            return false;
        ann->Send("[Bob]");
        if (!QTest::qWaitFor([&] { return dialog->ListBox1->count() == 3; }, WaitMs))
            return false;
        for (int i = 0; i < 3; ++i) {
            dialogLines << dialog->ListBox1->item(i)->text();
            mainLines << game.host.ListBox1->item(i)->text();
        }
        statusAfterNames = game.host.StatusText();
        // Moved into the game's clients, so it stays connected after the callback and becomes
        // Client(0).
        game.clients.push_back(std::move(ann));
        return true;
    }));
    QVERIFY(!startEnabledBefore);
    QVERIFY(startEnabledAfter);
    QCOMPARE(statusOnConnect, connected);
    QCOMPARE(seatNameBeforeNaming, empty);
    QCOMPARE(linesBeforeNaming, 1); // a seat shows only once its name has come
    // Both names keep a line in both lists, with the seat's colour each time.
    QCOMPARE(dialogLines, (QStringList{"Host(red)", "Ann(yellow)", "Bob(yellow)"}));
    QCOMPARE(mainLines, dialogLines);
    QCOMPARE(statusAfterNames, named);
    QCOMPARE(game.host.Players.size(), size_t(2));
    // The seat itself carries only the latest name.
    QCOMPARE(game.host.Players[1]->Name, QStringLiteral("Bob"));
    // The game start carries the latest name, Bob.
    QVERIFY(game.Client(0).Expect(GameStart(10, 10, 1, {"Host", "Bob"}, 0)));
    QVERIFY(boxes.Boxes.empty());
}

void TestHost::clientWithoutANameKeepsTheEmptyName() {
    BoxLog boxes;
    HostedGame game;
    std::unique_ptr<Peer> silent;
    int lines = -1;
    QVERIFY(game.Start(10, 10, [&] {
        if (!game.Join("Ann"))
            return false;
        // This connection takes a seat but never sends a name.
        silent = Peer::ConnectTo(game.port);
        lines = game.instance->ServerForm->ListBox1->count();
        // A third player proves the silent connection was seated.
        return silent && silent->Expect("[HELLO]") && game.host.Players.size() == 3;
    }));
    QCOMPARE(lines, 2); // the unnamed seat has no line
    // The unnamed seat (seat 2) goes into every game start with the placeholder name "Empty".
    QVERIFY(silent->Expect(GameStart(10, 10, 2, {"Host", "Ann", "Empty"}, 0)));
    QVERIFY(game.Client(0).Expect(GameStart(10, 10, 1, {"Host", "Ann", "Empty"}, 0)));
    // The main list shows the unnamed seat with its colour, although the dialog list never had a
    // line for it.
    QCOMPARE(game.host.ListBox1->item(2)->text(), QStringLiteral("Empty(lime)"));
}

void TestHost::cancellingTheSetupDropsTheSeatedClients() {
    BoxLog boxes;
    HostedGame game;
    // confirm false: the dialog must end rejected, and Start still succeeds if both clients were
    // seated.
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 0, false));
    // Cancelling the setup closes every seated client, and no game start reaches them.
    QVERIFY(game.Client(0).WaitForClose());
    QVERIFY(game.Client(1).WaitForClose());
    QVERIFY(game.Client(0).Received.isEmpty());
    // The host stops listening, builds no board and returns to the lobby state with its start
    // action enabled again.
    QVERIFY(!game.host.ServerSocket1->Active());
    QVERIFY(!game.host.Board);
    QCOMPARE(game.host.HostState, uint8_t(HostLobby));
    QVERIFY(game.host.GameStartServer->isEnabled());
    QVERIFY(game.instance->ServerForm->BitBtn3->isEnabled());
    QVERIFY(boxes.Boxes.empty());
}

// The user's stop: every client is dropped at once, and the host hears nothing of it.
void TestHost::stoppingTheGameDropsEveryClientSilently() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }));
    // A turned-away connection is dropped by the stop as well.
    auto late = Peer::ConnectTo(game.port);
    QVERIFY(late && late->Expect("[BUZY]"));
    // The status is captured before the stop. Seeing it unchanged afterwards shows the host
    // reported none of the disconnections.
    const QString status = game.host.StatusText();
    game.host.GameStop->trigger();
    for (Peer* peer : {&game.Client(0), &game.Client(1), late.get()})
        QVERIFY(peer->WaitForClose());
    // Gives any disconnect handling a moment to run before the status is checked.
    QTest::qWait(30);
    QVERIFY(!game.host.Board);
    QVERIFY(!game.host.ServerSocket1->Active());
    QCOMPARE(game.host.StatusText(), status);
    QVERIFY(boxes.Boxes.empty());
}

// The lobby's status text is tested on its own because it differs from the in-game text tested
// below.
void TestHost::clientLostInTheLobbyCancelsTheSetup_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("English") << false << QStringLiteral("Client: \"Ann(yellow)\" disconnected. Game will be stopped")
                             << QStringLiteral("Error")
                             << QStringLiteral("Client: \"Ann(yellow)\" disconnected. Game stopped.");
    QTest::newRow("Russian") << true << QStringLiteral("Клиент: \"Ann(yellow)\" отсоединился. Игра будет остановлена")
                             << QStringLiteral("Ошибка")
                             << QStringLiteral("Клиент: \"Ann(yellow)\" отсоединился. Игра остановлена.");
}

void TestHost::clientLostInTheLobbyCancelsTheSetup() {
    QFETCH(bool, russian);
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    BoxLog boxes;
    HostedGame game;
    game.host.Russian = russian;
    bool closed = false;
    // Start's result is left unchecked. The host closes the dialog itself, so it ends rejected
    // while confirm is true, and Start reports false by design.
    game.Start(10, 10, [&] {
        if (!game.Join("Ann"))
            return false;
        // The client leaves while the setup dialog is still open.
        game.Client(0).Socket->disconnectFromHost();
        // Waits for the host to close the setup dialog itself.
        closed = QTest::qWaitFor([&] { return !game.instance->ServerForm->isVisible(); }, WaitMs);
        return true;
    });
    QVERIFY(closed);
    QCOMPARE(game.dialogResult, int(QDialog::Rejected));
    // Exactly one box is shown: its icon is Information, its caption is the error caption and its
    // text names the lost seat with its colour.
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QVERIFY(boxes.Boxes[0].Icon == MsgIcon::Information);
    QCOMPARE(boxes.Boxes[0].Text, box);
    QCOMPARE(boxes.Boxes[0].Caption, caption);
    QCOMPARE(game.host.StatusText(), status);
    QVERIFY(!game.host.ServerSocket1->Active());
    QVERIFY(!game.host.Board);
    // The dialog's seat list is emptied, and the host is back in the lobby state with no board and
    // no listening socket.
    QCOMPARE(game.instance->ServerForm->ListBox1->count(), 0);
    QCOMPARE(game.host.HostState, uint8_t(HostLobby));
}

void TestHost::clientLostDuringTheGameStopsIt_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("English") << false << QStringLiteral("Client: \"Ann(yellow)\" disconnected. Game will be stopped")
                             << QStringLiteral("Error")
                             << QStringLiteral("Client: \"Ann(yellow)\" disconnected. Game stoped.");
    QTest::newRow("Russian") << true << QStringLiteral("Клиент: \"Ann(yellow)\" отсоединился. Игра будет остановлена")
                             << QStringLiteral("Ошибка")
                             << QStringLiteral("Клиент: \"Ann(yellow)\" отсоединился. Игра остановлена.");
}

void TestHost::clientLostDuringTheGameStopsIt() {
    QFETCH(bool, russian);
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    BoxLog boxes;
    HostedGame game;
    game.host.Russian = russian;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }));
    // Waits for Bea's game start, so the loss clearly happens during play.
    QVERIFY(game.Client(1).WaitForBytes(1));
    // Ann leaves during play. The host then stops the game and closes Bea's connection too.
    game.Client(0).Socket->disconnectFromHost();
    QVERIFY(game.Client(1).WaitForClose());
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QVERIFY(boxes.Boxes[0].Icon == MsgIcon::Information);
    QCOMPARE(boxes.Boxes[0].Text, box);
    QCOMPARE(boxes.Boxes[0].Caption, caption);
    QCOMPARE(game.host.StatusText(), status);
    QVERIFY(!game.host.Board);
    QVERIFY(!game.host.ServerSocket1->Active());
    // After the stop the menu allows a new start again but no stop.
    QVERIFY(!game.host.GameStop->isEnabled());
    QVERIFY(game.host.GameStartServer->isEnabled());
}

// Each row sends a move that must be ignored while Ann (seat 1) holds the turn. The senders are
// Bea, a turned-away connection, Bea's start completed by Ann, and Ann herself with an occupied or
// an off-board cell followed by a legal one.
void TestHost::moveThatMayNotBeAppliedIsNeitherAppliedNorPassedOn_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("what");
    QTest::newRow("legal cell from a client out of turn") << "Bea" << "legal";
    QTest::newRow("move begun by a client out of turn, ended by the mover") << "Bea+Ann" << "legal";
    QTest::newRow("legal cell from a turned-away connection") << "late" << "legal";
    QTest::newRow("occupied cell from the mover, then a legal one in the same read") << "Ann" << "occupied";
    QTest::newRow("cell outside the board from the mover") << "Ann" << "outside";
}

void TestHost::moveThatMayNotBeAppliedIsNeitherAppliedNorPassedOn() {
    QFETCH(QString, sender);
    QFETCH(QString, what);
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    auto late = Peer::ConnectTo(game.port);
    QVERIFY(late && late->Expect("[BUZY]"));
    for (int i : {0, 1}) {
        QVERIFY(game.Client(i).WaitForBytes(1));
        game.Client(i).Received.clear();
    }
    TMainForm& host = game.host;
    QCOMPARE(host.CurrentPlayer, 1);
    // A snapshot of every cell, compared after the bad input to show that nothing was placed.
    const QVector<int32_t> board = Cells(host);
    const TPoint legal = LegalCells(host, 1).front();

    if (what == "occupied") {
        // The legal move follows the occupied one in the same send. It is not applied either, so
        // the rest of that read is dropped after the rejected move.
        game.Client(0).Send(Move(OccupiedCell(host)) + Move(legal));
    } else if (what == "outside") {
        // (99, -1) lies off a 10 x 10 board on both axes.
        game.Client(0).Send(Move({99, -1}) + Move(legal));
    } else if (sender == "Bea") {
        game.Client(1).Send(Move(legal));
    } else if (sender == "late") {
        late->Send(Move(legal));
    } else { // "Bea+Ann": Bea sends the beginning, the mover the cell
        // Bea's [XY] must not prime a move that Ann's coordinates would then complete.
        game.Client(1).Send("[XY]");
        QTest::qWait(30);
        game.Client(0).Send("[" + QByteArray::number(legal.X) + "][" + QByteArray::number(legal.Y) + "]");
    }
    // A wrongly accepted move would show up within this wait, as a board change or a broadcast.
    QTest::qWait(100);
    // The board, the turn and the playing state are all unchanged, and nobody was sent anything.
    QCOMPARE(Cells(host), board);
    QCOMPARE(host.CurrentPlayer, 1);
    QCOMPARE(host.HostState, uint8_t(HostPlaying));
    QVERIFY(game.Client(0).Received.isEmpty());
    QVERIFY(game.Client(1).Received.isEmpty());
    QVERIFY(late->Received.isEmpty());
    QVERIFY(boxes.Boxes.empty());

    // The mover's proper move is taken afterwards as usual.
    game.Client(0).Send(Move(legal));
    // After the rejected input Ann's own stream starts fresh, and a whole move is applied and
    // broadcast as usual.
    QVERIFY(game.Client(1).Expect(Move(legal)));
    QVERIFY(late->Expect(Move(legal)));
    QCOMPARE(host.Board->At(legal.X, legal.Y), 1);
    // The accepted move passes the turn to seat 2.
    QCOMPARE(host.CurrentPlayer, 2);
}

// "bad" is a stream that contains one non-number token. "stateAfter" is the host state the error
// leaves behind, and "restartWithXY" says whether the retry needs a new [XY].
void TestHost::nonNumberShowsTheConversionErrorAndTheNextReadWorks_data() {
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("restartWithXY");
    // The column 2 is accepted and "b" fails as the row. The state goes back to HostPlaying and
    // the trailing [XY] is not read, so the retry must begin with [XY].
    QTest::newRow("row") << QByteArray("[XY][2][b][XY]") << QStringLiteral("\"b\" is not a valid integer value")
                         << int(HostPlaying) << true;
    // "1 " fails as the column because the trailing space is not accepted. The state stays
    // HostAwaitX, and the trailing [XY] is not taken as a column either, since that would show a
    // second box.
    QTest::newRow("column: the state waits for it still") << QByteArray("[XY][1 ][XY]")
                                                          << QStringLiteral("\"1 \" is not a valid integer value")
                                                          << int(HostAwaitX) << false;
    // An empty token also fails the conversion, leaving the host still waiting for the column.
    QTest::newRow("empty token") << QByteArray("[XY][][XY]") << QStringLiteral("\"\" is not a valid integer value")
                                 << int(HostAwaitX) << false;
}

void TestHost::nonNumberShowsTheConversionErrorAndTheNextReadWorks() {
    QFETCH(QByteArray, bad);
    QFETCH(QString, message);
    QFETCH(int, stateAfter);
    QFETCH(bool, restartWithXY);
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    QVERIFY(game.Client(1).WaitForBytes(1));
    game.Client(1).Received.clear();
    TMainForm& host = game.host;
    const QVector<int32_t> board = Cells(host);

    game.Client(0).Send(bad);
    // The conversion error appears as a message box, so wait for it.
    QVERIFY(QTest::qWaitFor([&] { return !boxes.Boxes.empty(); }, WaitMs));
    QCOMPARE(boxes.Texts(), QStringList{message});
    // The box carries the application title, not an error caption.
    QCOMPARE(boxes.Boxes[0].Caption, ApplicationTitle);
    QCOMPARE(int(host.HostState), stateAfter);
    QCOMPARE(Cells(host), board);

    const TPoint legal = LegalCells(host, 1).front();
    const QByteArray cell = "[" + QByteArray::number(legal.X) + "][" + QByteArray::number(legal.Y) + "]";
    // The retry matches the state left behind: a full move from HostPlaying, or just the two
    // numbers from HostAwaitX.
    game.Client(0).Send(restartWithXY ? "[XY]" + cell : cell);
    QVERIFY(game.Client(1).Expect(Move(legal)));
    QCOMPARE(host.Board->At(legal.X, legal.Y), 1);
    // The retry raises no second box.
    QCOMPARE(boxes.Boxes.size(), size_t(1));
}

// A client's move cut at every byte position into two reads is applied once and passed on whole.
void TestHost::moveCutAtEveryBytePositionIsAppliedOnce() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(20, 20, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    for (int i : {0, 1}) {
        QVERIFY(game.Client(i).WaitForBytes(1));
        game.Client(i).Received.clear();
    }
    TMainForm& host = game.host;
    // The original read handler is copied into the wrapper, so each read is counted and then
    // handled as before.
    int reads = 0;
    const auto read = host.ServerSocket1->OnClientRead;
    host.ServerSocket1->OnClientRead = [&reads, read](TServerClientWinSocket* s) {
        ++reads;
        read(s);
    };
    // A fixed seed makes the sequence of chosen cells the same on every run.
    std::mt19937 random(5);
    // `cut` runs from 0 to the full length of the move. The stop check comes after a cell is
    // chosen because the move's length depends on how many digits the cell's numbers have.
    for (int cut = 0;; ++cut) {
        QCOMPARE(host.CurrentPlayer, 1);
        const std::vector<TPoint> legal = LegalCells(host, 1);
        const TPoint cell = legal[random() % legal.size()];
        const QByteArray move = Move(cell);
        if (cut > move.size())
            break;
        const int before = game.Progress();
        const int readsBefore = reads;
        // A cut of 0 sends nothing, so there is no read to wait for.
        game.Client(0).Send(move.left(cut));
        if (cut > 0)
            QVERIFY(QTest::qWaitFor([&] { return reads > readsBefore; }, WaitMs));
        // Only the uncut move (cut equal to its length) may be applied before the second part
        // arrives.
        QCOMPARE(game.Progress(), before + (cut == move.size() ? 1 : 0));
        // When cut equals the length, the second part is empty.
        game.Client(0).Send(move.mid(cut));
        QVERIFY(game.Client(1).Expect(move));
        QCOMPARE(game.Progress(), before + 1);
        QCOMPARE(host.Board->At(cell.X, cell.Y), 1);
        // The others move on, whole, until it is Ann's turn again.
        while (host.Board && host.CurrentPlayer != 1) {
            const std::vector<TPoint> next = LegalCells(host, host.CurrentPlayer);
            QVERIFY(!next.empty());
            // Seat 2 is Bea's connection. The only other seat besides Ann's is the host's, which
            // is played by a click.
            if (host.CurrentPlayer == 2) {
                game.Client(1).Send(Move(next.front()));
                QVERIFY(game.Client(0).Expect(Move(next.front())));
            } else {
                ClickCell(host, next.front());
                QVERIFY(game.Client(0).Expect(Move(next.front())));
                QVERIFY(game.Client(1).Expect(Move(next.front())));
            }
        }
        QVERIFY(host.Board);
    }
    QVERIFY(boxes.Boxes.empty());
}

// Each connection keeps its own unfinished token: the start of a move from the mover and the
// end bytes from another client do not form a move.
void TestHost::unfinishedTokensOfTwoClientsDoNotMix() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    QVERIFY(game.Client(1).WaitForBytes(1));
    game.Client(1).Received.clear();
    TMainForm& host = game.host;
    const TPoint legal = LegalCells(host, 1).front();
    const QByteArray column = QByteArray::number(legal.X);
    const QByteArray row = QByteArray::number(legal.Y);

    // Ann sends [XY] and only the first digit of the column.
    game.Client(0).Send("[XY][" + column.left(1));
    QTest::qWait(30);
    // Bea sends the rest of Ann's move. Added to Ann's carry-over it would make a move, but it
    // reaches Bea's own connection instead.
    game.Client(1).Send(column.mid(1) + "][" + row + "]");
    QTest::qWait(60);
    // Nothing was placed, and Bea heard nothing.
    QCOMPARE(host.Board->At(legal.X, legal.Y), -1);
    QVERIFY(game.Client(1).Received.isEmpty());

    // Ann finishes her own token, and only then is the move applied and passed on.
    game.Client(0).Send(column.mid(1) + "][" + row + "]");
    QVERIFY(game.Client(1).Expect(Move(legal)));
    QCOMPARE(host.Board->At(legal.X, legal.Y), 1);
}

// A client that sends far more than a work buffer without ever closing its token costs the host
// no more than one buffer of carry-over, and its stream goes on normally behind it.
void TestHost::floodWithoutClosingBracketStaysBounded() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 1));
    QVERIFY(game.Client(1).WaitForBytes(1));
    game.Client(1).Received.clear();
    TMainForm& host = game.host;
    // Ann connected first, so she is connection 0. QPointer keeps the wrapper from reading Ann's
    // connection after it has been deleted.
    QPointer<TServerClientWinSocket> ann = host.ServerSocket1->Connections(0);
    qsizetype largestCarry = 0;
    int reads = 0;
    const auto read = host.ServerSocket1->OnClientRead;
    host.ServerSocket1->OnClientRead = [&](TServerClientWinSocket* s) {
        ++reads;
        read(s);
        // After each read, Carry holds Ann's unfinished bytes. The largest amount seen over all
        // reads is kept.
        if (ann)
            largestCarry = std::max(largestCarry, ann->Carry.size());
    };
    const TPoint legal = LegalCells(host, 1).front();
    // 3 MiB of digits sit in a single unclosed token. The host drops that token with no conversion
    // box and stays waiting for a column. The next two tokens are then read as the legal column
    // and row, and the final "]" is extra.
    game.Client(0).Send("[XY][" + QByteArray(3 * 1024 * 1024, '7') + "][" + QByteArray::number(legal.X) + "][" +
                        QByteArray::number(legal.Y) + "]");
    // The generous timeout covers the large transfer.
    QVERIFY(game.Client(1).Expect(Move(legal), 60000));
    QCOMPARE(host.Board->At(legal.X, legal.Y), 1);
    // The flood arrived in more than one read, and Carry stayed below one receive buffer
    // throughout.
    QVERIFY(reads > 1);
    QVERIFY(largestCarry > 0);
    QVERIFY(largestCarry < ReceiveBufferSize);
    QVERIFY(boxes.Boxes.empty());
}

// While one batch is handled (a message box, a bot letting messages run) the read event is
// detached for every connection; what another client sends meanwhile is read afterwards, although
// the socket announces nothing new.
void TestHost::bytesThatCameWhileDetachedAreReadOnceAttached() {
    BoxLog boxes;
    HostedGame game;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann") && game.Join("Bea"); }, 2));
    QVERIFY(game.Client(0).WaitForBytes(1));
    game.Client(0).Received.clear();
    TMainForm& host = game.host;
    QCOMPARE(host.CurrentPlayer, 2);
    TServerClientWinSocket* bea = host.ServerSocket1->Connections(1);
    const TPoint legal = LegalCells(host, 2).front();

    // With the read event detached, Bea's move only collects in the socket's receive buffer.
    host.ServerSocket1->DetachRead();
    game.Client(1).Send(Move(legal));
    // The whole move is waiting in the buffer, yet it is still unapplied after a further short
    // pause.
    QVERIFY(QTest::qWaitFor([&] { return bea->ReceiveLength() == Move(legal).size(); }, WaitMs));
    QTest::qWait(20);
    QCOMPARE(host.Board->At(legal.X, legal.Y), -1);
    // Re-attaching must read what is already waiting, because the socket sends no new notification
    // for those bytes.
    host.ServerSocket1->AttachRead();
    QVERIFY(game.Client(0).Expect(Move(legal)));
    QCOMPARE(host.Board->At(legal.X, legal.Y), 2);
}

// A stop and a new lobby can come while a batch is handled (a bot letting messages run); the
// new lobby must hear its clients although that batch has not re-attached the read event yet.
void TestHost::newLobbyAfterAStopInTheMiddleOfABatchReadsNames() {
    BoxLog boxes;
    // A bare instance with no setup dialog, so that the lobby can be stopped and reopened
    // directly.
    auto instance = MakeInstance();
    TMainForm& host = *instance->MainForm;
    QVERIFY(StartListening(*instance, QStringLiteral("Host")) > 0);
    // Detaching the read event, as a batch in progress would, and then stopping leaves the event
    // detached.
    host.ServerSocket1->DetachRead();
    host.GameStopExecute();
    // Listening again must restore reading, or the join below could never deliver its name.
    const int port = StartListening(*instance, QStringLiteral("Host"));
    QVERIFY(port > 0);
    const auto peer = JoinLobby(*instance, port, "Ann");
    QVERIFY(peer);
    QCOMPARE(host.Players.size(), size_t(2));
    QCOMPARE(host.Players[1]->Name, QStringLiteral("Ann"));
}

// The first text is for the connection without a seat, named by its address. The second is for
// Ann's seat, named by name and colour. The English caption is lowercase "error".
void TestHost::socketErrorOfAConnectionWithoutSeatNamesItsAddress_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English") << false
                             << QStringList{"Something happened during data exchange with the client \"127.0.0.1\"",
                                            "Something happened during data exchange with the client \"Ann\"(yellow)"}
                             << QStringLiteral("error");
    QTest::newRow("Russian") << true
                             << QStringList{"Что-то случилось во время обмена данными с клиентом \"127.0.0.1\"",
                                            "Что-то случилось во время обмена данными с клиентом \"Ann\"(yellow)"}
                             << QStringLiteral("Ошибка");
}

void TestHost::socketErrorOfAConnectionWithoutSeatNamesItsAddress() {
    QFETCH(bool, russian);
    QFETCH(QStringList, texts);
    QFETCH(QString, caption);
    BoxLog boxes;
    HostedGame game;
    game.host.Russian = russian;
    QVERIFY(game.Start(10, 10, [&] { return game.Join("Ann"); }));
    auto late = Peer::ConnectTo(game.port);
    QVERIFY(late && late->Expect("[BUZY]"));
    TMainForm& host = game.host;
    QCOMPARE(host.ServerSocket1->ActiveConnections(), 2);
    // The error handler is called directly: first for the turned-away connection (connection 1),
    // then for Ann (connection 0). The box texts follow that order.
    host.ServerSocket1ClientError(host.ServerSocket1->Connections(1), QStringLiteral("reset"));
    host.ServerSocket1ClientError(host.ServerSocket1->Connections(0), QStringLiteral("reset"));
    QCOMPARE(boxes.Texts(), texts);
    QCOMPARE(boxes.Boxes[1].Caption, caption);
    // The status line says it in English whatever the language.
    QCOMPARE(host.StatusText(), QStringLiteral("Something happened during data exchange with the client \"Ann\"(yellow)"));
    QVERIFY(host.Board);
    // A socket error only reports: the board stays, and both connections remain open.
    QCOMPARE(host.ServerSocket1->ActiveConnections(), 2);
}

// "cannibals" picks item 1 of RadioGroup2 in the setup dialog instead of item 0, and the host
// shows it as the check state of N13.
void TestHost::wholeGameAgainstSevenBots_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("cannibals");
    QTest::newRow("12 x 12, devil") << 12 << 12 << false;
    QTest::newRow("12 x 12, cannibals") << 12 << 12 << true;
    QTest::newRow("50 x 30, devil") << 50 << 30 << false;
}

// The host's own seat (played here by a fixed-seed choice of legal cells) against seven bots,
// to the end of the game, which the host finds by itself.
void TestHost::wholeGameAgainstSevenBots() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, cannibals);
    BoxLog boxes;
    HostedGame game;
    TMainForm& host = game.host;
    CellMatrix last(width, height);
    int moves = 0;
    // Fires once for each applied move. The board is copied each time, so the last position
    // survives after the game ends and Board is gone. A value of 0 is skipped because it marks a
    // reset, not a move.
    QObject::connect(host.CGauge1, &QProgressBar::valueChanged, host.CGauge1, [&](int value) {
        if (value > 0 && host.Board) {
            last.CopyFrom(*host.Board);
            ++moves;
        }
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(game.Start(width, height, [&] {
        game.instance->ServerForm->RadioGroup2->SetItemIndex(cannibals ? 1 : 0);
        for (int i = 1; i < MaxPlayers; ++i)
            AddBot(*game.instance, QStringLiteral("Bot%1").arg(i));
        return true;
    }));
    QCOMPARE(host.N13->isChecked(), cannibals);
    // A fixed seed makes the host's choices, and so the whole game, repeat on every run.
    std::mt19937 random(11);
    // Each click lets all seven bots answer before it returns, so the turn must be back with the
    // host whenever the loop checks. The loop ends when the host ends the game by itself and drops
    // the board.
    while (host.Board) {
        QVERIFY2(host.CurrentPlayer == host.LocalPlayer, "a bot seat did not move");
        const std::vector<TPoint> legal = LegalCells(host, 0);
        QVERIFY(!legal.empty());
        ClickCell(host, legal[random() % legal.size()]);
    }
    qInfo("%d x %d, eight seats: %d moves in %lld ms", width, height, moves, static_cast<long long>(clock.elapsed()));
    // The moves counted by the signal match the gauge's final count.
    QCOMPARE(moves, host.CGauge1->Progress());
    // The game ended either with no empty (-1) cell left or with CountLegalMoves finding no move
    // on the last board.
    QVERIFY(rules::CountDiscs(&last, -1) == 0 || rules::CountLegalMoves(&last, -1, MaxPlayers) == 0);
    // At the end the host shows GraphForm, disables stop and closes its listening socket.
    QVERIFY(game.instance->GraphForm->isVisible());
    QVERIFY(!host.GameStop->isEnabled());
    QVERIFY(!host.ServerSocket1->Active());
    QVERIFY(boxes.Boxes.empty());
}

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHost)
#include "test_host.moc"
