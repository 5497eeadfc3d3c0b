// The saved settings: the interface language, the nickname, how the host was last reached and
// the port, kept as six string values under the user's "Norvask/Brankel Dorvex" settings (on
// Windows the registry key SOFTWARE\Norvask\Brankel Dorvex of the current user, elsewhere an
// INI file in the user's configuration folder).

#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QSettings>

namespace {
const QString Organization = QStringLiteral("Norvask");
const QString Application = QStringLiteral("Brankel Dorvex");
const QString PortDefault = QStringLiteral("16384");

// A stored value as text. A missing value, and one stored as anything but a string (which
// this program never writes), reads as empty, so it is not applied.
QString ReadString(const QSettings& settings, const QString& name) {
    const QVariant value = settings.value(name);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Neither empty nor "0".
bool Applicable(const QString& value) { return !value.isEmpty() && value != QLatin1String("0"); }
} // namespace

void TMainForm::LoadSettings() {
    // Read access only: a missing or unreadable store reads as no values at all.
    const QSettings settings(Organization, Application);

    Russian = ReadString(settings, QStringLiteral("Language")) == QLatin1String("Russian");

    const QString nickName = ReadString(settings, QStringLiteral("NickName"));
    if (!nickName.isEmpty()) {
        ConnectForm->Edit7->setText(nickName);
        ServerForm->Edit2->setText(nickName);
    }

    // The address boxes or the machine-name box follow the selection.
    ConnectForm->RadioGroup1->SetItemIndex(ReadString(settings, QStringLiteral("ConnectType")) == QLatin1String("IP") ? 0
                                                                                                                    : 1);

    const QString serverIp = ReadString(settings, QStringLiteral("ServerIP"));
    if (Applicable(serverIp)) {
        // Up to the first three dots, one part per octet box; the fourth box takes the rest,
        // further dots included. Boxes past the end of the value end up empty.
        QLineEdit* const octets[] = {ConnectForm->Edit3, ConnectForm->Edit4, ConnectForm->Edit5, ConnectForm->Edit6};
        qsizetype pos = 0;
        for (int i = 0; i < 4; ++i) {
            QString part;
            if (pos <= serverIp.size()) {
                const qsizetype dot = i < 3 ? serverIp.indexOf(QLatin1Char('.'), pos) : -1;
                const qsizetype end = dot < 0 ? serverIp.size() : dot;
                part = serverIp.mid(pos, end - pos);
                pos = end + 1; // past the dot, or past the end
            }
            octets[i]->setText(part);
        }
    }

    const QString serverName = ReadString(settings, QStringLiteral("ServerName"));
    if (Applicable(serverName))
        ConnectForm->Edit2->setText(serverName);

    const QString serverPort = ReadString(settings, QStringLiteral("ServerPort"));
    if (Applicable(serverPort)) {
        ConnectForm->Edit1->setText(serverPort);
        ServerForm->Edit1->setText(serverPort);
    }
}

void TMainForm::SaveSettings() {
    QSettings settings(Organization, Application);

    settings.setValue(QStringLiteral("Language"), Russian ? QStringLiteral("Russian") : QStringLiteral("English"));

    // The host dialog's nickname and port take precedence; what is not written keeps the value
    // of an earlier run.
    if (!ServerForm->Edit2->text().isEmpty())
        settings.setValue(QStringLiteral("NickName"), ServerForm->Edit2->text());
    else if (!ConnectForm->Edit7->text().isEmpty())
        settings.setValue(QStringLiteral("NickName"), ConnectForm->Edit7->text());

    settings.setValue(QStringLiteral("ConnectType"),
                      ConnectForm->RadioGroup1->ItemIndex() == 0 ? QStringLiteral("IP") : QStringLiteral("NAME"));

    settings.setValue(QStringLiteral("ServerIP"), ConnectForm->Edit3->text() + QLatin1Char('.') +
                                                      ConnectForm->Edit4->text() + QLatin1Char('.') +
                                                      ConnectForm->Edit5->text() + QLatin1Char('.') +
                                                      ConnectForm->Edit6->text());

    settings.setValue(QStringLiteral("ServerName"), ConnectForm->Edit2->text());

    if (ServerForm->Edit1->text() != PortDefault)
        settings.setValue(QStringLiteral("ServerPort"), ServerForm->Edit1->text());
    else if (ConnectForm->Edit1->text() != PortDefault)
        settings.setValue(QStringLiteral("ServerPort"), ConnectForm->Edit1->text());

    // A store that cannot be written keeps what it held; the program goes on as it would.
    settings.sync();
}
