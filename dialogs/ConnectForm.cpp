// The connect dialog: collects and lightly checks how to reach a host. It opens nothing itself.

#include "dialogs/ConnectForm.h"

#include "app/MainForm.h"
#include "dialogs/DialogKit.h"
#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {
// The English texts of this dialog's port check differ from the host dialog's.
const dlg::PortCheckTexts EnglishPortTexts{QStringLiteral("Port number 0 - 65536"), QStringLiteral("Error port number")};
} // namespace

// Every control is placed at fixed geometry in the client area. MainForm supplies the language
// flag and the two-language texts used by the checks.
TConnectForm::TConnectForm(TMainForm* mainForm) : QDialog(mainForm), MainForm(mainForm) {
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Соединение с сервером"));
    setFont(dlg::DialogFont());
    setModal(true);
    // A sizeable window of 272 x 224 outside: the client area of a usual frame (4-pixel borders
    // and a 19-pixel caption) holds every control at its place.
    resize(264, 197);

    Label1 = new QLabel(QStringLiteral("Ваше имя"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dlg::PlaceLabel(Label1, 16, 13);
    Edit7 = new QLineEdit(this);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setGeometry(104, 10, 121, 21);
    Edit7->setMaxLength(32);

    RadioGroup1 = new TRadioGroup(this, 2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setTitle(QStringLiteral("Сервер"));
    RadioGroup1->setGeometry(8, 40, 249, 33);
    RadioGroup1->layout()->setContentsMargins(6, 0, 6, 0);
    RadioGroup1->SetItems({QStringLiteral("IP - адрес"), QStringLiteral("Имя машины")});
    // Index 0 matches the start visibility set below: the octet boxes are shown and Edit2 is
    // hidden.
    RadioGroup1->SetItemIndex(0);

    const char* octetNames[] = {"Edit3", "Edit4", "Edit5", "Edit6"};
    const char* octetTexts[] = {"127", "0", "0", "1"};
    // Pointers to the four member fields, so the loop stores each new box into its own field.
    QLineEdit** octets[] = {&Edit3, &Edit4, &Edit5, &Edit6};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(QString::fromLatin1(octetTexts[i]), this);
        edit->setObjectName(QString::fromLatin1(octetNames[i]));
        // Boxes sit at 27-pixel steps: the fourth starts at 8 + 27 * 3 = 89 and ends at 114, left
        // of Edit2 at 128.
        edit->setGeometry(8 + 27 * i, 80, 25, 21);
        // Three digits fit the narrow box only without the usual inner margins.
        edit->setTextMargins(-1, 0, -1, 0);
        edit->setAlignment(Qt::AlignCenter);
        *octets[i] = edit;
    }
    // Edit2 shares the row at y 80 with the octets and stays hidden until the machine-name item is
    // chosen.
    Edit2 = new QLineEdit(QStringLiteral("localhost"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(128, 80, 121, 21);
    Edit2->setVisible(false);

    Label2 = new QLabel(QStringLiteral("Порт"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dlg::PlaceLabel(Label2, 91, 112);
    Edit1 = new QLineEdit(QStringLiteral("16384"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(88, 128, 73, 21);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(40, 160, 75, 25);
    // As the default button, Enter presses OK; that goes through accept and so through done.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(144, 160, 75, 25);

    // Handlers are bound once the design-time state is in place, as loading a form does.
    dlg::OnExit(Edit1, [this] { Edit1Exit(); });
    dlg::OnExit(Edit7, [this] { Edit7Exit(); });
    for (QLineEdit* octet : {Edit3, Edit4, Edit5, Edit6})
        dlg::OnExit(octet, [this, octet] { TestByte(octet); });
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    // accept and reject both end in the overridden done, so the close checks run for the buttons
    // too.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Centring comes after resize, so the final size is what gets centred.
    dlg::CentreOnDesktop(this);
}

TConnectForm::~TConnectForm() { dlg::StopExitHandlers(this); }

void TConnectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimised window, are spontaneous.
    // Only a show from code runs FormShow.
    if (!event->spontaneous())
        RunHandler([this] { FormShow(); });
}

// Checks the port box's current text, so PortNumber matches the box when the dialog opens; the
// start text 16384 passes.
void TConnectForm::FormShow() { Edit1Exit(); }

void TConnectForm::Edit1Exit() {
    // Uses this dialog's own English texts. On failure, both the box and PortNumber return to
    // DefaultPort.
    dlg::CheckPort(this, Edit1, PortNumber, MainForm->Russian, EnglishPortTexts);
}

void TConnectForm::Edit7Exit() { Edit7->setText(dlg::FilterNickname(Edit7->text(), MainForm->Russian)); }

void TConnectForm::RadioGroup1Click() {
    // Index 0 shows the octet boxes; any other index hides them and shows the machine-name box.
    const bool address = RadioGroup1->ItemIndex() == 0;
    for (QLineEdit* octet : {Edit3, Edit4, Edit5, Edit6})
        octet->setVisible(address);
    Edit2->setVisible(!address);
}

void TConnectForm::TestByte(QLineEdit* octet) {
    int32_t value = -1;
    try {
        value = StrToInt(octet->text());
    } catch (const EConvertError& e) {
        ShowMessageBox(this, MsgIcon::Error, QString::fromUtf8(e.what()),
                       MainForm->Tx("IP-адрес - 4 числа от 0 до 255", "IP-address - 4 numbers 0 - 255"));
        octet->selectAll();
    }
    // Only 0 to 255 passes. For example, "256" shows the box and selects the text, but the text
    // itself is left as typed, unlike in the port check.
    if (value < 0 || value > 255) {
        // The Russian box uses a warning icon, the English one an error icon.
        if (MainForm->Russian)
            ShowMessageBox(this, MsgIcon::Warning, QStringLiteral("IP-адрес - 4 числа от 0 до 255"),
                           QStringLiteral("Неверный IP-адрес"));
        else
            ShowMessageBox(this, MsgIcon::Error, QStringLiteral("IP-address - 4 numbers 0 - 255"),
                           QStringLiteral("Bad IP-address"));
        octet->selectAll();
    }
}

// The result is not used, so closing depends on the port check even for a cancel. A failing check
// resets the box to the default, so the next attempt passes.
bool TConnectForm::FormCloseQuery(int) {
    Edit7Exit();
    return dlg::CheckPort(this, Edit1, PortNumber, MainForm->Russian, EnglishPortTexts);
}

void TConnectForm::done(int result) {
    bool allow = result != QDialog::Accepted;
    // allow keeps its start value (close unless accepted) only if the lambda never completes its
    // assignment.
    RunHandler([&] { allow = FormCloseQuery(result); });
    // When the check refuses, the dialog stays open with the offending box selected.
    if (allow)
        QDialog::done(result);
}
