// The client side of network play: connecting to a host, reading the game start, and applying
// the moves that the host sends.

#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "graph/GraphForm.h"
#include "net/Batch.h"
#include "net/Messages.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cstring>

namespace {
// Inclusive bounds for the board width and height sent by the host. Each side token is checked
// when it arrives, and both sides are checked again at START; for example, 5 or 51 is refused.
constexpr int MinBoardSide = 6;
constexpr int MaxBoardSide = 50;

// The client's connection to the host, read with the client's buffers.
class ClientLink : public BatchLink {
public:
    // The connection id is captured here, and Alive holds only while the socket still reports that
    // same id. Any change to it makes ReadBatches stop touching the link in the middle of a batch.
    explicit ClientLink(TMainForm& form) : form_(form), connectionId_(form.ClientSocket1->ConnectionId()) {}

    bool Alive() const override { return form_.ClientSocket1->ConnectionId() == connectionId_; }
    qint64 Waiting() const override { return form_.ClientSocket1->ReceiveLength(); }
    qint64 Read(char* buffer, qint64 maxLength) override { return form_.ClientSocket1->ReceiveBuf(buffer, maxLength); }
    void DetachRead() override { form_.ClientSocket1->DetachRead(); }
    void AttachRead() override { form_.ClientSocket1->AttachRead(); }
    // The stored length is clamped to both the requested maximum and the carry buffer's size, so a
    // stale or negative ClientCarryLength never copies past either. For example, a length of 300
    // with a 256-byte carry and a maxLength of 1023 copies 256 bytes.
    int LoadCarry(char* buffer, int maxLength) const override {
        const int n = std::clamp(form_.ClientCarryLength, 0, std::min(maxLength, static_cast<int>(form_.ClientCarry.size())));
        std::memcpy(buffer, form_.ClientCarry.data(), static_cast<size_t>(n));
        return n;
    }
    // The whole carry buffer is zero-filled first, so no bytes of an older, longer carry-over stay
    // behind the new one. A length larger than the buffer is cut to the buffer size and recorded
    // that way.
    void StoreCarry(const char* bytes, int length) override {
        std::fill(form_.ClientCarry.begin(), form_.ClientCarry.end(), '\0');
        const int n = std::min(length, static_cast<int>(form_.ClientCarry.size()));
        std::memcpy(form_.ClientCarry.data(), bytes, static_cast<size_t>(n));
        form_.ClientCarryLength = n;
    }

private:
    TMainForm& form_;
    quint64 connectionId_;
};

// The token is decoded from Windows-1251 and then parsed by StrToInt. A token that is not a number
// throws, which ReadBatches shows and which ends the batch.
int TokenToInt(const std::string& token) { return StrToInt(DecodeName(token)); }

// A game start this client cannot play: said in a box, the connection is closed, and no game
// starts. The rest of the batch is dropped.
TokenVerdict RefuseGameStart(TMainForm& form, const QString& reason) {
    // The message box, the status line and the closed socket all report the same text. ClientState
    // is left unchanged.
    const QString text = form.Tx("Сервер прислал неверные данные игры: ", "Server sent invalid game data: ") + reason;
    ShowMessageBox(&form, MsgIcon::Error, text, form.Tx("Ошибка", "Error"));
    form.ClientSocket1->Close();
    form.SetStatus(text);
    return TokenVerdict::EndBatch;
}

// Both bounds are inclusive: 6 and 50 pass.
bool BoardSideInRange(int side) { return side >= MinBoardSide && side <= MaxBoardSide; }

TokenVerdict RefuseBoardSide(TMainForm& form, int side) {
    return RefuseGameStart(form, form.Tx("размер доски %1 вне пределов 6 - 50", "board size %1 outside 6 - 50").arg(side));
}

// At "START": everything the game needs must have come and fit together.
TokenVerdict StartGame(TMainForm& form) {
    // The seat count is the number of names received after LIST. LocalPlayer and CurrentPlayer
    // must both be indexes into that list.
    const int seats = static_cast<int>(form.Players.size());
    if (!BoardSideInRange(form.BoardWidth))
        return RefuseBoardSide(form, form.BoardWidth);
    if (!BoardSideInRange(form.BoardHeight))
        return RefuseBoardSide(form, form.BoardHeight);
    if (form.LocalPlayer < 0 || form.LocalPlayer >= seats)
        return RefuseGameStart(form, form.Tx("наш номер %1 не из списка игроков (%2)", "our seat number %1 is not in the player list (%2)")
                                         .arg(form.LocalPlayer)
                                         .arg(seats));
    if (form.CurrentPlayer < 0 || form.CurrentPlayer >= seats)
        return RefuseGameStart(form, form.Tx("первым ходит игрок %1, которого нет в списке (%2)", "first mover %1 is not in the player list (%2)")
                                         .arg(form.CurrentPlayer)
                                         .arg(seats));
    // Each side must be at least four cells longer than the seat count. With 3 seats, a side of 7
    // passes (7 - 4 = 3) and a side of 6 is refused.
    if (form.BoardWidth - 4 < seats || form.BoardHeight - 4 < seats)
        return RefuseGameStart(form, form.Tx("доска %1 x %2 мала для %3 игроков", "board %1 x %2 is too small for %3 players")
                                         .arg(form.BoardWidth)
                                         .arg(form.BoardHeight)
                                         .arg(seats));
    // The form is changed only after every check has passed. From here on, XY tokens are read as
    // moves, and the picked cell is reset to -1 so no earlier selection carries into the new game.
    form.ClientState = ClientPlaying;
    form.GameStop->setEnabled(true);
    form.SetStatus(form.Tx("Игра началась", "Game start"));
    form.PlayerCount = seats;
    form.NewGame();
    form.ClientGame = true;
    form.PickedColumn = -1;
    form.PickedRow = -1;
    form.DrawGrid1->Repaint();
    return TokenVerdict::Next;
}

TokenVerdict ApplyHostMove(TMainForm& form) {
    form.SetStatus(form.Tx("Пришел ход.", "Receive move."));
    // A move that ApplyMove refuses leaves the lists, graph and turn untouched and drops the rest
    // of the batch.
    if (!form.ApplyMove(form.Board.get(), form.CurrentPlayer, form.ReceivedColumn, form.ReceivedRow))
        return TokenVerdict::EndBatch;
    form.UpdatePlayerList();
    form.GraphForm->UpdateScoreGraph();
    form.EndCheck(); // at the end: stops (closing this connection) and shows the graph
    form.DrawGrid1->Repaint();
    // NextTurn runs after EndCheck, which may already have closed the connection. ReadBatches then
    // finds the link no longer alive and stops.
    form.NextTurn();
    return TokenVerdict::Next;
}

// ClientState decides how each token is read, and keyword tokens move it between the waiting
// states. For example, "[WH][10][12]" goes Joined, then AwaitWidth (width 10), then AwaitHeight
// (height 12), and back to Joined.
TokenVerdict ClientTakeToken(TMainForm& form, const std::string& token) {
    switch (form.ClientState) {
    // Each stray token returns Next, so every token of such a batch shows its own box.
    case ClientOffline: {
        const QString text = form.Tx("Клиент не присоединён, а данные пришли...", "Client not connected but data receive...");
        ShowMessageBox(&form, MsgIcon::Error, text, form.Tx("Непонятка", "Fatal error"));
        form.SetStatus(text);
        return TokenVerdict::Next;
    }
    case ClientJoined:
        if (token == "HELLO") {
            // Unknown tokens in this state are ignored. The reply to HELLO is the local nickname
            // as Windows-1251 bytes, wrapped in brackets.
            form.ClientSocket1->SendText(msg::Name(EncodeName(form.ConnectForm->Edit7->text())));
            form.SetStatus(form.Tx("Сервер прислал приветствие !", "Server send hello-message !"));
        } else if (token == "NUMBER") {
            form.ClientState = ClientAwaitNumber;
            form.SetStatus(form.Tx("Ждём получения нашего номера...", "Wait while receive our number..."));
        } else if (token == "BUZY") {
            // After this, any further tokens in the same batch land in the ClientOffline case.
            form.ClientState = ClientOffline;
            form.SetStatus(form.Tx("Сервер переполнен...", "Server connection pool overflow..."));
        } else if (token == "WH") {
            form.ClientState = ClientAwaitWidth;
            form.SetStatus(form.Tx("Ждём ширину доски...", "Wait while receive board width..."));
        }
        return TokenVerdict::Next;
    case ClientAwaitNumber:
        if (token == "LIST") {
            form.ClientState = ClientAwaitNames;
            form.SetStatus(form.Tx("Ждём получения списка игроков...", "Wait while receive player-list..."));
        } else {
            // Every token other than LIST overwrites LocalPlayer, so the last number before LIST
            // wins. Its range is checked only at START.
            form.LocalPlayer = TokenToInt(token);
        }
        return TokenVerdict::Next;
    case ClientAwaitWidth: {
        const int width = TokenToInt(token);
        if (!BoardSideInRange(width))
            return RefuseBoardSide(form, width);
        // The boards are released before the width changes. The height follows as the next token.
        form.ReleaseBoards();
        form.BoardWidth = width;
        form.ClientState = ClientAwaitHeight;
        return TokenVerdict::Next;
    }
    case ClientAwaitHeight: {
        const int height = TokenToInt(token);
        if (!BoardSideInRange(height))
            return RefuseBoardSide(form, height);
        form.BoardHeight = height;
        // The grid is set up with the seats known so far. The state then returns to Joined to wait
        // for NUMBER.
        form.SetUpGridAndGauges(static_cast<int>(form.Players.size()));
        form.ClientState = ClientJoined;
        return TokenVerdict::Next;
    }
    case ClientAwaitNames:
        if (token == "FIRSTMOVE") {
            form.ClientState = ClientAwaitFirstMover;
        } else if (token == "START") {
            return StartGame(form);
        } else {
            // A name beyond MaxPlayers refuses the whole game start instead of being dropped.
            if (form.Players.size() >= static_cast<size_t>(MaxPlayers))
                return RefuseGameStart(form, form.Tx("больше восьми игроков в списке", "more than eight players in the list"));
            // The raw bytes are kept next to the decoded name.
            const Player& seat =
                form.AddPlayer(DecodeName(token), QByteArray(token.data(), static_cast<qsizetype>(token.size())), false);
            form.ListBox1->addItem(TMainForm::SeatLine(seat));
            form.SetStatus(form.Tx("Получаем список игроков...", "Receive player-list..."));
        }
        return TokenVerdict::Next;
    case ClientAwaitFirstMover:
        // After the first mover's number, more names or START may still follow. The range is
        // checked at START.
        form.CurrentPlayer = TokenToInt(token);
        form.ClientState = ClientAwaitNames;
        return TokenVerdict::Next;
    case ClientPlaying:
        // While playing, any token other than XY is ignored.
        if (token == "XY") {
            form.ClientState = ClientAwaitX;
            form.SetStatus(form.Tx("Ждём ход...", "Wait move..."));
        }
        return TokenVerdict::Next;
    case ClientAwaitX:
        form.ReceivedColumn = TokenToInt(token);
        form.ClientState = ClientAwaitY;
        return TokenVerdict::Next;
    case ClientAwaitY:
        // The state is reset before the row is parsed. If the parse throws, the client is already
        // back in Playing and picks up again at the next XY.
        form.ClientState = ClientPlaying;
        form.ReceivedRow = TokenToInt(token);
        return ApplyHostMove(form);
    default:
        return TokenVerdict::Next;
    }
}
} // namespace

