// The host setup dialog: the user starts listening, gathers seats (the host's own, bots and
// connecting clients), picks the board size, the bot policy and the first mover, and starts the
// game with the seats present.

#include "dialogs/ServerForm.h"

#include "app/MainForm.h"
#include "app/ToolImages.h"
#include "dialogs/DialogKit.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {
// Entries are in the order of RadioGroup1's items; RadioGroup1Click indexes them by the item
// index.
struct Preset {
    const char* Caption;
    int Width;
    int Height;
};
// The first and the last caption use the Latin x, the others the Cyrillic х, as they always have.
const std::array<Preset, 6> Presets = {{{"6 x 6", 6, 6},
                                        {"8 х 8", 8, 8},
                                        {"10 х 10", 10, 10},
                                        {"15 х 15", 15, 15},
                                        {"20 х 20", 20, 20},
                                        {"50 x 30", 50, 30}}};
} // namespace

TCSpinEdit::TCSpinEdit(QWidget* parent) : QSpinBox(parent) {}

// Acceptable only for a trimmed integer within the spin range. For example, "51" against 6..50 is
// Intermediate, so typing is never refused.
QValidator::State TCSpinEdit::validate(QString& input, int&) const {
    bool ok = false;
    const int value = input.trimmed().toInt(&ok);
    if (ok && value >= minimum() && value <= maximum())
        return QValidator::Acceptable;
    // Anything may be typed; leaving the box brings it into range (fixup).
    return QValidator::Intermediate;
}

// A signed or unsigned integer is clamped to the range; any other text becomes the minimum. For
// example, "99" becomes "50", "abc" becomes "6" and "-99999999999999999999" becomes "6".
void TCSpinEdit::fixup(QString& input) const {
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = input.trimmed();
    int value = minimum();
    if (number.match(text).hasMatch()) {
        bool ok = false;
        // toLongLong fails only when the digits overflow 64 bits, because the pattern has already
        // matched.
        const qlonglong typed = text.toLongLong(&ok);
        if (!ok) // more digits than any integer holds: the sign tells the nearer bound
            value = text.startsWith(QLatin1Char('-')) ? minimum() : maximum();
        else
            value = static_cast<int>(std::clamp<qlonglong>(typed, minimum(), maximum()));
    }
    input = QString::number(value);
}

