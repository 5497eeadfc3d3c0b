/*
 * Wraps QTcpServer and QTcpSocket in server and client sockets that report through On handlers.
 * The server wraps each accepted socket in a TServerClientWinSocket kept in connections_ and
 * forwards its signals through RunHandler. It forgets a connection on disconnect and drops all of
 * them on Close. The client holds one socket at a time and numbers each connection, so signals and
 * queued calls from an earlier one are ignored. Both gate read events with readAttached_ and
 * announce waiting bytes again from the event loop when reading is reattached.
 */
#include "platform/Sockets.h"

#include "platform/Platform.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// How long a closing connection may take to hand over what was written to it before it is cut.
constexpr int CloseGraceMs = 5000;

// After the program's own message the socket layer reports the error itself.
void ReportSocketError(QAbstractSocket::SocketError code, const QString& text) {
    // The numeric SocketError code comes first, the socket's own text on the next line.
    ShowStandardError(QStringLiteral("Socket Error # %1\n%2").arg(static_cast<int>(code)).arg(text));
}

void CheckPort(int port) {
    if (port < 0 || port > 65535)
        throw ESocketError(QStringLiteral("Port %1 is outside the TCP port range 0 - 65535").arg(port).toStdString());
}

// Ends a connection without losing what has been written on it: the bytes still held by the
// socket go to the system first, then the connection closes in order. `owner` (the socket or
// the object holding it) is deleted once the socket is closed, or after a grace period when
// the peer does not take the bytes. The socket's signals must already be disconnected from
// everything that could react to its closing.
void CloseAndDispose(QTcpSocket* socket, QObject* owner) {
    // disconnectFromHost waits until written bytes are sent; a socket that is not connected has
    // nothing to hand over and is cut at once.
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->flush();
        socket->disconnectFromHost();
    } else {
        socket->abort();
    }
    // The socket may already be closed here, so no disconnected signal is left to wait for.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        owner->deleteLater();
        return;
    }
    QObject::connect(socket, &QAbstractSocket::disconnected, owner, &QObject::deleteLater);
    // The timer is bound to owner, so it does not fire once owner is gone; otherwise it cuts a
    // peer that never took the bytes.
    QTimer::singleShot(CloseGraceMs, owner, [socket, owner] {
        socket->abort();
        owner->deleteLater();
    });
}
} // namespace

TServerClientWinSocket::TServerClientWinSocket(QTcpSocket* socket, QObject* parent)
    : QObject(parent), socket_(socket) {
    // Reparenting makes this object own the socket, so deleting it deletes the socket too.
    socket_->setParent(this);
    socket_->setReadBufferSize(SocketReadBufferLimit);
    const QHostAddress address = socket_->peerAddress();
    bool isV4 = false;
    // A peer may arrive as an IPv4-mapped IPv6 address; toIPv4Address unwraps it to dotted form.
    const quint32 v4 = address.toIPv4Address(&isV4);
    remoteAddress_ = isV4 ? QHostAddress(v4).toString() : address.toString();
}