void TMainForm::GameConnectToServerExecute() {
    if (ConnectForm->exec() != QDialog::Accepted)
        return;
    // Any earlier connection is closed and the player list cleared before opening. Only one of
    // Host and Address stays set: item 1 uses the host name, and any other item joins the four
    // octet fields with dots.
    ClientSocket1->Close();
    ListBox1->clear();
    ClearPlayers();
    if (ConnectForm->RadioGroup1->ItemIndex() == 1) {
        ClientSocket1->Address.clear();
        ClientSocket1->Host = ConnectForm->Edit2->text();
    } else {
        ClientSocket1->Host.clear();
        ClientSocket1->Address = QStringList{ConnectForm->Edit3->text(), ConnectForm->Edit4->text(),
                                             ConnectForm->Edit5->text(), ConnectForm->Edit6->text()}
                                     .join(QLatin1Char('.'));
    }
    ClientSocket1->Port = ConnectForm->PortNumber;
    try {
        ClientSocket1->Open();
    } catch (const std::exception& e) {
        ShowMessageBox(this, MsgIcon::Error, QString::fromUtf8(e.what()),
                       Tx("Ошибка соединения с сервером", "Error connection to server"));
        ClientSocket1->Close();
        SetStatus(Tx("Не удалось соединиться с сервером...", "Error connecting to server..."));
    }
}

