#pragma once
// Non-blocking TCP sockets over Qt with the events the program's network play is written
// against. All events arrive on the user-interface thread. A read event can be detached while
// a batch is handled; bytes that arrive meanwhile stay waiting in the socket and are announced
// again once the event is attached.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;

// The most bytes a socket holds unread on behalf of the program: what a peer sends beyond that
// waits in the system's buffers (and then in the peer's) until the program has read.
constexpr qint64 SocketReadBufferLimit = 65536;

// One accepted connection of a TServerSocket.
class TServerClientWinSocket : public QObject {
    Q_OBJECT
public:
    TServerClientWinSocket(QTcpSocket* socket, QObject* parent);

    // The seat of this connection, or -1 when it has none (the user data slot).
    int Seat = -1;
    // Bytes after the last complete token of the previous read on this connection.
    QByteArray Carry;

    void SendText(const QByteArray& bytes);
    qint64 ReceiveLength() const;
    qint64 ReceiveBuf(char* buffer, qint64 maxLength);
    // The peer's dotted IPv4 address.
    QString RemoteAddress() const;
    bool Connected() const;
    // True once the server has let go of this connection (closed, or its peer left); the object
    // itself is deleted later, when control is back in the message loop.
    bool Dropped() const { return dropped_; }
    QTcpSocket* Socket() const { return socket_; }

private:
    friend class TServerSocket;
    QTcpSocket* socket_;
    QString remoteAddress_; // taken when accepted: the socket forgets it once it is closed
    bool dropped_ = false;
};

class TServerSocket : public QObject {
    Q_OBJECT
public:
    explicit TServerSocket(QObject* parent = nullptr);
    ~TServerSocket() override;

    int Port = 16384;
    bool Active() const;
    // Starts listening on Port; throws ESocketError with the reason when that fails.
    void Open();
    // Stops listening and drops every connection without disconnect events. What has been
    // written on a connection still goes out before it closes.
    void Close();
    // The port actually listened on (the system's choice when Port is 0); 0 when not listening.
    int LocalPort() const;

    // Connections in accept order.
    int ActiveConnections() const { return static_cast<int>(connections_.size()); }
    TServerClientWinSocket* Connections(int index) const { return connections_[static_cast<size_t>(index)]; }
    // Closes one connection; its disconnect event runs.
    void CloseConnection(TServerClientWinSocket* connection);

    void DetachRead() { readAttached_ = false; }
    // Attaches the read event again; a connection with bytes waiting gets it announced anew.
    void AttachRead();
    bool ReadAttached() const { return readAttached_; }

    std::function<void(TServerClientWinSocket*)> OnClientConnect;
    std::function<void(TServerClientWinSocket*)> OnClientRead;
    std::function<void(TServerClientWinSocket*, const QString& error)> OnClientError;
    std::function<void(TServerClientWinSocket*)> OnClientDisconnect;

private:
    void Accept();
    void Forget(TServerClientWinSocket* connection);
    void AnnounceRead(const QPointer<TServerClientWinSocket>& connection);

    QTcpServer* server_;
    std::vector<TServerClientWinSocket*> connections_;
    bool readAttached_ = true;
};

class TClientSocket : public QObject {
    Q_OBJECT
public:
    explicit TClientSocket(QObject* parent = nullptr);

    QString Address; // dotted IPv4 address, or empty when Host is used
    QString Host;    // machine name, looked up when opening
    int Port = 16384;

    bool Active() const;
    // Starts connecting in the background; throws ESocketError when it cannot even start
    // (a port outside 0..65535, an address that is not a dotted IPv4 address, nothing to reach).
    void Open();
    // Ends the connection; the disconnect event runs when one was established. What has been
    // written still goes out before the connection closes.
    void Close();
    // Changes whenever a connection is opened or closed: a handler that has let other events
    // run compares it to notice that the connection it was reading is gone.
    quint64 ConnectionId() const { return connectionId_; }

    void SendText(const QByteArray& bytes);
    qint64 ReceiveLength() const;
    qint64 ReceiveBuf(char* buffer, qint64 maxLength);

    void DetachRead() { readAttached_ = false; }
    // Attaches the read event again; bytes already waiting get it announced anew.
    void AttachRead();
    bool ReadAttached() const { return readAttached_; }

    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnRead;
    std::function<void(const QString& error)> OnError;

private:
    void Reset();
    // Reads what is still waiting, then reports the end of the connection.
    void FinishDisconnect(quint64 connectionId);
    void AnnounceRead(quint64 connectionId);

    QTcpSocket* socket_ = nullptr;
    bool connected_ = false;
    bool readAttached_ = true;
    bool disconnectPending_ = false; // the peer closed while a batch was being read
    quint64 connectionId_ = 0;
};