void TServerClientWinSocket::SendText(const QByteArray& bytes) {
    if (!dropped_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(bytes);
}

qint64 TServerClientWinSocket::ReceiveLength() const { return dropped_ ? 0 : socket_->bytesAvailable(); }

qint64 TServerClientWinSocket::ReceiveBuf(char* buffer, qint64 maxLength) {
    if (dropped_)
        return 0;
    const qint64 n = socket_->read(buffer, maxLength);
    // QTcpSocket::read returns -1 on error, reported here as 0 bytes read.
    return n < 0 ? 0 : n;
}

QString TServerClientWinSocket::RemoteAddress() const { return remoteAddress_; }

bool TServerClientWinSocket::Connected() const {
    return !dropped_ && socket_->state() == QAbstractSocket::ConnectedState;
}

TServerSocket::TServerSocket(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

TServerSocket::~TServerSocket() { Close(); }

bool TServerSocket::Active() const { return server_->isListening(); }

void TServerSocket::Open() {
    CheckPort(Port);
    // A batch that was cut short by a stop must not leave a new listening period deaf.
    readAttached_ = true;
    // With Port 0 the system picks the port that LocalPort reports.
    if (!server_->listen(QHostAddress::Any, static_cast<quint16>(Port)))
        throw ESocketError(server_->errorString().toStdString());
}

int TServerSocket::LocalPort() const { return server_->isListening() ? server_->serverPort() : 0; }

void TServerSocket::Close() {
    server_->close();
    // connections_ is emptied first. Each connection is then marked dropped and cut from this
    // server's slots, so no disconnect or error event runs for it.
    std::vector<TServerClientWinSocket*> dropped;
    dropped.swap(connections_);
    for (TServerClientWinSocket* connection : dropped) {
        connection->dropped_ = true;
        connection->Socket()->disconnect(this);
        // The connection object is the owner here, so it and its child socket are deleted
        // together.
        CloseAndDispose(connection->Socket(), connection);
    }
}

void TServerSocket::CloseConnection(TServerClientWinSocket* connection) {
    if (connection->dropped_)
        return;
    // Only starts the close; the disconnected signal later runs OnClientDisconnect and Forget
    // through the lambda set up in Accept.
    connection->Socket()->flush();
    connection->Socket()->disconnectFromHost();
}

void TServerSocket::AttachRead() {
    readAttached_ = true;
    for (TServerClientWinSocket* connection : connections_) {
        if (connection->ReceiveLength() <= 0)
            continue;
        // The announce is queued so OnClientRead runs from the event loop, not inside the caller.
        // The QPointer becomes null if the connection is deleted before then.
        QPointer<TServerClientWinSocket> guard(connection);
        QMetaObject::invokeMethod(this, [this, guard] { AnnounceRead(guard); }, Qt::QueuedConnection);
    }
}

void TServerSocket::AnnounceRead(const QPointer<TServerClientWinSocket>& connection) {
    // Every condition is checked again at delivery, since the connection may have been dropped,
    // reading detached or its bytes read in between.
    if (!connection || connection->dropped_ || !readAttached_ || !OnClientRead || connection->ReceiveLength() <= 0)
        return;
    RunHandler([&] { OnClientRead(connection); });
}

void TServerSocket::Accept() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto* connection = new TServerClientWinSocket(socket, this);
        connections_.push_back(connection);
        QPointer<TServerClientWinSocket> guard(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, guard] { AnnounceRead(guard); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, guard](QAbstractSocket::SocketError code) {
            // A remote close is reported through the disconnected signal instead, not as an error.
            if (!guard || guard->dropped_ || code == QAbstractSocket::RemoteHostClosedError)
                return;
            const QString text = guard->Socket()->errorString();
            if (OnClientError)
                RunHandler([&] { OnClientError(guard, text); });
            ReportSocketError(code, text);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, guard] {
            if (!guard || guard->dropped_)
                return;
            if (OnClientDisconnect)
                RunHandler([&] { OnClientDisconnect(guard); });
            // The handler may let other events run and the connection be deleted, so the guard is
            // checked again.
            if (guard)
                Forget(guard);
        });
        if (OnClientConnect)
            RunHandler([&] { OnClientConnect(connection); });
    }
}

void TServerSocket::Forget(TServerClientWinSocket* connection) {
    // Marked dropped first so queued announces and late signals for it are ignored; deleteLater
    // because this can run inside a signal of its own socket.
    connection->dropped_ = true;
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (*it == connection) {
            connections_.erase(it);
            connection->Socket()->disconnect(this);
            connection->deleteLater();
            return;
        }
}

TClientSocket::TClientSocket(QObject* parent) : QObject(parent) {}

bool TClientSocket::Active() const {
    return socket_ != nullptr && socket_->state() != QAbstractSocket::UnconnectedState;
}

