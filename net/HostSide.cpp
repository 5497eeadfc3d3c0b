// The host side of network play: starting a hosted game, seating and naming the clients in the
// lobby, reading their moves, passing them on, and losing clients.

#include "app/MainForm.h"
#include "dialogs/ServerForm.h"
#include "graph/GraphForm.h"
#include "net/Batch.h"
#include "net/Messages.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstring>

namespace {
// One client connection of the host, read with the host's work buffer and its own carry-over.
class HostLink : public BatchLink {
public:
    HostLink(TServerSocket* server, TServerClientWinSocket* connection) : server_(server), connection_(connection) {}

    TServerClientWinSocket* Connection() const { return connection_; }

    bool Alive() const override { return connection_ && !connection_->Dropped(); }
    qint64 Waiting() const override { return connection_->ReceiveLength(); }
    qint64 Read(char* buffer, qint64 maxLength) override { return connection_->ReceiveBuf(buffer, maxLength); }
    void DetachRead() override { server_->DetachRead(); }
    void AttachRead() override { server_->AttachRead(); }
    int LoadCarry(char* buffer, int maxLength) const override {
        const int n = std::min(static_cast<int>(connection_->Carry.size()), maxLength);
        std::memcpy(buffer, connection_->Carry.constData(), static_cast<size_t>(n));
        return n;
    }
    void StoreCarry(const char* bytes, int length) override { connection_->Carry = QByteArray(bytes, length); }

private:
    TServerSocket* server_;
    QPointer<TServerClientWinSocket> connection_;
};

// The seat of a connection, or none when it has no seat (turned away, or over the limit).
Player* SeatOf(TMainForm& form, const TServerClientWinSocket* connection) {
    if (connection == nullptr || connection->Seat < 0 || connection->Seat >= static_cast<int>(form.Players.size()))
        return nullptr;
    return form.Players[static_cast<size_t>(connection->Seat)].get();
}

// Name "(" ColorName ")" of the connection's seat, or its peer's address when it has none.
QString SeatOrAddress(TMainForm& form, TServerClientWinSocket* connection) {
    if (const Player* seat = SeatOf(form, connection))
        return TMainForm::SeatLine(*seat);
    return connection->RemoteAddress();
}

// The first mover as the host sends it: the selected line of the setup dialog's seat list.
// Lines can outnumber the seats (a client that named itself twice) or be unselected; the host's
// turn driver then starts with seat 0, and that is what the clients are told as well.
int SelectedFirstMover(const TMainForm& form) {
    const QListWidget* list = form.ServerForm->ListBox1;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    const int line = selected.isEmpty() ? list->currentRow() : list->row(selected.first());
    return line >= 0 && line < form.PlayerCount ? line : 0;
}

void WriteGameStart(TMainForm& form, TServerClientWinSocket* connection, int firstMover) {
    const Player* seat = SeatOf(form, connection);
    if (seat == nullptr)
        return;
    connection->SendText(msg::BoardSize(form.BoardWidth, form.BoardHeight));
    connection->SendText(msg::NumberKeyword());
    connection->SendText(msg::Integer(seat->Number));
    connection->SendText(msg::ListKeyword());
    for (const auto& player : form.Players)
        connection->SendText(msg::Name(player->NameBytes));
    connection->SendText(msg::FirstMoveKeyword());
    connection->SendText(msg::Integer(firstMover));
    connection->SendText(msg::Start());
}

// A client's move, after its row token: applied as the move of the seat whose turn it is, then
// passed on to every other connection, then the turn goes on.
TokenVerdict ApplyClientMove(TMainForm& form, TServerClientWinSocket* sender) {
    const int mover = form.CurrentPlayer;
    const int column = form.ReceivedColumn;
    const int row = form.ReceivedRow;
    if (!form.ApplyMove(form.Board.get(), mover, column, row))
        return TokenVerdict::EndBatch; // refused: not applied, not passed on, rest of the read dropped
    const QByteArray move = msg::Move(column, row);
    TServerSocket* server = form.ServerSocket1;
    for (int i = 0; i < server->ActiveConnections(); ++i) {
        TServerClientWinSocket* connection = server->Connections(i);
        if (connection != sender)
            connection->SendText(move);
    }
    form.DrawGrid1->Repaint();
    form.UpdatePlayerList();
    form.GraphForm->UpdateScoreGraph();
    form.EndCheck();
    form.NextTurn();
    return TokenVerdict::Next;
}

TokenVerdict HostTakeToken(TMainForm& form, TServerClientWinSocket* sender, const std::string& token) {
    switch (form.HostState) {
    case HostLobby: {
        Player* seat = SeatOf(form, sender);
        if (seat == nullptr)
            return TokenVerdict::Next;
        seat->NameBytes = QByteArray(token.data(), static_cast<qsizetype>(token.size()));
        seat->Name = DecodeName(token);
        const QString line = TMainForm::SeatLine(*seat);
        form.ServerForm->ListBox1->addItem(line);
        form.ListBox1->addItem(line);
        form.SetStatus(form.Tx("Клиент \"", "Client \"") + seat->ColorName + form.Tx("\" прислал имя - \"", "\" send name - \"") +
                       seat->Name + QLatin1Char('"'));
        return TokenVerdict::Next;
    }
    case HostPlaying:
    case HostAwaitX:
    case HostAwaitY:
        break;
    default:
        return TokenVerdict::Next;
    }
    // Only the connection whose seat has the turn may move; whatever the others send is read
    // and ignored, and does not disturb a move under way.
    const Player* seat = SeatOf(form, sender);
    if (seat == nullptr || seat->Number != form.CurrentPlayer || !form.Board)
        return TokenVerdict::Next;
    switch (form.HostState) {
    case HostPlaying:
        if (token == "XY")
            form.HostState = HostAwaitX;
        return TokenVerdict::Next;
    case HostAwaitX:
        form.ReceivedColumn = StrToInt(DecodeName(token));
        form.HostState = HostAwaitY;
        return TokenVerdict::Next;
    default: // HostAwaitY
        form.HostState = HostPlaying;
        form.ReceivedRow = StrToInt(DecodeName(token));
        return ApplyClientMove(form, sender);
    }
}
} // namespace

