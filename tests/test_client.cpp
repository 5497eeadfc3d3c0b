// The client side with a scripted host: a raw listening socket on 127.0.0.1 that checks the
// exact bytes the client writes and feeds it the game start and moves, whole, cut and wrong.

#include "NetTestKit.h"

#include "graph/GraphForm.h"
#include "net/Messages.h"

#include <QtTest>

using namespace nettest;

namespace {
// A client instance connected to a scripted host.
struct ClientGame {
    // Members are built in declaration order, so the scripted host is listening before the
    // instance exists and `client` binds to an instance already made; destruction runs the other
    // way, dropping the peer and the instance before the listener.
    ScriptedHost scripted;
    std::unique_ptr<DorvexInstance> instance = MakeInstance();
    TMainForm& client = *instance->MainForm;
    // Null until Connect accepts a peer; each reconnect assigns a new peer, which destroys the
    // previous one.
    std::unique_ptr<Peer> host;

    // Connects (again) and waits until the client has taken the connection.
    bool Connect(const QString& nickname = QStringLiteral("Me")) {
        // Dials the scripted port, takes the accepted peer, then waits up to WaitMs for
        // ClientJoined; a null peer returns false at once through the short-circuit, and a timeout
        // also gives false, so QVERIFY fails the test.
        ConnectClient(*instance, scripted.Port(), nickname);
        host = scripted.Accept();
        return host && QTest::qWaitFor([this] { return client.ClientState == ClientJoined; }, WaitMs);
    }
    // Connects and exchanges hello and name.
    bool Join() { return Connect() && Greet(); }
    // The reply is checked against the literal "[Me]", so Greet only passes for a client that
    // connected with the default nickname.
    bool Greet() {
        host->Send("[HELLO]");
        return host->Expect("[Me]");
    }
    // Sends `bytes` and waits until `done` holds (the test checks what it needs afterwards).
    void Feed(const QByteArray& bytes, const std::function<bool()>& done) {
        // Sends first and then waits; a timeout only logs the first 60 bytes, leaving the caller
        // to check the state and fail if it matters.
        host->Send(bytes);
        if (!QTest::qWaitFor(done, WaitMs))
            qWarning("waited in vain after sending %s", bytes.left(60).constData());
    }
    bool Playing() const { return client.ClientState == ClientPlaying; }
};

// The game start for seat 1 of three on a 10 x 10 board, the host moving first.
QByteArray ThreeSeatStart(int firstMover = 0) { return GameStart(10, 10, 1, {"Host", "Me", "Bot"}, firstMover); }

// What a client's game looks like, to compare one start with another.
struct Snapshot {
    // A flat copy of every observable part of the game; the defaulted == compares member by
    // member, so two snapshots match only if state, sizes, seats, names, list lines and every cell
    // agree.
    int state, width, height, local, current, count;
    QStringList names, lines;
    QVector<int32_t> cells;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TMainForm& form) {
    // Braced initialisation follows the field order: the six scalars first, then the two lists
    // left empty to be filled below, then the cells.
    Snapshot s{form.ClientState, form.BoardWidth, form.BoardHeight, form.LocalPlayer, form.CurrentPlayer, form.PlayerCount,
               {}, {}, Cells(form)};
    for (const auto& p : form.Players)
        s.names << p->Name;
    // Lines are read in list order, so a swapped or renamed seat line also breaks equality.
    for (int i = 0; i < form.ListBox1->count(); ++i)
        s.lines << form.ListBox1->item(i)->text();
    return s;
}
} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestClient : public QObject {
    Q_OBJECT
private slots:
    void wholeGameStartInOneRead();
    void gameStartCutAtEveryBytePosition();
    void statusTextsAlongTheWay_data();
    void statusTextsAlongTheWay();
    void seatTwoOfThreeGetsItsNumberAndColours();
    void gameStartVariants_data();
    void gameStartVariants();
    void firstMover_data();
    void firstMover();
    void refusedMoveLeavesTheBoardAndDropsTheRestOfTheRead();
    void turnedAwayClientStaysConnectedAndComplainsPerToken();
    void gameStartOutOfRangeIsRefused_data();
    void gameStartOutOfRangeIsRefused();
    void lostConnectionDuringTheGameOnlyShowsTheStatus();
    void bytesThatCameWhileDetachedAreReadOnceAttached();
    void moveWrittenBeforeTheHostClosedIsAppliedFirst();
    void newConnectionStartsWithoutTheOldCarryOver();
    void connectionThatFailsAtOnce();
    void connectionRefusedLater();
    void connectByMachineName();
};

