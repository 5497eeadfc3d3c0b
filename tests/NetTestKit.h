#pragma once
// Shared by the network tests: recorded message boxes, scripted peers on 127.0.0.1 that keep
// every byte they receive, and driving the host's setup dialog and the connect dialog.

#include "app/Instance.h"
#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "game/MoveRules.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QDialog>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace nettest {

constexpr int WaitMs = 10000;

struct Box {
    MsgIcon Icon;
    QString Text;
    QString Caption;
};

// Records every message box instead of showing it, for as long as it lives.
class BoxLog {
public:
    BoxLog() {
        SetMessageBoxHook([this](MsgIcon icon, const QString& text, const QString& caption) {
            Boxes.push_back({icon, text, caption});
        });
    }
    ~BoxLog() { SetMessageBoxHook(nullptr); }
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;

    QStringList Texts() const {
        QStringList texts;
        for (const Box& box : Boxes)
            texts << box.Text;
        return texts;
    }
    std::vector<Box> Boxes;
};

inline void NameColours(TMainForm& form) {
    const char* names[MaxPlayers] = {"red", "yellow", "lime", "blue", "fuchsia", "aqua", "black", "white"};
    for (int i = 0; i < MaxPlayers; ++i)
        form.PlayerColors[static_cast<size_t>(i)].ColorName = QString::fromLatin1(names[i]);
}

// One instance of the program in English, with its colour names set.
inline std::unique_ptr<DorvexInstance> MakeInstance() {
    auto instance = std::make_unique<DorvexInstance>();
    instance->MainForm->Russian = false;
    NameColours(*instance->MainForm);
    return instance;
}

// A raw socket that keeps every byte it receives.
class Peer {
public:
    explicit Peer(QTcpSocket* socket) : Socket(socket) {
        QObject::connect(Socket, &QTcpSocket::readyRead, Socket, [this] { Received += Socket->readAll(); });
        QObject::connect(Socket, &QTcpSocket::disconnected, Socket, [this] { Closed = true; });
    }
    ~Peer() { delete Socket; }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    static std::unique_ptr<Peer> ConnectTo(int port) {
        auto* socket = new QTcpSocket;
        auto peer = std::make_unique<Peer>(socket);
        socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (!QTest::qWaitFor([socket] { return socket->state() == QAbstractSocket::ConnectedState; }, WaitMs))
            return nullptr;
        return peer;
    }

