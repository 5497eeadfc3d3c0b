// The host setup dialog: its layout, the port check, the nickname filter, the presets and the
// spin boxes, starting to listen, bots, the close check on every close path and showing again.

#include "UiTestKit.h"

#include "app/Instance.h"
#include "app/MainForm.h"
#include "dialogs/ServerForm.h"
#include "platform/Controls.h"
#include "platform/Sockets.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// Drives the host setup dialog through a fresh DorvexInstance per test, while a BoxRecorder
// collects every message box so each test can check its icon, caption and text. Each test works on
// both the dialog and the main form it belongs to, because the policy choice, listening, adding
// players and the status line all show up on the main form: its socket, Players, menu checks and
// list. init switches to English and runs the dialog's show handler before every test, and cleanup
// tears down in the reverse order. Most checks are data-driven, each *_data slot feeding the test
// slot of the same name. The metatype declaration lets MsgIcon be used as a QTest column.
Q_DECLARE_METATYPE(MsgIcon)

namespace {
// A port nobody listens on right now.
int FreePort() {
    // Port 0 lets the system pick any free port. The probe closes when it leaves scope, so the
    // port is free again when returned, though nothing reserves it. Returns -1 if even that listen
    // fails, which StartServer rejects with its port > 0 check.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return -1;
    return probe.serverPort();
}

// Collects item texts in row order, so a whole list can be compared in one QCOMPARE.
QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}
} // namespace

class TestServerDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<DorvexInstance> app;
    // Every message box shown during a test lands in Boxes; an empty Boxes is how tests prove no
    // box appeared.
    std::unique_ptr<BoxRecorder> boxes;
    // Non-owning pointers into app. They refer to the old instance once cleanup resets it, and
    // init points them at the new one.
    TMainForm* main = nullptr;
    TServerForm* form = nullptr;

    // true selects the Russian texts and false the English ones, as the expected strings
    // throughout show. The dialog's captions, tooltips and message boxes follow the choice made
    // through these main-form handlers.
    void SetLanguage(bool russian) {
        if (russian)
            main->N14Click();
        else
            main->N15Click();
    }

    // Starts listening on a free port with the host's nickname `nick`.
    void StartServer(const QString& nick = QStringLiteral("Host")) {
        // Each call asks for its own free port, so starting twice in one test does not reuse a
        // port.
        const int port = FreePort();
        QVERIFY(port > 0);
        form->Edit1->setText(QString::number(port));
        // The port check runs here, so PortNumber holds the typed port before the start button is
        // pressed.
        LeaveBox(form->Edit1);
        form->Edit2->setText(nick);
        form->BitBtn3->click();
        QVERIFY(main->ServerSocket1->Active());
    }