void TestClient::wholeGameStartInOneRead() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Connect());
    // While connected but not yet playing, both the start-server and the connect actions stay
    // disabled.
    QVERIFY(!game.client.GameStartServer->isEnabled());
    QVERIFY(!game.client.GameConnectToServer->isEnabled());
    QCOMPARE(game.client.StatusText(), QStringLiteral("Connection with server estabilished"));
    // Hello and the whole start arrive in one write; the client must still answer the hello with
    // its name before acting on the rest of the read.
    game.Feed("[HELLO]" + ThreeSeatStart(), [&] { return game.Playing(); });
    QVERIFY(game.host->Expect("[Me]"));

    TMainForm& c = game.client;
    QVERIFY(game.Playing());
    QCOMPARE(c.BoardWidth, 10);
    QCOMPARE(c.BoardHeight, 10);
    QCOMPARE(c.LocalPlayer, 1);
    QCOMPARE(c.CurrentPlayer, 0);
    QCOMPARE(c.PlayerCount, 3);
    QVERIFY(c.Board && c.ScratchBoard);
    // Three seats take 9 of the 100 cells; CountDiscs with -1 counts the empty cells, 91, which is
    // also the gauge maximum while progress starts at 0.
    QCOMPARE(c.Board->At(4, 4), 0);
    QCOMPARE(c.Board->At(5, 4), 1);
    QCOMPARE(c.Board->At(4, 5), 2);
    QCOMPARE(rules::CountDiscs(c.Board.get(), -1), 100 - 9);
    QCOMPARE(c.DrawGrid1->ColCount(), 10);
    QCOMPARE(c.DrawGrid1->RowCount(), 10);
    QCOMPARE(c.CGauge1->MaxValue(), 91);
    QCOMPARE(c.CGauge1->Progress(), 0);
    QCOMPARE(c.PickedColumn, -1);
    QCOMPARE(c.StatusText(), QStringLiteral("Game start"));
    QVERIFY(c.GameStop->isEnabled());
    // Seat lines read name and colour in seat order: red, yellow, lime.
    QCOMPARE(Take(c).lines, (QStringList{"Host(red)", "Me(yellow)", "Bot(lime)"}));
    QVERIFY(boxes.Boxes.empty());
}