void TClientSocket::Open() {
    CheckPort(Port);
    QString target = Host;
    // A given Address takes precedence over Host and must parse as IPv4; it is reduced to Qt's
    // text form.
    if (!Address.isEmpty()) {
        QHostAddress address;
        if (!address.setAddress(Address) || address.protocol() != QAbstractSocket::IPv4Protocol)
            throw ESocketError(QStringLiteral("\"%1\" is not a valid IPv4 address").arg(Address).toStdString());
        target = address.toString();
    }
    if (target.isEmpty())
        throw ESocketError("No host address or machine name given");
    // Reset ends any earlier connection and advances connectionId_, so the id captured below names
    // this connection only.
    Reset();
    socket_ = new QTcpSocket(this);
    socket_->setReadBufferSize(SocketReadBufferLimit);
    const quint64 id = connectionId_;
    QPointer<QTcpSocket> guard(socket_);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        // A connect that fails never sets connected_, so its disconnected signal is ignored below.
        connected_ = true;
        if (OnConnect)
            RunHandler(OnConnect);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this, id] { AnnounceRead(id); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this, guard](QAbstractSocket::SocketError code) {
        if (!guard || code == QAbstractSocket::RemoteHostClosedError)
            return;
        const QString text = guard->errorString();
        if (OnError)
            RunHandler([&] { OnError(text); });
        ReportSocketError(code, text);
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this, id] {
        if (!connected_)
            return;
        // What the host wrote before closing (the last move of a game) is read before the
        // connection counts as ended; while a batch is being read, the end waits for it.
        if (!readAttached_) {
            disconnectPending_ = true;
            return;
        }
        FinishDisconnect(id);
    });
    socket_->connectToHost(target, static_cast<quint16>(Port));
}

void TClientSocket::Close() {
    if (socket_ == nullptr)
        return;
    // Read before Reset clears it; OnDisconnect runs only for a connection that had been
    // established.
    const bool wasConnected = connected_;
    Reset();
    if (wasConnected && OnDisconnect)
        RunHandler(OnDisconnect);
}

void TClientSocket::FinishDisconnect(quint64 connectionId) {
    disconnectPending_ = false;
    // Waiting bytes are read first; OnRead may close or reopen the connection, which changes
    // connectionId_ or clears connected_.
    AnnounceRead(connectionId);
    if (connectionId != connectionId_ || !connected_)
        return; // the read closed the connection itself
    connected_ = false;
    if (OnDisconnect)
        RunHandler(OnDisconnect);
}

void TClientSocket::Reset() {
    connected_ = false;
    disconnectPending_ = false;
    ++connectionId_;
    if (socket_ == nullptr)
        return;
    // socket_ is cleared before disposal, so Active, reads and writes no longer see the closing
    // socket. Its signals are also cut from this object, so its close runs no handler here.
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    CloseAndDispose(socket, socket);
}

void TClientSocket::AttachRead() {
    readAttached_ = true;
    const quint64 id = connectionId_;
    // Both calls are queued in this order, so waiting bytes are read before a deferred disconnect
    // finishes; that disconnect rechecks the state because it may change before it runs.
    if (ReceiveLength() > 0)
        QMetaObject::invokeMethod(this, [this, id] { AnnounceRead(id); }, Qt::QueuedConnection);
    if (disconnectPending_)
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (id == connectionId_ && connected_ && disconnectPending_ && readAttached_)
                    FinishDisconnect(id);
            },
            Qt::QueuedConnection);
}

void TClientSocket::AnnounceRead(quint64 connectionId) {
    if (connectionId != connectionId_ || !readAttached_ || !OnRead || ReceiveLength() <= 0)
        return;
    RunHandler(OnRead);
}

void TClientSocket::SendText(const QByteArray& bytes) {
    // Writes before the connection is established or after it closes are ignored.
    if (socket_ != nullptr && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(bytes);
}

qint64 TClientSocket::ReceiveLength() const { return socket_ != nullptr ? socket_->bytesAvailable() : 0; }

qint64 TClientSocket::ReceiveBuf(char* buffer, qint64 maxLength) {
    if (socket_ == nullptr)
        return 0;
    const qint64 n = socket_->read(buffer, maxLength);
    return n < 0 ? 0 : n;
}