private slots:
    // The recorder is made before the instance, so it already exists while the instance and its
    // forms are built.
    void init() {
        boxes = std::make_unique<BoxRecorder>();
        app = std::make_unique<DorvexInstance>();
        main = app->MainForm;
        form = app->ServerForm;
        // English is the baseline; tests that need Russian switch it themselves.
        SetLanguage(false);
        // The show handler is called directly, so the dialog is set up without becoming visible.
        form->FormShow();
    }

    // Reverse of init: the instance and its forms go first, the recorder last.
    void cleanup() {
        app.reset();
        boxes.reset();
    }

    // Coordinates are relative to each control's parent widget. Controls placed inside GroupBox1
    // or GroupBox2 therefore carry coordinates inside that box, for example RadioGroup1 at (72,
    // 14) sized 70 x 102 ends at (141, 115), inside GroupBox1's 153 x 121.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // an empty size: a label placed by its corner only
        QTest::newRow("Label1") << "Label1" << QRect(8, 16, 0, 0);
        QTest::newRow("Edit2") << "Edit2" << QRect(8, 37, 121, 21);
        QTest::newRow("Label2") << "Label2" << QRect(11, 67, 0, 0);
        QTest::newRow("Edit1") << "Edit1" << QRect(10, 88, 73, 21);
        QTest::newRow("BitBtn3") << "BitBtn3" << QRect(8, 119, 130, 25);
        QTest::newRow("GroupBox1") << "GroupBox1" << QRect(144, 0, 153, 121);
        QTest::newRow("Label3") << "Label3" << QRect(10, 20, 0, 0);
        QTest::newRow("CSpinEdit1") << "CSpinEdit1" << QRect(8, 40, 57, 22);
        QTest::newRow("Label4") << "Label4" << QRect(11, 63, 0, 0);
        QTest::newRow("CSpinEdit2") << "CSpinEdit2" << QRect(8, 80, 57, 22);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(72, 14, 70, 102);
        QTest::newRow("GroupBox2") << "GroupBox2" << QRect(200, 136, 97, 113);
        QTest::newRow("Label5") << "Label5" << QRect(8, 18, 0, 0);
        QTest::newRow("Edit3") << "Edit3" << QRect(8, 33, 73, 21);
        QTest::newRow("BitBtn4") << "BitBtn4" << QRect(8, 69, 79, 25);
        QTest::newRow("ListBox1") << "ListBox1" << QRect(16, 152, 169, 114);
        QTest::newRow("RadioGroup2") << "RadioGroup2" << QRect(16, 272, 281, 38);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(13, 317, 201, 25);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(229, 317, 75, 25);
    }

    // findChild searches recursively by object name, so controls nested in group boxes are found
    // as well. The position is always compared, the size only where the row gives one.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->pos(), place.topLeft());
        if (!place.size().isEmpty())
            QCOMPARE(widget->size(), place.size());
        // Every text of both languages fits inside the dialog and inside its group box.
        for (bool russian : {true, false}) {
            // Russian is tried first, then English, so the dialog is back in English when the test
            // ends.
            SetLanguage(russian);
            // geometry() is in parent coordinates, so the parent's own rectangle starts at (0, 0).
            const QRect inParent(QPoint(0, 0), widget->parentWidget()->size());
            QVERIFY2(inParent.contains(widget->geometry()), qPrintable(name));
        }
    }

    // Equal minimum and maximum sizes mean the dialog cannot be resized. Because BitBtn3 is the
    // default button, Enter starts listening. Both board-size boxes share the 6..50 range that
    // spinBoxTyping clamps to.
    void dialogSettings() {
        QCOMPARE(form->size(), QSize(308, 349));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(form->BitBtn3->isDefault());
        QCOMPARE(form->Edit2->maxLength(), 32);
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->CSpinEdit1->minimum(), 6);
        QCOMPARE(form->CSpinEdit1->maximum(), 50);
        QCOMPARE(form->CSpinEdit2->minimum(), 6);
        QCOMPARE(form->CSpinEdit2->maximum(), 50);
        QCOMPARE(form->RadioGroup2->Items().size(), 2);
        QCOMPARE(form->RadioGroup2->ItemIndex(), 0);
        QCOMPARE(form->ListBox1->toolTip(), QStringLiteral("The selected player will go first"));
        SetLanguage(true);
        QCOMPARE(form->ListBox1->toolTip(), QStringLiteral("Выделенный игрок будет ходить первым"));
    }

    // Rows show that 0 and 65536 pass, as the message text promises, and that a leading plus sign
    // parses. Numbers out of range get a Warning in Russian but an Error in English, while letters
    // and empty text get an Error in both. Rejected input always ends with PortNumber at 16384.
    // The icon column is only read on rows that expect a box.
    void portCheck_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("port");      // PortNumber afterwards
        QTest::addColumn<bool>("box");      // a message box is expected
        QTest::addColumn<MsgIcon>("icon");
        const QString ruText = QStringLiteral("Номер порта - число от 0 до 65536");
        QTest::newRow("65536 accepted") << false << "65536" << 65536 << false << MsgIcon::Error;
        QTest::newRow("0 accepted") << true << "0" << 0 << false << MsgIcon::Error;
        QTest::newRow("signed accepted") << false << "+80" << 80 << false << MsgIcon::Error;
        QTest::newRow("-1 ru warning") << true << "-1" << 16384 << true << MsgIcon::Warning;
        QTest::newRow("-1 en error") << false << "-1" << 16384 << true << MsgIcon::Error;
        QTest::newRow("65537 ru warning") << true << "65537" << 16384 << true << MsgIcon::Warning;
        QTest::newRow("65537 en error") << false << "65537" << 16384 << true << MsgIcon::Error;
        QTest::newRow("letters ru error") << true << "abc" << 16384 << true << MsgIcon::Error;
        QTest::newRow("letters en error") << false << "abc" << 16384 << true << MsgIcon::Error;
        QTest::newRow("empty en error") << false << "" << 16384 << true << MsgIcon::Error;
        QTest::newRow("empty ru error") << true << "" << 16384 << true << MsgIcon::Error;
    }

    // The port check runs when focus leaves the port box.
    void portCheck() {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(int, port);
        QFETCH(bool, box);
        QFETCH(MsgIcon, icon);
        SetLanguage(russian);
        // -7 is something the check never produces. An accepted row then proves the parsed value
        // was written, and a rejected row proves 16384 was put back rather than the old value
        // kept.
        form->PortNumber = -7;
        form->Edit1->setText(typed);
        LeaveBox(form->Edit1);
        QCOMPARE(form->PortNumber, port);
        if (!box) {
            QVERIFY(boxes->Boxes.empty());
            // Accepted text is left as typed, so "+80" is not rewritten to "80".
            QCOMPARE(form->Edit1->text(), typed);
            return;
        }
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        const RecordedBox& shown = boxes->Boxes[0];
        QCOMPARE(shown.Icon, icon);
        QCOMPARE(shown.Text, russian ? QStringLiteral("Номер порта - число от 0 до 65536")
                                     : QStringLiteral("Port number - 0 - 65536"));
        QCOMPARE(shown.Caption, russian ? QStringLiteral("Ошибка ввода номера порта") : QStringLiteral("Port number error"));
        // After a refusal the default is restored and fully selected, so the next keystroke
        // replaces it.
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("16384"));
    }

    // Focus lost to a message box or another program is not leaving the box.
    void portCheckIgnoresWindowDeactivation() {
        form->Edit1->setText(QStringLiteral("abc"));
        // LeaveBox's second argument is the focus reason. With the window-deactivation reason no
        // check runs, so "abc" survives and no box appears.
        LeaveBox(form->Edit1, Qt::ActiveWindowFocusReason);
        QVERIFY(boxes->Boxes.empty());
        QCOMPARE(form->Edit1->text(), QStringLiteral("abc"));
    }

    void showRunsPortCheck() {
        // 99999 is above 65536, so showing the dialog must refuse it just as leaving the box
        // would.
        form->Edit1->setText(QStringLiteral("99999"));
        form->show();
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->PortNumber, 16384);
        // Hides the dialog that show() made visible.
        form->reject();
    }

    // Blank-only text, with tab, CR and LF counting as blanks, becomes a language-dependent
    // placeholder, and each square bracket becomes a space with other blanks kept, e.g. " a]b[ "
    // gives " a b  ". "[]" gives two spaces, not the placeholder, so the blank test looks at the
    // text as typed, before brackets are replaced.
    void nicknameFilter_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filtered");
        QTest::newRow("blanks ru") << true << "   " << "Не заполнил";
        QTest::newRow("blanks en") << false << "   " << "N/A";
        QTest::newRow("empty en") << false << "" << "N/A";
        QTest::newRow("control characters") << false << "\t\r\n" << "N/A";
        QTest::newRow("brackets around") << false << "[abc]" << " abc ";
        QTest::newRow("brackets only") << true << "[]" << "  ";
        QTest::newRow("inner bracket, blanks kept") << false << " a]b[ " << " a b  ";
        QTest::newRow("plain") << true << "Вася" << "Вася";
    }

    void nicknameFilter() {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(QString, filtered);
        SetLanguage(russian);
        form->Edit2->setText(typed);
        LeaveBox(form->Edit2);
        QCOMPARE(form->Edit2->text(), filtered);
        // None of these inputs is refused with a box.
        QVERIFY(boxes->Boxes.empty());
    }

    // Each preset sets both board-size boxes; the caption is checked exactly, including which
    // letter x it uses.
    void presets_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Latin x in the first and last caption, Cyrillic х (U+0445) in the others.
        QTest::newRow("6 x 6") << 0 << QString::fromUtf8("6 x 6") << 6 << 6;
        QTest::newRow("8 x 8") << 1 << QString::fromUtf8("8 \u0445 8") << 8 << 8;
        QTest::newRow("10 x 10") << 2 << QString::fromUtf8("10 \u0445 10") << 10 << 10;
        QTest::newRow("15 x 15") << 3 << QString::fromUtf8("15 \u0445 15") << 15 << 15;
        QTest::newRow("20 x 20") << 4 << QString::fromUtf8("20 \u0445 20") << 20 << 20;
        QTest::newRow("50 x 30") << 5 << QString::fromUtf8("50 x 30") << 50 << 30;
    }

    void presets() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(form->RadioGroup1->Items().size(), 6);
        QCOMPARE(form->RadioGroup1->Items()[index], caption);
        // Captions do not follow the language.
        SetLanguage(true);
        QCOMPARE(form->RadioGroup1->Items()[index], caption);
        // 49 belongs to no preset, so the comparisons below prove the preset wrote both boxes.
        form->CSpinEdit1->setValue(49);
        form->CSpinEdit2->setValue(49);
        // Another item is selected first, so the next call is a real change of selection even if
        // index was already selected.
        form->RadioGroup1->SetItemIndex(index == 0 ? 1 : 0);
        form->RadioGroup1->SetItemIndex(index);
        QCOMPARE(form->CSpinEdit1->value(), width);
        QCOMPARE(form->CSpinEdit2->value(), height);
        // The boxes change on their own afterwards; the preset does not follow them.
        form->CSpinEdit1->setValue(7);
        // Changing the width leaves the preset selected and the height as the preset set it.
        QCOMPARE(form->RadioGroup1->ItemIndex(), index);
        QCOMPARE(form->CSpinEdit2->value(), height);
    }

    // Values outside 6..50 are clamped when focus leaves, e.g. "3" and "-5" give 6, "60" gives 50.
    // "99999999999", too large for an int, still clamps to 50, while letters and empty text fall
    // back to 6, the minimum.
    void spinBoxTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("inside") << "25" << 25;
        QTest::newRow("lowest") << "6" << 6;
        QTest::newRow("highest") << "50" << 50;
        QTest::newRow("below") << "3" << 6;
        QTest::newRow("negative") << "-5" << 6;
        QTest::newRow("above") << "60" << 50;
        QTest::newRow("far above") << "99999999999" << 50;
        QTest::newRow("letters") << "abc" << 6;
        QTest::newRow("empty") << "" << 6;
    }

    void spinBoxTyping() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        TCSpinEdit* spin = form->CSpinEdit2;
        // 20 matches no expected value, so a box that kept its old value fails every row.
        spin->setValue(20);
        // The spin box's inner line edit, where typed text sits before it is committed.
        auto* edit = spin->findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        edit->setText(typed);
        // Focus leaves the spin box itself, which commits and corrects the inner text.
        LeaveBox(spin);
        QCOMPARE(spin->value(), value);
        // The shown text is rewritten to the corrected number, not left as typed.
        QCOMPARE(edit->text(), QString::number(value));
    }

    void startServer() {
        form->RadioGroup2->SetItemIndex(1);
        main->N12Click(); // the menu disagrees with the dialog until listening starts
        // The bracketed name goes through the nickname filter and comes out as " Host ".
        StartServer(QStringLiteral("[Host]"));
        QVERIFY(boxes->Boxes.empty());
        QCOMPARE(form->Edit2->text(), QStringLiteral(" Host "));
        // N13 is checked again although N12Click unchecked it, so starting applied RadioGroup2's
        // index 1 to the menu.
        QVERIFY(main->N13->isChecked());
        QCOMPARE(main->HostState, uint8_t(HostLobby));
        QCOMPARE(main->Players.size(), size_t(1));
        // The host is always player 0, not a bot, with the first colour and its name "red".
        const Player& host = *main->Players[0];
        QCOMPARE(host.Number, 0);
        QCOMPARE(host.Name, QStringLiteral(" Host "));
        QVERIFY(!host.IsBot);
        QCOMPARE(host.Color, main->PlayerColors[0].Color);
        QCOMPARE(host.ColorName, QStringLiteral("red"));
        // Each line is the name followed directly by the colour in parentheses. The spaces around
        // "Host" come from the filtered name, not from the format.
        QCOMPARE(Lines(form->ListBox1), QStringList{QStringLiteral(" Host (red)")});
        QCOMPARE(Lines(main->ListBox1), QStringList{QStringLiteral(" Host (red)")});
        QCOMPARE(form->ListBox1->currentRow(), 0);
        QVERIFY(form->ListBox1->item(0)->isSelected());
        // After starting, the start button is off and add-bot is on. OK stays off until a second
        // player exists, as bots shows.
        QVERIFY(!form->BitBtn3->isEnabled());
        QVERIFY(form->BitBtn4->isEnabled());
        QVERIFY(!form->BitBtn1->isEnabled());
        QCOMPARE(main->StatusText(), QStringLiteral("Server started. Waiting client connections..."));
        // It listens on the port that passed the check.
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(form->PortNumber));
        // Five seconds to connect; success shows the server listens on the checked PortNumber.
        QVERIFY(client.waitForConnected(5000));
    }

    void startServerRussian() {
        SetLanguage(true);
        // Blank input gets the Russian placeholder, and the colour name follows the language too.
        StartServer(QStringLiteral("   "));
        QCOMPARE(main->Players[0]->Name, QStringLiteral("Не заполнил"));
        QCOMPARE(Lines(form->ListBox1), QStringList{QStringLiteral("Не заполнил(красный)")});
        QCOMPARE(main->StatusText(), QStringLiteral("Сервер запущен. Ожидание подключений клиентов..."));
    }

    void startServerFails_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("portTaken"); // otherwise the accepted but impossible port 65536
        QTest::newRow("taken en") << false << true;
        QTest::newRow("taken ru") << true << true;
        QTest::newRow("65536 en") << false << false;
        QTest::newRow("65536 ru") << true << false;
    }

    // Listening fails: an error box with the socket's own message, and nothing else changes.
    void startServerFails() {
        QFETCH(bool, russian);
        QFETCH(bool, portTaken);
        SetLanguage(russian);
        // holder is declared outside the branch, so it keeps the port busy until the test ends.
        QTcpServer holder;
        if (portTaken) {
            QVERIFY(holder.listen(QHostAddress::Any, 0));
            form->Edit1->setText(QString::number(holder.serverPort()));
        } else {
            form->Edit1->setText(QStringLiteral("65536"));
        }
        // Either port passes the check without a box. 65536 is above the largest TCP port, 65535,
        // so listening on it fails.
        LeaveBox(form->Edit1);
        QVERIFY(boxes->Boxes.empty());
        // A marker status, so the test can prove a failed start does not change it.
        main->SetStatus(QStringLiteral("before"));
        form->BitBtn3->click();
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        const RecordedBox& shown = boxes->Boxes[0];
        QCOMPARE(shown.Icon, MsgIcon::Error);
        QCOMPARE(shown.Caption, russian ? QStringLiteral("Ошибка запуска сервера") : QStringLiteral("Error starting server"));
        // The text comes from the socket and is not fixed, so only its presence is checked, plus
        // the port number for the 65536 case.
        QVERIFY(!shown.Text.isEmpty());
        if (!portTaken)
            QVERIFY2(shown.Text.contains(QStringLiteral("65536")), qPrintable(shown.Text));
        QVERIFY(!main->ServerSocket1->Active());
        QCOMPARE(main->HostState, uint8_t(HostIdle));
        QVERIFY(main->Players.empty());
        QCOMPARE(form->ListBox1->count(), 0);
        QCOMPARE(main->ListBox1->count(), 0);
        QVERIFY(form->BitBtn3->isEnabled());
        QVERIFY(!form->BitBtn4->isEnabled());
        QVERIFY(!form->BitBtn1->isEnabled());
        QCOMPARE(main->StatusText(), QStringLiteral("before"));
    }

    void bots() {
        StartServer();
        QStringList expected{QStringLiteral("Host(red)")};
        // Colours of players 1 to 7, in seat order after the host's red.
        const QStringList colours{"yellow", "lime", "blue", "fuchsia", "aqua", "black", "white"};
        for (int n = 1; n < 8; ++n) {
            // The bot's name is taken as typed: no filter, an empty name stays empty.
            const QString name = n == 1 ? QStringLiteral("[b]") : n == 2 ? QString() : QStringLiteral("Bot%1").arg(n);
            form->Edit3->setText(name);
            form->BitBtn4->click();
            QCOMPARE(main->Players.size(), size_t(n + 1));
            const Player& bot = *main->Players[static_cast<size_t>(n)];
            QCOMPARE(bot.Number, n);
            QCOMPARE(bot.Name, name);
            QVERIFY(bot.IsBot);
            QCOMPARE(bot.Color, main->PlayerColors[static_cast<size_t>(n)].Color);
            // An empty name still gets its colour, giving the line "(lime)", and "[b]" keeps its
            // brackets: "[b](yellow)".
            expected << name + "(" + colours[n - 1] + ")";
            QCOMPARE(Lines(form->ListBox1), expected);
            QCOMPARE(Lines(main->ListBox1), expected);
            QVERIFY(form->BitBtn1->isEnabled());
            // The add button turns off once the seventh bot makes eight players.
            QCOMPARE(form->BitBtn4->isEnabled(), n < 7);
        }
        QVERIFY(boxes->Boxes.empty());
        // Adding bots does not move the selection off the host's row.
        QCOMPARE(form->ListBox1->currentRow(), 0);
    }

    // Clients fill the table while the add button is still enabled: the next press shows the
    // limit box, adds nothing and disables the button.
    void seatLimit_data() {
        QTest::addColumn<bool>("russian");
        QTest::newRow("en") << false;
        QTest::newRow("ru") << true;
    }

    // Players added straight on the main form do not update the dialog's add button or its list,
    // which is how the button stays enabled with all eight seats taken.
    void seatLimit() {
        QFETCH(bool, russian);
        SetLanguage(russian);
        StartServer();
        for (int n = 1; n < 8; ++n)
            main->AddPlayer(QStringLiteral("client%1").arg(n), false);
        QVERIFY(form->BitBtn4->isEnabled());
        form->BitBtn4->click();
        // The press is refused: still eight players, and the dialog's list still shows only the
        // host.
        QCOMPARE(main->Players.size(), size_t(8));
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        QCOMPARE(boxes->Boxes[0].Icon, MsgIcon::Information);
        // The limit box has an empty caption.
        QCOMPARE(boxes->Boxes[0].Caption, QString());
        QCOMPARE(boxes->Boxes[0].Text, russian ? QStringLiteral("Количество игроков ограничено восемью.")
                                               : QStringLiteral("Supported 8 players max."));
        QVERIFY(!form->BitBtn4->isEnabled());
        QCOMPARE(form->ListBox1->count(), 1);
    }

    // OK is refused when the board is too small for the seats. With eight seats 11 x 50 and 50 x
    // 11 are refused but 12 x 12 passes, with three seats 6 x 6 is refused but 7 x 7 passes, and
    // two seats pass on 6 x 6. Cancel, Esc, the close box and reject() from code all close with no
    // check, even with eight seats on 6 x 6.
    void closeCheck_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("8 seats 11x50 OK") << 8 << 11 << 50 << "ok" << false;
        QTest::newRow("8 seats 50x11 OK") << 8 << 50 << 11 << "ok" << false;
        QTest::newRow("8 seats 12x12 OK") << 8 << 12 << 12 << "ok" << true;
        QTest::newRow("2 seats 6x6 OK") << 2 << 6 << 6 << "ok" << true;
        QTest::newRow("3 seats 6x6 OK") << 3 << 6 << 6 << "ok" << false;
        QTest::newRow("3 seats 7x7 OK") << 3 << 7 << 7 << "ok" << true;
        QTest::newRow("8 seats 6x6 Cancel") << 8 << 6 << 6 << "cancel" << true;
        QTest::newRow("8 seats 6x6 Esc") << 8 << 6 << 6 << "esc" << true;
        QTest::newRow("8 seats 6x6 close box") << 8 << 6 << 6 << "closebox" << true;
        QTest::newRow("8 seats 6x6 code") << 8 << 6 << 6 << "reject" << true;
    }

    void closeCheck() {
        QFETCH(int, seats);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, how);
        QFETCH(bool, closes);
        bool stayedOpen = false;
        // RunModal returns the dialog's result code, which is compared against Accepted and
        // Rejected below.
        const int result = RunModal(form, [&] {
            for (int n = 0; n < seats; ++n)
                main->AddPlayer(QStringLiteral("p%1").arg(n), n > 0);
            // OK is enabled by hand, since the players are added on the main form.
            form->BitBtn1->setEnabled(true);
            form->CSpinEdit1->setValue(width);
            form->CSpinEdit2->setValue(height);
            if (how == "ok")
                form->BitBtn1->click();
            else if (how == "cancel")
                form->BitBtn2->click();
            else if (how == "esc")
                QTest::keyClick(form, Qt::Key_Escape);
            else if (how == "closebox")
                form->close();
            else
                form->reject();
            // Visibility right after the close attempt tells whether the check refused it.
            stayedOpen = form->isVisible();
        });
        QCOMPARE(!stayedOpen, closes);
        if (closes) {
            QVERIFY(boxes->Boxes.empty());
            // Only OK accepts; every other way of closing rejects.
            QCOMPARE(result, how == "ok" ? int(QDialog::Accepted) : int(QDialog::Rejected));
            return;
        }
        // The refusal box has no caption and the Information icon.
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        QCOMPARE(boxes->Boxes[0].Icon, MsgIcon::Information);
        QCOMPARE(boxes->Boxes[0].Text, QStringLiteral("Increase board size."));
        QCOMPARE(boxes->Boxes[0].Caption, QString());
        // Refused: everything stays as it was.
        QCOMPARE(main->Players.size(), size_t(seats));
        QCOMPARE(form->CSpinEdit1->value(), width);
        QCOMPARE(form->CSpinEdit2->value(), height);
    }

    void closeCheckRussian() {
        SetLanguage(true);
        // accept() from code runs the same check as OK: three players on the starting board size
        // are refused, with the Russian text.
        RunModal(form, [&] {
            for (int n = 0; n < 3; ++n)
                main->AddPlayer(QStringLiteral("p%1").arg(n), n > 0);
            form->accept();
        });
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        QCOMPARE(boxes->Boxes[0].Text, QStringLiteral("Увеличьте размер доски."));
    }

    void closeCheckReadsTypedSize_data() {
        QTest::addColumn<int>("box"); // 1: width, 2: height
        QTest::newRow("width") << 1;
        QTest::newRow("height") << 2;
    }

    // A size still being typed when OK is pressed counts as typed.
    void closeCheckReadsTypedSize() {
        QFETCH(int, box);
        // Row 1 types into the width box, row 2 into the height box.
        TCSpinEdit* typedIn = box == 1 ? form->CSpinEdit1 : form->CSpinEdit2;
        bool stayedOpen = false;
        RunModal(form, [&] {
            for (int n = 0; n < 3; ++n)
                main->AddPlayer(QStringLiteral("p%1").arg(n), n > 0);
            form->CSpinEdit1->setValue(20);
            form->CSpinEdit2->setValue(20);
            // "3" goes into the inner edit and is never committed by leaving the box. If the check
            // used the committed 20, three players on 20 x 20 would close the dialog.
            typedIn->findChild<QLineEdit*>()->setText(QStringLiteral("3"));
            form->accept();
            stayedOpen = form->isVisible();
        });
        QVERIFY(stayedOpen);
        // The check committed and clamped the typed 3 to 6, and refused 6 x 20 or 20 x 6 for three
        // players.
        QCOMPARE(typedIn->value(), 6);
    }

    void showingAgain() {
        bool checked = false;
        RunModal(form, [&] {
            form->RadioGroup2->SetItemIndex(1);
            // Preset 3 sets 15 x 15; the height is then changed to 17, so the second showing can
            // tell preset and boxes apart.
            form->RadioGroup1->SetItemIndex(3);
            form->CSpinEdit2->setValue(17);
            StartServer(QStringLiteral("Me"));
            form->Edit3->setText(QStringLiteral("Robo"));
            form->BitBtn4->click();
            // Two presses add two bots named Robo, giving three players with the host.
            form->BitBtn4->click();
            QVERIFY(form->BitBtn1->isEnabled());
            form->accept();
        });
        QCOMPARE(main->Players.size(), size_t(3));
        const QString port = form->Edit1->text();
        // Showing again clears players and both lists and resets the buttons to their state before
        // listening, but keeps every typed text, the port, both sizes and both radio choices.
        RunModal(form, [&] {
            QVERIFY(main->Players.empty());
            QCOMPARE(form->ListBox1->count(), 0);
            QCOMPARE(main->ListBox1->count(), 0);
            QVERIFY(form->BitBtn3->isEnabled());
            QVERIFY(!form->BitBtn4->isEnabled());
            QVERIFY(!form->BitBtn1->isEnabled());
            QCOMPARE(form->Edit2->text(), QStringLiteral("Me"));
            QCOMPARE(form->Edit3->text(), QStringLiteral("Robo"));
            QCOMPARE(form->Edit1->text(), port);
            QCOMPARE(form->PortNumber, port.toInt());
            QCOMPARE(form->CSpinEdit1->value(), 15);
            QCOMPARE(form->CSpinEdit2->value(), 17);
            QCOMPARE(form->RadioGroup1->ItemIndex(), 3);
            QCOMPARE(form->RadioGroup2->ItemIndex(), 1);
            checked = true;
            form->reject();
        });
        // Proves the second lambda ran all its checks.
        QVERIFY(checked);
        QVERIFY(boxes->Boxes.empty());
    }

    void startAgainAfterHostingStopped() {
        StartServer(QStringLiteral("First"));
        // The empty bot name from Edit3 still adds a second player.
        form->BitBtn4->click();
        QCOMPARE(main->Players.size(), size_t(2));
        // Stopping the game ends hosting and turns the start button back on.
        main->GameStopExecute();
        QVERIFY(form->BitBtn3->isEnabled());
        StartServer(QStringLiteral("Second"));
        // The new start replaces every old player with just the new host.
        QCOMPARE(main->Players.size(), size_t(1));
        QCOMPARE(main->Players[0]->Name, QStringLiteral("Second"));
        QCOMPARE(Lines(form->ListBox1), QStringList{QStringLiteral("Second(red)")});
        QCOMPARE(Lines(main->ListBox1), QStringList{QStringLiteral("Second(red)")});
    }

    // RadioGroup2 updates the main menu at once, before any listening: index 0 checks N12 and
    // index 1 checks N13, never both.
    void policyFollowsSelection() {
        form->RadioGroup2->SetItemIndex(1);
        QVERIFY(main->N13->isChecked());
        QVERIFY(!main->N12->isChecked());
        form->RadioGroup2->SetItemIndex(0);
        QVERIFY(main->N12->isChecked());
        QVERIFY(!main->N13->isChecked());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestServerDialog)
#include "test_server_dialog.moc"