// The same game start, cut into two reads at every byte position, gives the same game.
void TestClient::gameStartCutAtEveryBytePosition() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    // The reference game from one whole read; every cut below must reproduce exactly this
    // snapshot.
    const QByteArray start = ThreeSeatStart();
    game.Feed(start, [&] { return game.Playing(); });
    const Snapshot whole = Take(game.client);
    QCOMPARE(whole.state, int(ClientPlaying));

    int reads = 0;
    // Keeps the original read handler and wraps it, so reads can be counted while the client still
    // handles every byte.
    const auto read = game.client.ClientSocket1->OnRead;
    game.client.ClientSocket1->OnRead = [&reads, read] {
        ++reads;
        read();
    };
    // cut runs from 0, where the first part is empty, to start.size(), where the whole start goes
    // first and the rest is empty.
    for (int cut = 0; cut <= start.size(); ++cut) {
        // Every cut reconnects, and the snapshot comparison shows that a new connection rebuilds
        // the game rather than keeping the previous one.
        QVERIFY(game.Join());
        const int before = reads;
        game.host->Send(start.left(cut));
        // An empty first part triggers no read, so waiting for one only makes sense when bytes
        // were sent.
        if (cut > 0)
            QVERIFY(QTest::qWaitFor([&] { return reads > before; }, WaitMs));
        // Any strict prefix must leave the client not yet playing; only the complete start reaches
        // ClientPlaying.
        QCOMPARE(game.Playing(), cut == start.size());
        // At the last cut the remainder is empty and the wait returns at once because the client
        // is already playing.
        game.Feed(start.mid(cut), [&] { return game.Playing(); });
        if (!(Take(game.client) == whole))
            QFAIL(qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
    QVERIFY(boxes.Boxes.empty());
}

// Rows pair a language with the expected status after connecting (index 0), after each of the
// seven steps (1 to 7) and after the host closes (the last).
void TestClient::statusTextsAlongTheWay_data() {
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("English") << false
                             << QStringList{"Connection with server estabilished", "Server send hello-message !",
                                            "Wait while receive board width...", "Wait while receive our number...",
                                            "Wait while receive player-list...", "Receive player-list...", "Game start",
                                            "Wait move...", "Connection with server closed"};
    QTest::newRow("Russian") << true
                             << QStringList{"Соединение с сервером установлено", "Сервер прислал приветствие !",
                                            "Ждём ширину доски...", "Ждём получения нашего номера...",
                                            "Ждём получения списка игроков...", "Получаем список игроков...",
                                            "Игра началась", "Ждём ход...", "Соединение с сервером разорвано"};
}

// Each step of the game start, read on its own, leaves its status text.
void TestClient::statusTextsAlongTheWay() {
    QFETCH(bool, russian);
    QFETCH(QStringList, statuses);
    BoxLog boxes;
    ClientGame game;
    TMainForm& c = game.client;
    // Set before connecting, so even the first status comes in the chosen language.
    c.Russian = russian;
    QVERIFY(game.Connect());
    QCOMPARE(c.StatusText(), statuses[0]);
    // Steps end on token boundaries; "[XY]" with no coordinates after it leaves the client waiting
    // for the rest of a move.
    const QByteArrayList steps{"[HELLO]", "[WH]", "[10][10][NUMBER]", "[1][LIST]", "[Host][Me][Bot]", "[FIRSTMOVE][0][START]",
                               "[XY]"};
    for (int i = 0; i < steps.size(); ++i) {
        const QString expected = statuses[i + 1];
        game.Feed(steps[i], [&] { return c.StatusText() == expected; });
        QCOMPARE(c.StatusText(), expected);
    }
    // The name sent in reply to the first step is checked only now, after all steps.
    QVERIFY(game.host->Expect("[Me]"));
    game.host->Socket->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return c.ClientState == ClientOffline; }, WaitMs));
    QCOMPARE(c.StatusText(), statuses.last());
    QVERIFY(boxes.Boxes.empty());
}

void TestClient::seatTwoOfThreeGetsItsNumberAndColours() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    // Seat 2 is local here, and the seat named "Bot" sits at index 1.
    game.Feed(GameStart(10, 10, 2, {"Host", "Bot", "Me"}, 0), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    QCOMPARE(c.LocalPlayer, 2);
    QCOMPARE(c.Players.size(), size_t(3));
    // Colours follow seat numbers through PlayerColors whatever the names are, and no seat is
    // marked as a bot on the client side.
    for (int i = 0; i < 3; ++i) {
        const Player& p = *c.Players[static_cast<size_t>(i)];
        QCOMPARE(p.Number, i);
        QCOMPARE(p.Color, c.PlayerColors[static_cast<size_t>(i)].Color);
        QCOMPARE(p.ColorName, c.PlayerColors[static_cast<size_t>(i)].ColorName);
        QVERIFY(!p.IsBot); // bots included: a client plays no seat but its own
    }
    QCOMPARE(c.Players[2]->ColorName, QStringLiteral("lime"));
    QCOMPARE(c.Players[0]->ColorName, QStringLiteral("red"));
    QCOMPARE(c.StatusText(), QStringLiteral("Game start"));
}