void TMainForm::GameStartServerExecute() {
    if (ServerForm->exec() != QDialog::Accepted) {
        GameStopExecute();
        return;
    }
    N11->setEnabled(true);
    N11->menuAction()->setEnabled(true);
    HostState = HostPlaying;
    GameStartServer->setEnabled(false);
    GameConnectToServer->setEnabled(false);
    GameStop->setEnabled(true);
    PickedColumn = -1;
    PickedRow = -1;
    LocalPlayer = 0;
    PlayerCount = static_cast<int>(Players.size());
    ReleaseBoards();
    BoardWidth = ServerForm->CSpinEdit1->value();
    BoardHeight = ServerForm->CSpinEdit2->value();
    SetUpGridAndGauges(PlayerCount);
    NewGame();
    SetStatus(Tx("Игра началась", "Game start"));
    ListBox1->clear();
    for (const auto& player : Players)
        ListBox1->addItem(SeatLine(*player));
    const int firstMover = SelectedFirstMover(*this);
    for (int i = 0; i < ServerSocket1->ActiveConnections(); ++i)
        WriteGameStart(*this, ServerSocket1->Connections(i), firstMover);
    CurrentPlayer = firstMover - 1;
    NextTurn();
}

void TMainForm::ServerSocket1ClientConnect(TServerClientWinSocket* socket) {
    ServerForm->BitBtn1->setEnabled(true);
    if (Players.size() >= static_cast<size_t>(MaxPlayers)) {
        ServerSocket1->CloseConnection(socket);
        return;
    }
    switch (HostState) {
    case HostLobby: {
        Player& seat = AddPlayer(Tx("Пусто", "Empty"), false);
        socket->Seat = seat.Number;
        socket->SendText(msg::Hello());
        SetStatus(Tx("Кто-то лезет соединяться, будет цветом \"", "Somebody trying to connect will be color \"") +
                  seat.ColorName + QLatin1Char('"'));
        break;
    }
    case HostPlaying:
    case HostAwaitX:
    case HostAwaitY:
        socket->SendText(msg::Busy());
        break;
    default:
        break;
    }
}

void TMainForm::ServerSocket1ClientRead(TServerClientWinSocket* socket) {
    HostLink link(ServerSocket1, socket);
    ReadBatches(link, HostBuffer,
                [this, &link](const std::string& token) { return HostTakeToken(*this, link.Connection(), token); });
}

void TMainForm::ServerSocket1ClientError(TServerClientWinSocket* socket, const QString&) {
    const Player* seat = SeatOf(*this, socket);
    const QString who = seat != nullptr ? seat->Name + QStringLiteral("\"(") + seat->ColorName + QLatin1Char(')')
                                        : socket->RemoteAddress() + QLatin1Char('"');
    const QString english = QStringLiteral("Something happened during data exchange with the client \"") + who;
    const QString text = Russian ? QStringLiteral("Что-то случилось во время обмена данными с клиентом \"") + who : english;
    ShowMessageBox(this, MsgIcon::Error, text, Tx("Ошибка", "error"));
    SetStatus(english);
}

void TMainForm::ServerSocket1ClientDisconnect(TServerClientWinSocket* socket) {
    const bool seated = SeatOf(*this, socket) != nullptr;
    const QString client = Tx("Клиент: \"", "Client: \"") + SeatOrAddress(*this, socket);
    const QString addressGone = Tx("Клиент на машине \"", "Client with address \"") + socket->RemoteAddress() +
                                Tx("\" отсоединился", "\" disconnected");
    switch (HostState) {
    case HostPlaying:
    case HostAwaitX:
    case HostAwaitY:
        if (!seated) {
            SetStatus(addressGone);
            break;
        }
        ShowMessageBox(this, MsgIcon::Information,
                       client + Tx("\" отсоединился. Игра будет остановлена", "\" disconnected. Game will be stopped"),
                       Tx("Ошибка", "Error"));
        SetStatus(client + Tx("\" отсоединился. Игра остановлена.", "\" disconnected. Game stoped."));
        GameStopExecute();
        break;
    case HostLobby:
        if (!seated) {
            // A connection that never had a seat (closed at the seat limit) leaves the lobby as
            // it was: the seats gathered so far and the selected first mover stay.
            SetStatus(addressGone);
            return;
        }
        ShowMessageBox(this, MsgIcon::Information,
                       client + Tx("\" отсоединился. Игра будет остановлена", "\" disconnected. Game will be stopped"),
                       Tx("Ошибка", "Error"));
        SetStatus(client + Tx("\" отсоединился. Игра остановлена.", "\" disconnected. Game stopped."));
        if (ServerForm->isVisible())
            ServerForm->reject();
        break;
    default:
        break;
    }
    ServerForm->ListBox1->clear();
}
