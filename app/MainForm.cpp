/*
 * Builds the main window and runs its start-up, first show, close and destruction. The constructor
 * makes the actions, then the menu and tool bar that reuse them, then the board grid, player list,
 * gauge and status bar, then the sockets, and binds each widget and socket event to a member
 * handler. FormCreate then fills the colour slots and disc pictures, resets both network states
 * and buffers and takes the board size from the grid.
 */
#include "app/MainForm.h"

#include "app/ToolImages.h"
#include "graph/GraphForm.h"
#include "lang/AboutBox.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>

namespace {
// Colour table: red, yellow, lime, blue, fuchsia, aqua, black, white (0x00BBGGRR).
constexpr std::array<uint32_t, MaxPlayers> SlotColors = {0x000000FF, 0x0000FFFF, 0x0000FF00, 0x00FF0000,
                                                         0x00FF00FF, 0x00FFFF00, 0x00000000, 0x00FFFFFF};
} // namespace

// Paints 32 concentric filled ellipses on a green square, each later one inside and on top of the
// earlier ones. The shade k is j * 8, from 0 to 248; for any colour but white it is ORed into all
// three bytes, brightening toward the centre: red at j = 16 gives 0x000000FF | 0x808080 =
// 0x008080FF.
QImage DrawDiscPicture(uint32_t color) {
    QImage disc(32, 32, QImage::Format_RGB32);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, 32, 32, ToQColor(clr::Green));
    for (int j = 0; j < 32; ++j) {
        const float x = static_cast<float>(j) * 256.0f * 0.03125f;
        const uint32_t k = static_cast<uint32_t>(static_cast<int>(x));
        uint32_t fill;
        // At j = 16, x = 128 and h = h2 = 64, so white 0xFFFFFF loses bit 0x40 in every byte and
        // becomes 0xBFBFBF; at j = 31 each byte is 0xFF & ~0x7C = 0x83.
        if (color == clr::White) {
            // The white disc darkens towards its centre instead of brightening.
            const uint32_t h = k / 2;
            const uint32_t h2 = static_cast<uint32_t>(static_cast<int>(x * 0.5f));
            fill = color & ~(h << 16) & ~(h << 8) & ~h2;
        } else {
            fill = color | (k << 16) | (k << 8) | k;
        }
        // At j = 10, d = 5 gives QRect(5, 5, 21, 21); j = 11 repeats that box in its own shade.
        const int d = j / 2;
        const QColor c = ToQColor(fill);
        painter.setPen(c);
        painter.setBrush(c);
        // The box (d, d)-(32 - d, 32 - d) excludes its right and bottom edges.
        painter.drawEllipse(QRect(d, d, 32 - 2 * d - 1, 32 - 2 * d - 1));
    }
    return disc;
}

// The order of steps matters: the menu and tool bar add the actions made just before them, and
// FormCreate reads the grid's column and row counts, so the grid must exist first.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Дорвекс"));
    CreateActions();
    CreateMenu();
    CreateToolBar();
    CreateCentralArea();
    CreateSockets();
    resize(568, 424);
    // Centred on the primary screen's available area when there is one; with no screen the window
    // keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

// Until this is called the four pointers are null, which is why ViewGraphExecute,
// AboutActionExecute and closeEvent check them.
void TMainForm::SetPeers(TServerForm* server, TConnectForm* connect, TGraphForm* graph, TAboutBox* about) {
    ServerForm = server;
    ConnectForm = connect;
    GraphForm = graph;
    AboutBox = about;
}