// Each row: the bytes sent after the greeting, the state expected afterwards, the seat names, the
// local seat, the current seat and the texts of the message boxes shown.
void TestClient::gameStartVariants_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("local");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("boxes");
    // Two numbers after NUMBER: the last one, 2, is kept as the local seat.
    QTest::newRow("two numbers: the second counts")
        << QByteArray("[WH][10][10][NUMBER][1][2][LIST][Host][Bot][Me][FIRSTMOVE][1][START]") << int(ClientPlaying)
        << QStringList{"Host", "Bot", "Me"} << 2 << 1 << QStringList{};
    // START inside the list ends it after Host and Me; the trailing FIRSTMOVE 1 comes too late, so
    // the first mover stays 0.
    QTest::newRow("seat named START starts with the seats before it")
        << QByteArray("[WH][10][10][NUMBER][1][LIST][Host][Me][START][Bob][FIRSTMOVE][1][START]") << int(ClientPlaying)
        << QStringList{"Host", "Me"} << 1 << 0 << QStringList{};
    // A seat named FIRSTMOVE ends the list after Host, and "Me" fails as an integer, so one
    // conversion box is shown and the client stays waiting for the first mover.
    QTest::newRow("seat named FIRSTMOVE: the next name is read as a number")
        << QByteArray("[WH][10][10][NUMBER][1][LIST][Host][FIRSTMOVE][Me][FIRSTMOVE][0][START]")
        << int(ClientAwaitFirstMover) << QStringList{"Host"} << 1 << 0
        << QStringList{"\"Me\" is not a valid integer value"};
    // Tokens that do not belong to the current state, before WH and after START, leave no trace.
    QTest::newRow("keywords in other states are ignored")
        << QByteArray("[XY][START][WH][10][10][NUMBER][1][LIST][Host][Me][FIRSTMOVE][0][START][LIST][HELLO]")
        << int(ClientPlaying) << QStringList{"Host", "Me"} << 1 << 0 << QStringList{};
    QTest::newRow("a name in Windows-1251 is shown decoded")
        << QByteArray("[WH][10][10][NUMBER][1][LIST][\xc1\xee\xf0\xe8\xf1][Me][FIRSTMOVE][0][START]")
        << int(ClientPlaying) << QStringList{"Борис", "Me"} << 1 << 0 << QStringList{};
}

void TestClient::gameStartVariants() {
    QFETCH(QByteArray, stream);
    QFETCH(int, state);
    QFETCH(QStringList, names);
    QFETCH(int, local);
    QFETCH(int, current);
    QFETCH(QStringList, boxes);
    BoxLog log;
    ClientGame game;
    QVERIFY(game.Join());
    // Waits for both the expected state and an empty receive buffer, so the whole stream has been
    // read, not just the part that reached the state.
    game.Feed(stream, [&] { return game.client.ClientState == state && !game.client.ClientSocket1->ReceiveLength(); });
    // A short extra wait lets any late handling show up before the snapshot.
    QTest::qWait(20);
    const Snapshot s = Take(game.client);
    QCOMPARE(s.state, state);
    QCOMPARE(s.names, names);
    QCOMPARE(s.local, local);
    QCOMPARE(s.current, current);
    QCOMPARE(log.Texts(), boxes);
    // A board exists exactly when the start completed.
    QCOMPARE(bool(game.client.Board), state == ClientPlaying);
    if (state == ClientPlaying) {
        QCOMPARE(game.client.PlayerCount, int(names.size()));
        // With n seats, n * n cells are taken: two seats leave 96 empty cells on the 10 x 10
        // board.
        QCOMPARE(rules::CountDiscs(game.client.Board.get(), -1), 100 - int(names.size() * names.size()));
    }
    // Even after a conversion failure the socket stays open.
    QVERIFY(game.client.ClientSocket1->Active());
}

void TestClient::firstMover_data() {
    QTest::addColumn<int>("firstMover");
    QTest::newRow("this client") << 1;
    QTest::newRow("the host") << 0;
    QTest::newRow("the bot seat") << 2;
}

