#pragma once
// The main window: the hub of the program. It carries the whole game state as fields, the board
// grid, the player list, the filled-cell gauge, the status bar, the menu, the tool bar, the actions
// and the two sockets of network play. Its member functions are defined in the folder of their
// subsystem: the turn cycle in game/, the bots in bots/, network play in net/, settings in
// dialogs/, the language switch in lang/.

#include "game/CellMatrix.h"
#include "game/MoveRules.h"
#include "game/Player.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QToolBar;
class TAboutBox;
class TCGauge;
class TClientSocket;
class TConnectForm;
class TDrawGrid;
struct TRect;
class TGraphForm;
class TServerClientWinSocket;
class TServerForm;
class TServerSocket;

enum HostStates : uint8_t { HostIdle = 0, HostLobby = 1, HostPlaying = 2, HostAwaitX = 3, HostAwaitY = 4 };
enum ClientStates : uint8_t {
    ClientOffline = 0,
    ClientJoined = 1,
    ClientAwaitNumber = 2,
    ClientAwaitWidth = 3,
    ClientAwaitHeight = 4,
    ClientAwaitNames = 5,
    ClientPlaying = 6,
    ClientAwaitX = 7,
    ClientAwaitY = 8,
    ClientAwaitFirstMover = 9,
};

constexpr int ReceiveBufferSize = 65536;
constexpr int DefaultPort = 16384;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr); // runs FormCreate
    ~TMainForm() override;                         // runs FormDestroy

    // The other windows of this instance, handed over once they exist.
    void SetPeers(TServerForm* server, TConnectForm* connect, TGraphForm* graph, TAboutBox* about);
    TServerForm* ServerForm = nullptr;
    TConnectForm* ConnectForm = nullptr;
    TGraphForm* GraphForm = nullptr;
    TAboutBox* AboutBox = nullptr;

    // ---- components ----
    QToolBar* ToolBar1 = nullptr;
    TDrawGrid* DrawGrid1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    TCGauge* CGauge1 = nullptr;
    QLabel* StatusPanel0 = nullptr; // panel 0 of the status bar
    QMenu* N1 = nullptr;            // game
    QMenu* N7 = nullptr;            // additional
    QMenu* N11 = nullptr;           // bots level
    QMenu* N16 = nullptr;           // language
    QMenu* N9 = nullptr;            // help
    QAction* N12 = nullptr;         // Devil policy
    QAction* N13 = nullptr;         // Cannibal policy
    QAction* N14 = nullptr;         // Russian
    QAction* N15 = nullptr;         // English
    QAction* GameStartServer = nullptr;
    QAction* GameConnectToServer = nullptr;
    QAction* GameStop = nullptr;
    QAction* GameExit = nullptr;
    QAction* ViewGraph = nullptr;
    QAction* AboutAction = nullptr;
    TClientSocket* ClientSocket1 = nullptr;
    TServerSocket* ServerSocket1 = nullptr;

    // ---- game state ----
    uint8_t HostState = HostIdle;
    uint8_t ClientState = ClientOffline;
    std::array<ColorSlot, MaxPlayers> PlayerColors;
    std::vector<char> HostBuffer;   // host work buffer (the carry-over lives with each connection)
    std::vector<char> ClientBuffer; // client work buffer
    std::vector<char> ClientCarry;  // client carry-over
    int32_t ClientCarryLength = 0;
    int32_t PickedColumn = -1;
    int32_t PickedRow = -1;
    int32_t ReceivedColumn = 0;
    int32_t ReceivedRow = 0;
    int32_t BoardWidth = 0;
    int32_t BoardHeight = 0;
    std::unique_ptr<CellMatrix> Board;
    std::unique_ptr<CellMatrix> ScratchBoard;
    int32_t CurrentPlayer = 0;
    int32_t LocalPlayer = 0;
    int32_t PlayerCount = 0;
    std::vector<std::unique_ptr<Player>> Players;
    std::array<TPoint, MaxPlayers> LastMoves{};
    bool Russian = false;
    // Grows with every new game and every stop; a bot evaluation that lets messages run
    // compares it to notice that the game it started on is gone.
    uint64_t GameSerial = 0;
    // The running game is a client's game (started by the host's start message).
    bool ClientGame = false;
    std::mt19937 Random;

    // Picks the Russian or the English form of a text built at run time.
    QString Tx(const char* russian, const char* english) const;
    void SetStatus(const QString& text);
    QString StatusText() const;
    // Name + "(" + ColorName + ")" of a seat.
    static QString SeatLine(const Player& player);

    // ---- start-up and main window (app/MainForm.cpp) ----
    void FormShow();
    void FormClose();
    void FormResize();
    void GameExitExecute();
    void ViewGraphExecute();
    void AboutActionExecute();

    // ---- game state and players (game/GameState.cpp) ----
    void ReleaseBoards();
    void ClearPlayers();
    Player& AddPlayer(const QString& name, bool isBot);
    Player& AddPlayer(const QString& name, const QByteArray& nameBytes, bool isBot);

    // ---- move rules (game/GameState.cpp) ----
    std::vector<TPoint> CollectCaptures(const CellMatrix* board, int player, int column, int row) const;
    bool IsLegalMove(const CellMatrix* board, int player, int column, int row) const;
    // On Board also records the last move and advances both gauges.
    bool ApplyMove(CellMatrix* board, int player, int column, int row);
    int CountDiscs(int value) const;
    int CountLegalMoves(const CellMatrix* board, int player) const;

    // ---- board view and input (app/BoardView.cpp) ----
    void DrawGrid1DrawCell(int column, int row, const TRect& rect, QPainter& painter);
    void FormPaint();
    void ShowHints();
    void UpdatePlayerList();
    void DrawGrid1MouseDown(Qt::MouseButton button, int x, int y);
    void DrawGrid1MouseUp(Qt::MouseButton button, int x, int y);
    void DrawGrid1MouseMove(int x, int y);
    void ShowCurrentMoveStatus();
    // Mouse input is ignored while a socket is open and its side is not playing.
    bool InputBlocked() const;

    // ---- turn cycle (game/TurnCycle.cpp) ----
    void NewGame();
    void NextTurn();
    // Stops the game and shows the graph when the board is full or nobody can place; true then.
    bool EndCheck();
    void GameStopExecute();
    // Sends a move to every client connection (host) or to the host (client), as this
    // instance's role requires.
    void SendMoveToPeers(int column, int row);
    // Writes a move to every client connection of the host.
    void BroadcastMove(int column, int row);
    // Sizes the grid and both gauges for a board of BoardWidth x BoardHeight and `seats` seats.
    void SetUpGridAndGauges(int seats);

    // ---- bots (bots/BotMoves.cpp) ----
    // Longest stretch, in milliseconds, that a bot evaluation runs without letting pending
    // messages through; 0 lets them through at every step of the policy.
    int BotMessageInterval = 5;
    TPoint ChooseDevilMove(int player);
    TPoint ChooseCannibalMove(int player);
    void N12Click();
    void N13Click();

    // ---- host side (net/HostSide.cpp) ----
    void GameStartServerExecute();
    void ServerSocket1ClientConnect(TServerClientWinSocket* socket);
    void ServerSocket1ClientRead(TServerClientWinSocket* socket);
    void ServerSocket1ClientError(TServerClientWinSocket* socket, const QString& error);
    void ServerSocket1ClientDisconnect(TServerClientWinSocket* socket);

    // ---- client side (net/ClientSide.cpp) ----
    void GameConnectToServerExecute();
    void ClientSocket1Connect();
    void ClientSocket1Disconnect();
    void ClientSocket1Read();
    void ClientSocket1Error(const QString& error);

    // ---- saved settings (dialogs/Settings.cpp) ----
    void LoadSettings();
    void SaveSettings();

    // ---- language (lang/ApplyLanguage.cpp) ----
    void ApplyLanguage();
    void N14Click();
    void N15Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateActions();
    void CreateMenu();
    void CreateToolBar();
    void CreateCentralArea();
    void CreateSockets();
    void DrawDiscs();
    bool shownOnce_ = false;
    // Hints already on the canvas since its last render, so mouse movements redraw nothing.
    std::vector<rules::TPossible> drawnHints_;
    int drawnHintsRender_ = -1;
};

// Draws the 32 x 32 shaded disc picture of a colour slot.
QImage DrawDiscPicture(uint32_t color);