void TMainForm::CreateActions() {
    // Each action gets its tool picture by index, a tooltip equal to its caption and its starting
    // enabled state; GameStop starts disabled.
    auto makeAction = [this](const char* name, const QString& caption, int image, bool enabled) {
        auto* action = new QAction(ToolImage(image), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(caption);
        action->setEnabled(enabled);
        return action;
    };
    GameStartServer = makeAction("GameStartServer", QStringLiteral("Запустить сервер"), 1, true);
    GameConnectToServer = makeAction("GameConnectToServer", QStringLiteral("Соединиться с сервером"), 2, true);
    GameStop = makeAction("GameStop", QStringLiteral("Остановить игру"), 0, false);
    GameExit = makeAction("GameExit", QStringLiteral("Выход"), 3, true);
    ViewGraph = makeAction("ViewGraph", QStringLiteral("График"), 4, true);
    AboutAction = new QAction(QStringLiteral("О программе"), this);
    AboutAction->setObjectName(QStringLiteral("AboutAction"));

    // Every action handler is run through RunHandler rather than called straight from the signal.
    connect(GameStartServer, &QAction::triggered, this, [this] { RunHandler([this] { GameStartServerExecute(); }); });
    connect(GameConnectToServer, &QAction::triggered, this,
            [this] { RunHandler([this] { GameConnectToServerExecute(); }); });
    connect(GameStop, &QAction::triggered, this, [this] { RunHandler([this] { GameStopExecute(); }); });
    connect(GameExit, &QAction::triggered, this, [this] { RunHandler([this] { GameExitExecute(); }); });
    connect(ViewGraph, &QAction::triggered, this, [this] { RunHandler([this] { ViewGraphExecute(); }); });
    connect(AboutAction, &QAction::triggered, this, [this] { RunHandler([this] { AboutActionExecute(); }); });
}

void TMainForm::CreateMenu() {
    QMenuBar* bar = menuBar();
    N1 = bar->addMenu(QStringLiteral("Игра"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->addAction(GameStartServer);
    N1->addAction(GameConnectToServer);
    N1->addAction(GameStop);
    N1->addSeparator();
    N1->addAction(GameExit);

    N7 = bar->addMenu(QStringLiteral("Дополнительно"));
    N7->setObjectName(QStringLiteral("N7"));
    N7->addAction(ViewGraph);

    // The bots menu starts disabled both as a menu and as its menu-bar entry, so neither the title
    // nor its items can be used.
    N11 = bar->addMenu(QStringLiteral("Уровень ботов"));
    N11->setObjectName(QStringLiteral("N11"));
    N11->setEnabled(false);
    N11->menuAction()->setEnabled(false);
    // N12 and N13 form one exclusive group, so checking one policy unchecks the other; N12 starts
    // checked.
    auto* policies = new QActionGroup(this);
    N12 = N11->addAction(QStringLiteral("Каждый за себя"));
    N13 = N11->addAction(QStringLiteral("Людоеды"));
    for (QAction* item : {N12, N13}) {
        item->setCheckable(true);
        policies->addAction(item);
    }
    N12->setObjectName(QStringLiteral("N12"));
    N13->setObjectName(QStringLiteral("N13"));
    N12->setChecked(true);
    connect(N12, &QAction::triggered, this, [this] { RunHandler([this] { N12Click(); }); });
    connect(N13, &QAction::triggered, this, [this] { RunHandler([this] { N13Click(); }); });

    N16 = bar->addMenu(QStringLiteral("Language"));
    N16->setObjectName(QStringLiteral("N16"));
    // The languages form another exclusive group, with N14 checked at start.
    auto* languages = new QActionGroup(this);
    N14 = N16->addAction(QStringLiteral("Русский"));
    N15 = N16->addAction(QStringLiteral("English"));
    for (QAction* item : {N14, N15}) {
        item->setCheckable(true);
        languages->addAction(item);
    }
    N14->setObjectName(QStringLiteral("N14"));
    N15->setObjectName(QStringLiteral("N15"));
    N14->setChecked(true);
    connect(N14, &QAction::triggered, this, [this] { RunHandler([this] { N14Click(); }); });
    connect(N15, &QAction::triggered, this, [this] { RunHandler([this] { N15Click(); }); });

    N9 = bar->addMenu(QStringLiteral("Справка"));
    N9->setObjectName(QStringLiteral("N9"));
    N9->addAction(AboutAction);
}

void TMainForm::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setFixedHeight(25);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without this the main window's context menu on the tool bar would let the user hide it.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction* action : {GameStartServer, GameConnectToServer, GameStop, ViewGraph, GameExit})
        ToolBar1->addAction(action);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

void TMainForm::CreateCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);

    // The grid's drawing, mouse, resize and paint callbacks go straight to the handlers, without
    // RunHandler.
    DrawGrid1 = new TDrawGrid(Splitter1);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->setMinimumSize(40, 40);
    DrawGrid1->OnDrawCell = [this](int c, int r, const TRect& rect, QPainter& p) { DrawGrid1DrawCell(c, r, rect, p); };
    DrawGrid1->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { DrawGrid1MouseDown(b, x, y); };
    DrawGrid1->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { DrawGrid1MouseUp(b, x, y); };
    DrawGrid1->OnMouseMove = [this](int x, int y) { DrawGrid1MouseMove(x, y); };
    DrawGrid1->OnResize = [this] { FormResize(); };
    DrawGrid1->OnPaint = [this] { FormPaint(); };

    ListBox1 = new QListWidget(Splitter1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(60);

    Splitter1->addWidget(DrawGrid1);
    Splitter1->addWidget(ListBox1);
    // Only the grid grows when the window widens; the list keeps its width.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({568 - 215 - 3, 215});
    // Moving the handle changes the grid's size, so cell sizes are recomputed.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { RunHandler([this] { FormResize(); }); });

    CGauge1 = new TCGauge(central);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setFixedHeight(18);

    layout->addWidget(Splitter1, 1);
    layout->addWidget(CGauge1);
    setCentralWidget(central);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel0, 1);
}

void TMainForm::CreateSockets() {
    ClientSocket1 = new TClientSocket(this);
    ClientSocket1->setObjectName(QStringLiteral("ClientSocket1"));
    ClientSocket1->OnConnect = [this] { ClientSocket1Connect(); };
    ClientSocket1->OnDisconnect = [this] { ClientSocket1Disconnect(); };
    ClientSocket1->OnRead = [this] { ClientSocket1Read(); };
    ClientSocket1->OnError = [this](const QString& e) { ClientSocket1Error(e); };

    ServerSocket1 = new TServerSocket(this);
    ServerSocket1->setObjectName(QStringLiteral("ServerSocket1"));
    ServerSocket1->OnClientConnect = [this](TServerClientWinSocket* s) { ServerSocket1ClientConnect(s); };
    ServerSocket1->OnClientRead = [this](TServerClientWinSocket* s) { ServerSocket1ClientRead(s); };
    ServerSocket1->OnClientError = [this](TServerClientWinSocket* s, const QString& e) {
        ServerSocket1ClientError(s, e);
    };
    ServerSocket1->OnClientDisconnect = [this](TServerClientWinSocket* s) { ServerSocket1ClientDisconnect(s); };
}

void TMainForm::FormCreate() {
    // Colours must be in the slots before DrawDiscs paints them, and the window icon is slot 0's
    // disc.
    for (int i = 0; i < MaxPlayers; ++i)
        PlayerColors[i].Color = SlotColors[i];
    DrawDiscs();
    setWindowIcon(QIcon(QPixmap::fromImage(PlayerColors[0].Disc)));
    HostState = HostIdle;
    ClientState = ClientOffline;
    // Each buffer holds ReceiveBufferSize (65536) zero bytes; the carry length starts at 0.
    HostBuffer.assign(ReceiveBufferSize, 0);
    ClientBuffer.assign(ReceiveBufferSize, 0);
    ClientCarry.assign(ReceiveBufferSize, 0);
    ClientCarryLength = 0;
    // The board takes its size from the grid's current column and row counts.
    BoardWidth = DrawGrid1->ColCount();
    BoardHeight = DrawGrid1->RowCount();
    PickedColumn = -1;
    PickedRow = -1;
    Players.clear();
    // Seeded with whole seconds since the epoch, so two starts within one second get the same
    // sequence.
    Random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
}

void TMainForm::DrawDiscs() {
    for (ColorSlot& slot : PlayerColors)
        slot.Disc = DrawDiscPicture(slot.Color);
}

void TMainForm::FormDestroy() {
    for (ColorSlot& slot : PlayerColors)
        slot.Disc = QImage();
    ReleaseBoards();
    Players.clear();
    if (ServerSocket1->Active())
        ServerSocket1->Close();
    if (ClientSocket1->Active()) {
        // The window is going away: nothing of it may run from the disconnect event now.
        ClientSocket1->OnDisconnect = nullptr;
        ClientSocket1->Close();
    }
    // From here on no client disconnection reaches ServerSocket1ClientDisconnect.
    ServerSocket1->OnClientDisconnect = nullptr;
    HostBuffer.clear();
    ClientBuffer.clear();
    ClientCarry.clear();
}

void TMainForm::FormShow() {
    // LoadSettings runs first, so ApplyLanguage sees whatever it has set.
    LoadSettings();
    ApplyLanguage();
}

void TMainForm::FormClose() { SaveSettings(); }

// Fits the cells to the grid's size: one pixel per cell and five more are taken off before
// dividing. A grid 405 pixels wide with BoardWidth 8 gives (405 - 8 - 5) / 8 = 49. The zero check
// keeps an unset board from dividing by zero.
void TMainForm::FormResize() {
    if (BoardWidth == 0 || BoardHeight == 0)
        return;
    DrawGrid1->SetDefaultColWidth((DrawGrid1->width() - BoardWidth - 5) / BoardWidth);
    DrawGrid1->SetDefaultRowHeight((DrawGrid1->height() - BoardHeight - 5) / BoardHeight);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show; later shows, such as after a restore from minimized,
    // skip it.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    RunHandler([this] { FormShow(); });
}

// Settings are saved on every close, and the close is always accepted.
void TMainForm::closeEvent(QCloseEvent* event) {
    RunHandler([this] { FormClose(); });
    // Sockets close when the window goes; the program ends with its main window.
    if (GraphForm != nullptr)
        GraphForm->close();
    event->accept();
}

void TMainForm::GameExitExecute() { close(); }

void TMainForm::ViewGraphExecute() {
    if (GraphForm == nullptr)
        return;
    GraphForm->showMaximized();
    GraphForm->raise();
}

void TMainForm::AboutActionExecute() {
    if (AboutBox != nullptr)
        AboutBox->exec();
}

QString TMainForm::Tx(const char* russian, const char* english) const {
    // Both texts are read as UTF-8; the Russian flag alone decides which is used.
    return QString::fromUtf8(Russian ? russian : english);
}

void TMainForm::SetStatus(const QString& text) { StatusPanel0->setText(text); }

QString TMainForm::StatusText() const { return StatusPanel0->text(); }

QString TMainForm::SeatLine(const Player& player) {
    // A seat named Alpha with colour name red gives Alpha(red).
    return player.Name + QLatin1Char('(') + player.ColorName + QLatin1Char(')');
}