void TestClient::firstMover() {
    QFETCH(int, firstMover);
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    game.Feed(ThreeSeatStart(firstMover), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    QCOMPARE(c.CurrentPlayer, firstMover);
    QCOMPARE(c.StatusText(), QStringLiteral("Game start"));

    // When the local seat starts, a click on a legal cell sends the move to the host, places the
    // disc locally and hands the turn to seat 2.
    if (firstMover == 1) {
        const TPoint cell = LegalCells(c, 1).front();
        ClickCell(c, cell);
        QVERIFY(game.host->Expect(Move(cell)));
        QCOMPARE(c.Board->At(cell.X, cell.Y), 1);
        QCOMPARE(c.CurrentPlayer, 2);
        QCOMPARE(c.StatusText(), QStringLiteral("Current move Bot(lime)"));
        return;
    }
    // Another seat moves first: a click places nothing and sends nothing.
    const QVector<int32_t> before = Cells(c);
    // Not the local seat's turn: the click must change no cell, and after 30 ms nothing must have
    // reached the host.
    ClickCell(c, LegalCells(c, 1).front());
    QCOMPARE(Cells(c), before);
    QTest::qWait(30);
    QVERIFY(game.host->Received.isEmpty());

    // The host's message places the disc of the seat whose turn it is.
    const TPoint cell = LegalCells(c, firstMover).front();
    // Empty cells hold -1, so >= 0 means a disc has arrived; it belongs to the seat whose turn it
    // was.
    game.Feed(Move(cell), [&] { return c.Board->At(cell.X, cell.Y) >= 0; });
    QCOMPARE(c.Board->At(cell.X, cell.Y), firstMover);
    // The gauge counts moves made, here 1.
    QCOMPARE(c.CGauge1->Progress(), 1);
    // The turn advances modulo 3: a move by seat 2 hands the turn to 0, a move by 0 hands it to 1.
    QCOMPARE(c.CurrentPlayer, (firstMover + 1) % 3);
    // After the host's move seat 1, the local one, is next, hence "Your move"; after seat 2 the
    // host is next.
    QCOMPARE(c.StatusText(), firstMover == 0 ? QStringLiteral("Your move") : QStringLiteral("Current move Host(red)"));
    // The mover's line gains its disc count after a space, matching CountDiscs on the board.
    QCOMPARE(c.ListBox1->item(firstMover)->text(), TMainForm::SeatLine(*c.Players[static_cast<size_t>(firstMover)]) +
                                                       " " + QString::number(rules::CountDiscs(c.Board.get(), firstMover)));
    QVERIFY(boxes.Boxes.empty());
}

void TestClient::refusedMoveLeavesTheBoardAndDropsTheRestOfTheRead() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    game.Feed(ThreeSeatStart(), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    // The board before the refused move, to prove the refusal changes no cell.
    const QVector<int32_t> before = Cells(c);
    const TPoint legal = LegalCells(c, 0).front();
    int reads = 0;
    const auto read = c.ClientSocket1->OnRead;
    c.ClientSocket1->OnRead = [&reads, read] {
        ++reads;
        read();
    };
    // An occupied cell and a legal move in one write; the wait ends once a read has happened and
    // the buffer is empty, so both moves have been consumed.
    game.Feed(Move(OccupiedCell(c)) + Move(legal), [&] { return reads > 0 && c.ClientSocket1->ReceiveLength() == 0; });
    // The refused move also discards the legal move behind it in the same read: board, turn and
    // state stay as they were, with no box.
    QCOMPARE(Cells(c), before);
    QCOMPARE(c.CurrentPlayer, 0);
    QCOMPARE(c.ClientState, uint8_t(ClientPlaying));
    QCOMPARE(c.StatusText(), QStringLiteral("Receive move."));

    // Sent again in its own read, the same legal move is applied for seat 0 and the turn passes to
    // 1.
    game.Feed(Move(legal), [&] { return c.Board->At(legal.X, legal.Y) == 0; });
    QCOMPARE(c.Board->At(legal.X, legal.Y), 0);
    QCOMPARE(c.CurrentPlayer, 1);
    QVERIFY(boxes.Boxes.empty());
}

void TestClient::turnedAwayClientStaysConnectedAndComplainsPerToken() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Connect());
    // BUZY arrives instead of hello: the client goes offline but keeps the socket open, and all
    // three game actions stay disabled.
    game.Feed("[BUZY]", [&] { return game.client.ClientState == ClientOffline; });
    TMainForm& c = game.client;
    QCOMPARE(c.ClientState, uint8_t(ClientOffline));
    QCOMPARE(c.StatusText(), QStringLiteral("Server connection pool overflow..."));
    QVERIFY(c.ClientSocket1->Active());
    QVERIFY(!c.GameStartServer->isEnabled());
    QVERIFY(!c.GameConnectToServer->isEnabled());
    QVERIFY(!c.GameStop->isEnabled());

    // Each of the three tokens received while offline brings its own "Fatal error" box.
    game.Feed("[XY][3][4]", [&] { return boxes.Boxes.size() >= 3; });
    QCOMPARE(boxes.Boxes.size(), size_t(3));
    for (const Box& box : boxes.Boxes) {
        QCOMPARE(box.Text, QStringLiteral("Client not connected but data receive..."));
        QCOMPARE(box.Caption, QStringLiteral("Fatal error"));
    }
    QCOMPARE(c.StatusText(), QStringLiteral("Client not connected but data receive..."));
    // No board is built for data that arrives while offline.
    QVERIFY(!c.Board);

    // When the host ends, the client is free to play again.
    game.host->Socket->disconnectFromHost();
    // Only the host's close re-enables connecting.
    QVERIFY(QTest::qWaitFor([&] { return c.GameConnectToServer->isEnabled(); }, WaitMs));
    QCOMPARE(c.StatusText(), QStringLiteral("Connection with server closed"));
}

void TestClient::gameStartOutOfRangeIsRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("reason");
    // Builds a full start from its four variable parts, so each row changes only the part under
    // test.
    const auto start = [](const QByteArray& wh, const QByteArray& number, const QByteArray& names, const QByteArray& first) {
        return "[WH]" + wh + "[NUMBER]" + number + "[LIST]" + names + "[FIRSTMOVE]" + first + "[START]";
    };
    // Board sides must lie in 6 - 50; both bounds are probed one step outside.
    QTest::newRow("width 5") << start("[5][10]", "[1]", "[H][Me]", "[0]") << "board size 5 outside 6 - 50";
    QTest::newRow("width 51") << start("[51][10]", "[1]", "[H][Me]", "[0]") << "board size 51 outside 6 - 50";
    QTest::newRow("negative width") << start("[-2000000000][10]", "[1]", "[H][Me]", "[0]")
                                    << "board size -2000000000 outside 6 - 50";
    QTest::newRow("height 0") << start("[10][0]", "[1]", "[H][Me]", "[0]") << "board size 0 outside 6 - 50";
    QTest::newRow("huge height") << start("[10][2147483647]", "[1]", "[H][Me]", "[0]")
                                 << "board size 2147483647 outside 6 - 50";
    // Without WH the width already in force, 4, is what gets checked and refused.
    QTest::newRow("no board size at all") << QByteArray("[NUMBER][1][LIST][H][Me][FIRSTMOVE][0][START]")
                                          << "board size 4 outside 6 - 50";
    // The 50 x 50 board passes the size check, so the refusal comes from the nine names alone.
    QTest::newRow("nine names") << start("[50][50]", "[1]", "[a][b][c][d][e][f][g][h][i]", "[0]")
                                << "more than eight players in the list";
    // Seat numbers must lie in 0 to count - 1; with three names, 3 and -1 are both out.
    QTest::newRow("own seat beyond the list") << start("[10][10]", "[3]", "[H][Me][B]", "[0]")
                                              << "our seat number 3 is not in the player list (3)";
    QTest::newRow("negative own seat") << start("[10][10]", "[-1]", "[H][Me][B]", "[0]")
                                       << "our seat number -1 is not in the player list (3)";
    QTest::newRow("first mover beyond the list") << start("[10][10]", "[1]", "[H][Me][B]", "[3]")
                                                 << "first mover 3 is not in the player list (3)";
    QTest::newRow("negative first mover") << start("[10][10]", "[1]", "[H][Me][B]", "[-1]")
                                          << "first mover -1 is not in the player list (3)";
    // Both sides pass the range check, yet 6 x 10 is refused for three players.
    QTest::newRow("board too small for the seats") << start("[6][10]", "[1]", "[H][Me][B]", "[0]")
                                                   << "board 6 x 10 is too small for 3 players";
    // An empty list leaves no valid seat number, 0 included.
    QTest::newRow("no seats at all") << start("[10][10]", "[0]", "", "[0]")
                                     << "our seat number 0 is not in the player list (0)";
}

void TestClient::gameStartOutOfRangeIsRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, reason);
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    TMainForm& c = game.client;
    // A valid start follows the bad one in the same write; it is never applied, because the client
    // closes the connection on the refusal.
    game.host->Send(stream + ThreeSeatStart());
    QVERIFY(game.host->WaitForClose());
    QVERIFY(QTest::qWaitFor([&] { return !boxes.Boxes.empty(); }, WaitMs));
    const QString text = QStringLiteral("Server sent invalid game data: ") + reason;
    QCOMPARE(boxes.Texts(), QStringList{text});
    // One box, with the error icon and caption "Error", and the status repeats its text.
    QVERIFY(boxes.Boxes[0].Icon == MsgIcon::Error);
    QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Error"));
    QCOMPARE(c.StatusText(), text);
    QCOMPARE(c.ClientState, uint8_t(ClientOffline));
    QVERIFY(!c.ClientSocket1->Active());
    QVERIFY(!c.Board);
    // Refused sizes are not kept: even after 2147483647 or -2000000000 the stored sides stay
    // within 4 - 50.
    QVERIFY(c.BoardWidth >= 4 && c.BoardWidth <= 50);
    QVERIFY(c.BoardHeight >= 4 && c.BoardHeight <= 50);
    // Nine names never grow the seat list beyond MaxPlayers.
    QVERIFY(c.Players.size() <= size_t(MaxPlayers));
    QVERIFY(!c.GameStop->isEnabled());
    QVERIFY(c.GameConnectToServer->isEnabled());
}

void TestClient::lostConnectionDuringTheGameOnlyShowsTheStatus() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    game.Feed(ThreeSeatStart(), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    // The board before the close, to prove closing keeps it.
    const QVector<int32_t> board = Cells(c);
    game.host->Socket->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return c.ClientState == ClientOffline; }, WaitMs));
    QCOMPARE(c.StatusText(), QStringLiteral("Connection with server closed"));
    QVERIFY(boxes.Boxes.empty());
    QCOMPARE(Cells(c), board); // the game is neither stopped nor cleared
    QCOMPARE(c.Players.size(), size_t(3));
    // Only the actions change: start and connect come back, stop goes away, and the graph form
    // stays hidden.
    QVERIFY(c.GameStartServer->isEnabled());
    QVERIFY(c.GameConnectToServer->isEnabled());
    QVERIFY(!c.GameStop->isEnabled());
    QVERIFY(!c.GraphForm->isVisible());
}

// What comes while a batch is handled (a message box is open) is read afterwards, although the
// socket announces nothing new.
void TestClient::bytesThatCameWhileDetachedAreReadOnceAttached() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    game.Feed(ThreeSeatStart(), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    const TPoint legal = LegalCells(c, 0).front();
    // Stops read handling, so the move bytes wait in the socket's buffer.
    c.ClientSocket1->DetachRead();
    game.host->Send(Move(legal));
    // All bytes of the move are buffered, and 20 ms later the cell is still empty (-1).
    QVERIFY(QTest::qWaitFor([&] { return c.ClientSocket1->ReceiveLength() == Move(legal).size(); }, WaitMs));
    QTest::qWait(20);
    QCOMPARE(c.Board->At(legal.X, legal.Y), -1);
    // Attaching must read what is already buffered, since no new data arrives to announce it.
    c.ClientSocket1->AttachRead();
    QVERIFY(QTest::qWaitFor([&] { return c.Board->At(legal.X, legal.Y) == 0; }, WaitMs));
    QCOMPARE(c.CurrentPlayer, 1);
}

// The host writes a move and closes while the client is in the middle of a batch (for example
// with a message box open): the move is still applied, and only then does the connection end.
void TestClient::moveWrittenBeforeTheHostClosedIsAppliedFirst() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Join());
    game.Feed(ThreeSeatStart(), [&] { return game.Playing(); });
    TMainForm& c = game.client;
    const TPoint legal = LegalCells(c, 0).front();
    // The same detached setup, but the host also closes right after the move.
    c.ClientSocket1->DetachRead();
    game.host->Send(Move(legal));
    game.host->Socket->disconnectFromHost();
    QTest::qWait(100);
    // After 100 ms the client is still playing: the close does not take effect while reading is
    // detached.
    QCOMPARE(c.ClientState, ClientPlaying); // the end waits for the batch under way
    c.ClientSocket1->AttachRead();
    // After attaching, the buffered move is applied first and only then does the client go
    // offline.
    QVERIFY(QTest::qWaitFor([&] { return c.ClientState == ClientOffline; }, WaitMs));
    QCOMPARE(c.Board->At(legal.X, legal.Y), 0);
    QCOMPARE(c.StatusText(), QStringLiteral("Connection with server closed"));
    QVERIFY(boxes.Boxes.empty()); // no "data while not connected" complaints
}