    void Send(const QByteArray& bytes) {
        Socket->write(bytes);
        Socket->flush();
    }
    // Waits until at least `count` bytes have come.
    bool WaitForBytes(qsizetype count, int ms = WaitMs) {
        return QTest::qWaitFor([&] { return Received.size() >= count; }, ms);
    }
    // Waits for exactly `expected` to have come and takes it; false when other bytes came.
    bool Expect(const QByteArray& expected, int ms = WaitMs) {
        WaitForBytes(expected.size(), ms);
        QTest::qWait(1);
        if (Received != expected) {
            qWarning("received %s, expected %s", Received.toHex(' ').constData(), expected.toHex(' ').constData());
            return false;
        }
        Received.clear();
        return true;
    }
    bool WaitForClose(int ms = WaitMs) {
        return QTest::qWaitFor([this] { return Closed || Socket->state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    QTcpSocket* Socket;
    QByteArray Received;
    bool Closed = false;
};

// A scripted host: a listening socket on a port of the system's choice.
class ScriptedHost {
public:
    ScriptedHost() { Server.listen(QHostAddress::LocalHost, 0); }
    int Port() const { return Server.serverPort(); }
    // The next connection, once one has come.
    std::unique_ptr<Peer> Accept(int ms = WaitMs) {
        if (!QTest::qWaitFor([this] { return Server.hasPendingConnections(); }, ms))
            return nullptr;
        QTcpSocket* socket = Server.nextPendingConnection();
        socket->setParent(nullptr);
        return std::make_unique<Peer>(socket);
    }
    QTcpServer Server;
};

// Runs a modal dialog; `script` runs inside its message loop once it shows. When the script
// leaves the dialog open it is confirmed (or cancelled); if it still stays open it is closed
// without asking, so a test never hangs. Returns the dialog's result.
inline int RunDialog(QDialog* dialog, const std::function<void()>& script, const std::function<void()>& run,
                     bool confirm = true) {
    int result = -1;
    QTimer::singleShot(0, dialog, [dialog, script, confirm] {
        script();
        if (!dialog->isVisible())
            return;
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [&result](int r) { result = r; }, Qt::SingleShotConnection);
    run();
    return result;
}

// The host's setup dialog starts listening on a port of the system's choice; answers the port.
inline int StartListening(DorvexInstance& host, const QString& nickname) {
    TServerForm* dialog = host.ServerForm;
    dialog->Edit2->setText(nickname);
    dialog->Edit1->setText(QStringLiteral("0"));
    dialog->Edit1Exit();
    dialog->BitBtn3Click();
    return host.MainForm->ServerSocket1->LocalPort();
}

inline void AddBot(DorvexInstance& host, const QString& name) {
    host.ServerForm->Edit3->setText(name);
    host.ServerForm->BitBtn4Click();
}

inline void SetBoardSize(DorvexInstance& host, int width, int height) {
    host.ServerForm->CSpinEdit1->setValue(width);
    host.ServerForm->CSpinEdit2->setValue(height);
}

// A raw client that has connected to the host's lobby, got its hello and sent its name (bytes as
// they go on the wire); waits until the host has listed the name in the setup dialog.
inline std::unique_ptr<Peer> JoinLobby(DorvexInstance& host, int port, const QByteArray& nameBytes) {
    auto peer = Peer::ConnectTo(port);
    if (!peer || !peer->Expect("[HELLO]"))
        return nullptr;
    const int lines = host.ServerForm->ListBox1->count();
    peer->Send('[' + nameBytes + ']');
    if (!QTest::qWaitFor([&] { return host.ServerForm->ListBox1->count() > lines; }, WaitMs))
        return nullptr;
    return peer;
}

// The client's connect dialog set to this machine's address and `port`, then confirmed.
inline void ConnectClient(DorvexInstance& client, int port, const QString& nickname) {
    TConnectForm* dialog = client.ConnectForm;
    RunDialog(
        dialog,
        [&] {
            dialog->Edit7->setText(nickname);
            dialog->RadioGroup1->SetItemIndex(0);
            dialog->Edit3->setText(QStringLiteral("127"));
            dialog->Edit4->setText(QStringLiteral("0"));
            dialog->Edit5->setText(QStringLiteral("0"));
            dialog->Edit6->setText(QStringLiteral("1"));
            dialog->Edit1->setText(QString::number(port));
            dialog->PortNumber = port;
        },
        [&] { client.MainForm->GameConnectToServerExecute(); });
}

// The cells where `player` may place now, column by column.
inline std::vector<TPoint> LegalCells(const TMainForm& form, int player) {
    std::vector<TPoint> cells;
    if (!form.Board)
        return cells;
    for (int c = 0; c < form.BoardWidth; ++c)
        for (int r = 0; r < form.BoardHeight; ++r)
            if (rules::IsLegalMove(form.Board.get(), player, c, r))
                cells.push_back({c, r});
    return cells;
}

// A cell where `player` may not place: an occupied one.
inline TPoint OccupiedCell(const TMainForm& form) {
    for (int c = 0; c < form.BoardWidth; ++c)
        for (int r = 0; r < form.BoardHeight; ++r)
            if (form.Board->At(c, r) >= 0)
                return {c, r};
    return {-1, -1};
}

// The local player's click on a cell, as the mouse gives it: press and release on its centre.
inline void ClickCell(TMainForm& form, TPoint cell) {
    const TRect r = form.DrawGrid1->CellRect(cell.X, cell.Y);
    const int x = (r.Left + r.Right) / 2;
    const int y = (r.Top + r.Bottom) / 2;
    form.DrawGrid1MouseDown(Qt::LeftButton, x, y);
    form.DrawGrid1MouseUp(Qt::LeftButton, x, y);
}

// The game start as the host writes it to one client.
inline QByteArray GameStart(int w, int h, int seat, const QByteArrayList& names, int firstMover) {
    QByteArray s = "[WH][" + QByteArray::number(w) + "][" + QByteArray::number(h) + "][NUMBER][" + QByteArray::number(seat) +
                   "][LIST]";
    for (const QByteArray& name : names)
        s += '[' + name + ']';
    return s + "[FIRSTMOVE][" + QByteArray::number(firstMover) + "][START]";
}

inline QByteArray Move(TPoint cell) {
    return "[XY][" + QByteArray::number(cell.X) + "][" + QByteArray::number(cell.Y) + ']';
}

inline QVector<int32_t> Cells(const TMainForm& form) {
    if (!form.Board)
        return {};
    return QVector<int32_t>(form.Board->Cells().begin(), form.Board->Cells().end());
}

} // namespace nettest