TServerForm::TServerForm(TMainForm* mainForm) : QDialog(mainForm), MainForm(mainForm) {
    setObjectName(QStringLiteral("ServerForm"));
    setWindowTitle(QStringLiteral("Ожидание подключений..."));
    setFont(dlg::DialogFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Fixed size together with the fixed-size hint, so the dialog cannot be resized.
    setFixedSize(308, 349);

    Label1 = new QLabel(QStringLiteral("Ваше имя"), this);
    dlg::PlaceLabel(Label1, 8, 16);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(8, 37, 121, 21);
    Edit2->setMaxLength(32);

    Label2 = new QLabel(QStringLiteral("Порт"), this);
    dlg::PlaceLabel(Label2, 11, 67);
    Edit1 = new QLineEdit(QStringLiteral("16384"), this);
    Edit1->setGeometry(10, 88, 73, 21);

    BitBtn3 = new QPushButton(ToolImage(1), QStringLiteral("Запустить сервер"), this);
    BitBtn3->setGeometry(8, 119, 130, 25);
    BitBtn3->setDefault(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Размер доски"), this);
    GroupBox1->setGeometry(144, 0, 153, 121);
    Label3 = new QLabel(QStringLiteral("Ширина"), GroupBox1);
    dlg::PlaceLabel(Label3, 10, 20);
    CSpinEdit1 = new TCSpinEdit(GroupBox1);
    CSpinEdit1->setGeometry(8, 40, 57, 22);
    Label4 = new QLabel(QStringLiteral("Высота"), GroupBox1);
    dlg::PlaceLabel(Label4, 11, 63);
    CSpinEdit2 = new TCSpinEdit(GroupBox1);
    CSpinEdit2->setGeometry(8, 80, 57, 22);
    for (QSpinBox* spin : {CSpinEdit1, CSpinEdit2}) {
        // Both sizes range from 6 to 50 and start at 6, matching preset 0, "6 x 6", which is
        // selected below.
        spin->setRange(6, 50);
        spin->setValue(6);
    }
    RadioGroup1 = new TRadioGroup(GroupBox1);
    RadioGroup1->setGeometry(72, 14, 70, 102);
    RadioGroup1->layout()->setContentsMargins(4, 2, 2, 2);
    QStringList presets;
    for (const Preset& preset : Presets)
        presets << QString::fromUtf8(preset.Caption);
    RadioGroup1->SetItems(presets);
    RadioGroup1->SetItemIndex(0);

    GroupBox2 = new QGroupBox(QStringLiteral("Добавить бота"), this);
    GroupBox2->setGeometry(200, 136, 97, 113);
    Label5 = new QLabel(QStringLiteral("Ник"), GroupBox2);
    dlg::PlaceLabel(Label5, 8, 18);
    Edit3 = new QLineEdit(QStringLiteral("Бот"), GroupBox2);
    Edit3->setGeometry(8, 33, 73, 21);
    BitBtn4 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Добавить"),
                              GroupBox2);
    BitBtn4->setGeometry(8, 69, 79, 25);
    // Disabled until a server has started; BitBtn3Click enables it.
    BitBtn4->setEnabled(false);

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(16, 152, 169, 114);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setToolTip(QStringLiteral("Выделенный игрок будет ходить первым"));

    RadioGroup2 = new TRadioGroup(this, 2);
    RadioGroup2->setTitle(QStringLiteral("Политика ботов"));
    RadioGroup2->setGeometry(16, 272, 281, 38);
    RadioGroup2->layout()->setContentsMargins(6, 0, 6, 0);
    RadioGroup2->SetItems({QStringLiteral("каждый за себя"), QStringLiteral("людоеды")});
    RadioGroup2->SetItemIndex(0);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                              QStringLiteral("Начать игру в текущем составе"), this);
    BitBtn1->setGeometry(13, 317, 201, 25);
    // BitBtn4Click enables it once a bot seat has been added.
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отмена"), this);
    BitBtn2->setGeometry(229, 317, 75, 25);

    // Object names are given only after every control exists.
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label3->setObjectName(QStringLiteral("Label3"));
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    Label4->setObjectName(QStringLiteral("Label4"));
    CSpinEdit2->setObjectName(QStringLiteral("CSpinEdit2"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    // Handlers are bound once the design-time state is in place, as loading a form does.
    dlg::OnExit(Edit1, [this] { Edit1Exit(); });
    dlg::OnExit(Edit2, [this] { Edit2Exit(); });
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    // These two clicks run through RunHandler; BitBtn1 and BitBtn2 go to accept and reject and so
    // through done.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn3Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn4Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    dlg::CentreOnDesktop(this);
}

TServerForm::~TServerForm() { dlg::StopExitHandlers(this); }

void TServerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show from code runs FormShow; restoring a minimised window does not.
    if (!event->spontaneous())
        RunHandler([this] { FormShow(); });
}

// Every programmatic show resets the lobby. It checks the port, clears both seat lists and the
// players, and leaves only the start-server button enabled.
void TServerForm::FormShow() {
    Edit1Exit();
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
    BitBtn4->setEnabled(false);
    ListBox1->clear();
    MainForm->ListBox1->clear();
    MainForm->ClearPlayers();
}

void TServerForm::Edit1Exit() {
    // The English texts differ from those of the connect dialog.
    dlg::CheckPort(this, Edit1, PortNumber, MainForm->Russian,
                   {QStringLiteral("Port number - 0 - 65536"), QStringLiteral("Port number error")});
}

void TServerForm::Edit2Exit() { Edit2->setText(dlg::FilterNickname(Edit2->text(), MainForm->Russian)); }

void TServerForm::RadioGroup1Click() {
    const int index = RadioGroup1->ItemIndex();
    // An index outside the presets, such as -1 for no item, leaves both sizes as they are.
    if (index < 0 || index >= static_cast<int>(Presets.size()))
        return;
    CSpinEdit1->setValue(Presets[static_cast<size_t>(index)].Width);
    CSpinEdit2->setValue(Presets[static_cast<size_t>(index)].Height);
}

void TServerForm::BitBtn3Click() {
    // The nickname is filtered and the chosen bot policy applied before the socket opens, so the
    // host seat gets the filtered name.
    Edit2Exit();
    RadioGroup2Click();
    TServerSocket* server = MainForm->ServerSocket1;
    // Pressing again closes the previous listener first, so only one is ever open.
    if (server->Active())
        server->Close();
    ListBox1->clear();
    // Only a port that passed the port check counts; the box is not read again here. The socket
    // layer refuses what no TCP port can be (65536 passes the check) instead of wrapping it.
    server->Port = PortNumber;
    try {
        server->Open();
    } catch (const ESocketError& e) {
        ShowMessageBox(this, MsgIcon::Error, QString::fromUtf8(e.what()),
                       MainForm->Tx("Ошибка запуска сервера", "Error starting server"));
        server->Close();
        return;
    }
    MainForm->HostState = HostLobby;
    MainForm->ClearPlayers();
    // The host seat is added first, and both lists start with its line.
    const Player& host = MainForm->AddPlayer(Edit2->text(), false);
    BitBtn3->setEnabled(false);
    ListBox1->clear();
    MainForm->ListBox1->clear();
    MainForm->ListBox1->addItem(TMainForm::SeatLine(host));
    ListBox1->addItem(TMainForm::SeatLine(host));
    // Row 0 is the host, so the host is selected until the user picks another row.
    ListBox1->setCurrentRow(0);
    MainForm->SetStatus(MainForm->Tx("Сервер запущен. Ожидание подключений клиентов...",
                                     "Server started. Waiting client connections..."));
    BitBtn4->setEnabled(true);
}

void TServerForm::BitBtn4Click() {
    // When the table is already full, only the message is shown and no seat is added.
    if (static_cast<int>(MainForm->Players.size()) >= MaxPlayers) {
        ShowMessageBox(this, MsgIcon::Information,
                       MainForm->Tx("Количество игроков ограничено восемью.", "Supported 8 players max."), QString());
    } else {
        const Player& bot = MainForm->AddPlayer(Edit3->text(), true);
        ListBox1->addItem(TMainForm::SeatLine(bot));
        MainForm->ListBox1->addItem(TMainForm::SeatLine(bot));
        BitBtn1->setEnabled(true);
    }
    // The button is disabled once the table is full. For example, the host plus seven bots is
    // eight seats.
    if (static_cast<int>(MainForm->Players.size()) == MaxPlayers)
        BitBtn4->setEnabled(false);
}

void TServerForm::RadioGroup2Click() {
    // Index 0 calls N12Click; any other index calls N13Click.
    if (RadioGroup2->ItemIndex() == 0)
        MainForm->N12Click();
    else
        MainForm->N13Click();
}

bool TServerForm::FormCloseQuery(int result) {
    // Any close other than an accept is allowed without checks.
    if (result != QDialog::Accepted)
        return true;
    // A size still being typed counts as if its box had been left.
    CSpinEdit1->interpretText();
    CSpinEdit2->interpretText();
    const int seats = static_cast<int>(MainForm->Players.size());
    // Both sides must exceed the seat count by at least 4. Three seats need at least 7 x 7, eight
    // seats need 12 x 12, and 6 x 6 holds at most two seats.
    if (CSpinEdit1->value() - 4 >= seats && CSpinEdit2->value() - 4 >= seats)
        return true;
    ShowMessageBox(this, MsgIcon::Information, MainForm->Tx("Увеличьте размер доски.", "Increase board size."),
                   QString());
    return false;
}

void TServerForm::done(int result) {
    // allow keeps its start value (close unless accepted) only if the lambda never completes its
    // assignment; on refusal the dialog stays open.
    bool allow = result != QDialog::Accepted;
    RunHandler([&] { allow = FormCloseQuery(result); });
    if (allow)
        QDialog::done(result);
}