// What a connection leaves unfinished is not read in front of the next connection's bytes.
void TestClient::newConnectionStartsWithoutTheOldCarryOver() {
    BoxLog boxes;
    ClientGame game;
    QVERIFY(game.Connect());
    // A cut keyword leaves its 4 bytes as carry-over for the next read.
    game.Feed("[HEL", [&] { return game.client.ClientCarryLength == 4; });
    QCOMPARE(game.client.ClientCarryLength, 4);
    game.host->Socket->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return game.client.ClientState == ClientOffline; }, WaitMs));

    // The reconnect clears the carry-over, so "[HEL" and the next connection's "LO]" cannot join
    // into a hello.
    QVERIFY(game.Connect());
    QCOMPARE(game.client.ClientCarryLength, 0);
    game.host->Send("LO][HELLO]");
    QVERIFY(game.host->Expect("[Me]"));
    QTest::qWait(30);
    // Exactly one "[Me]" comes back, for the complete hello, and nothing more within 30 ms.
    QVERIFY(game.host->Received.isEmpty());
    QVERIFY(boxes.Boxes.empty());
}

void TestClient::connectionThatFailsAtOnce() {
    BoxLog boxes;
    auto instance = MakeInstance();
    TMainForm& c = *instance->MainForm;
    // 65536 is beyond the TCP range, so connecting fails at once with a single box and the socket
    // never opens.
    ConnectClient(*instance, 65536, QStringLiteral("Me"));
    QCOMPARE(boxes.Texts(), QStringList{"Port 65536 is outside the TCP port range 0 - 65535"});
    QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Error connection to server"));
    QCOMPARE(c.StatusText(), QStringLiteral("Error connecting to server..."));
    QVERIFY(!c.ClientSocket1->Active());
    QCOMPARE(c.ClientState, uint8_t(ClientOffline));
    QVERIFY(c.GameConnectToServer->isEnabled());
}

void TestClient::connectionRefusedLater() {
    BoxLog boxes;
    auto instance = MakeInstance();
    TMainForm& c = *instance->MainForm;
    int freePort = 0;
    {
        // Listening on port 0 lets the system pick a free port; the probe closes at the end of the
        // block, so nothing listens there when the client dials.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    ConnectClient(*instance, freePort, QStringLiteral("Me"));
    // The refusal arrives later, as two boxes: a generic exchange error with caption "Error", then
    // the socket error with the application title.
    QVERIFY(QTest::qWaitFor([&] { return boxes.Boxes.size() >= 2; }, WaitMs));
    QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Something happened during data exchange with the server"));
    QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Error"));
    QVERIFY(boxes.Boxes[1].Text.startsWith(QStringLiteral("Socket Error # ")));
    QCOMPARE(boxes.Boxes[1].Caption, ApplicationTitle);
    QCOMPARE(c.StatusText(), QStringLiteral("Something happened during data exchange with the server"));
    QCOMPARE(c.ClientState, uint8_t(ClientOffline));
    QVERIFY(c.GameConnectToServer->isEnabled());
}

void TestClient::connectByMachineName() {
    BoxLog boxes;
    ClientGame game;
    // The machine-name path: item 1 of RadioGroup1 shows Edit2, whose name is dialled instead of
    // the octets.
    TConnectForm* dialog = game.instance->ConnectForm;
    RunDialog(
        dialog,
        [&] {
            dialog->Edit7->setText(QStringLiteral("Me"));
            dialog->RadioGroup1->SetItemIndex(1);
            dialog->Edit2->setText(QStringLiteral("localhost"));
            dialog->Edit3->setText(QStringLiteral("10")); // not used with a machine name
            dialog->Edit1->setText(QString::number(game.scripted.Port()));
            // PortNumber is set along with the text; the dialog tests show it otherwise changes
            // only when the port box is left or checked.
            dialog->PortNumber = game.scripted.Port();
        },
        [&] { game.client.GameConnectToServerExecute(); });
    // The socket dials by name: Host holds the machine name and Address stays empty.
    QCOMPARE(game.client.ClientSocket1->Host, QStringLiteral("localhost"));
    QVERIFY(game.client.ClientSocket1->Address.isEmpty());
    game.host = game.scripted.Accept();
    QVERIFY(game.host);
    // The nickname typed was "Me", so Greet's fixed reply check applies.
    QVERIFY(game.Greet());
}

QTEST_MAIN(TestClient)
#include "test_client.moc"