void TMainForm::ClientSocket1Connect() {
    // A new connection starts a new stream: nothing of an earlier one is read in front of it.
    std::fill(ClientCarry.begin(), ClientCarry.end(), '\0');
    ClientCarryLength = 0;
    // Joined is the state where HELLO, NUMBER, WH and BUZY are expected. Both ways of starting
    // another session stay disabled while connected.
    ClientState = ClientJoined;
    GameStartServer->setEnabled(false);
    GameConnectToServer->setEnabled(false);
    SetStatus(Tx("Соединение с сервером установлено", "Connection with server estabilished"));
}

void TMainForm::ClientSocket1Disconnect() {
    // This reverses ClientSocket1Connect, and also disables stopping a game.
    ClientState = ClientOffline;
    GameStartServer->setEnabled(true);
    GameConnectToServer->setEnabled(true);
    GameStop->setEnabled(false);
    SetStatus(Tx("Соединение с сервером разорвано", "Connection with server closed"));
}

void TMainForm::ClientSocket1Read() {
    // A fresh link is made for each read event. The carry-over lives in the form and the work
    // buffer in ClientBuffer, so both outlast the link.
    ClientLink link(*this);
    ReadBatches(link, ClientBuffer, [this](const std::string& token) { return ClientTakeToken(*this, token); });
}

void TMainForm::ClientSocket1Error(const QString&) {
    // The error text given by the socket is not shown; the box and status line carry a fixed
    // message.
    const QString text = Tx("Что-то случилось во время обмена данными с сервером",
                            "Something happened during data exchange with the server");
    ShowMessageBox(this, MsgIcon::Error, text, Tx("Ошибка", "Error"));
    SetStatus(text);
}
