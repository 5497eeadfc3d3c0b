// The connect dialog: its layout, the port check on leaving, showing and every close, the
// nickname filter, the address kind and the octet check.

#include "UiTestKit.h"

#include "app/Instance.h"
#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Registers MsgIcon with the meta-type system so it can serve as a QTest data column; the list of
// ExpectedBox below is registered for the same reason.
Q_DECLARE_METATYPE(MsgIcon)

namespace {
// The icon, text and caption one message box should show, compared in the order boxes are
// recorded.
struct ExpectedBox {
    MsgIcon Icon;
    QString Text;
    QString Caption;
};
} // namespace
Q_DECLARE_METATYPE(QList<ExpectedBox>)

class TestConnectDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<BoxRecorder> boxes;
    // A fresh instance per test, built in init and destroyed in cleanup, so no dialog state
    // carries over between tests.
    std::unique_ptr<DorvexInstance> app;
    TMainForm* main = nullptr;
    TConnectForm* form = nullptr;

    // Switches language through the main form's two menu handlers, N14Click for Russian and
    // N15Click for English, as a user would.
    void SetLanguage(bool russian) {
        if (russian)
            main->N14Click();
        else
            main->N15Click();
    }

    // The port box text names 0 - 65536 in both languages; only the icon differs between cases, so
    // it is passed in.
    void CheckPortBox(const RecordedBox& shown, bool russian, MsgIcon icon) {
        QCOMPARE(shown.Icon, icon);
        QCOMPARE(shown.Text, russian ? QStringLiteral("Номер порта - число от 0 до 65536")
                                     : QStringLiteral("Port number 0 - 65536"));
        QCOMPARE(shown.Caption, russian ? QStringLiteral("Ошибка ввода номера порта") : QStringLiteral("Error port number"));
    }

private slots:
    // Every test starts in English with an empty box recorder.
    void init() {
        boxes = std::make_unique<BoxRecorder>();
        app = std::make_unique<DorvexInstance>();
        main = app->MainForm;
        form = app->ConnectForm;
        SetLanguage(false);
    }

    void cleanup() {
        // The instance is destroyed before the recorder, so the recorder outlives everything the
        // instance does while it is torn down.
        app.reset();
        boxes.reset();
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // an empty size: a label placed by its corner only
        // Each row gives the expected top-left corner and size relative to the dialog.
        QTest::newRow("Label1") << "Label1" << QRect(16, 13, 0, 0);
        QTest::newRow("Edit7") << "Edit7" << QRect(104, 10, 121, 21);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(8, 40, 249, 33);
        QTest::newRow("Edit3") << "Edit3" << QRect(8, 80, 25, 21);
        QTest::newRow("Edit4") << "Edit4" << QRect(35, 80, 25, 21);
        QTest::newRow("Edit5") << "Edit5" << QRect(62, 80, 25, 21);
        QTest::newRow("Edit6") << "Edit6" << QRect(89, 80, 25, 21);
        QTest::newRow("Edit2") << "Edit2" << QRect(128, 80, 121, 21);
        QTest::newRow("Label2") << "Label2" << QRect(91, 112, 0, 0);
        QTest::newRow("Edit1") << "Edit1" << QRect(88, 128, 73, 21);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(40, 160, 75, 25);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(144, 160, 75, 25);
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->pos(), place.topLeft());
        // Labels have empty sizes in the data, so only their position is checked.
        if (!place.size().isEmpty())
            QCOMPARE(widget->size(), place.size());
        // In either language every widget must lie wholly inside the dialog, so longer translated
        // texts cannot push controls out.
        for (bool russian : {true, false}) {
            SetLanguage(russian);
            QVERIFY2(form->rect().contains(widget->geometry()), qPrintable(name));
        }
    }

    void dialogSettings() {
        // Differing minimum and maximum sizes mean the dialog can be resized.
        QVERIFY(form->minimumSize() != form->maximumSize()); // a sizeable border
        QVERIFY(form->BitBtn1->isDefault());
        QCOMPARE(form->Edit7->maxLength(), 32);
        // The default port text, 16384, is also what every refused port falls back to.
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->RadioGroup1->Items().size(), 2);
        QCOMPARE(form->RadioGroup1->ItemIndex(), 0);
        // Item 0, the numeric address, shows the octet boxes and hides the machine-name box.
        QVERIFY(form->Edit2->isHidden());
        QVERIFY(!form->Edit3->isHidden());
    }

    void portCheck_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("box");
        QTest::addColumn<MsgIcon>("icon");
        // 0 and 65536 are both accepted; out-of-range numbers warn in Russian but show an error in
        // English, while text that is no number is an error in both languages.
        QTest::newRow("65536 accepted") << false << "65536" << 65536 << false << MsgIcon::Error;
        QTest::newRow("0 accepted") << true << "0" << 0 << false << MsgIcon::Error;
        QTest::newRow("-1 ru warning") << true << "-1" << 16384 << true << MsgIcon::Warning;
        QTest::newRow("-1 en error") << false << "-1" << 16384 << true << MsgIcon::Error;
        QTest::newRow("65537 ru warning") << true << "65537" << 16384 << true << MsgIcon::Warning;
        QTest::newRow("65537 en error") << false << "65537" << 16384 << true << MsgIcon::Error;
        QTest::newRow("letters ru error") << true << "x1" << 16384 << true << MsgIcon::Error;
        QTest::newRow("letters en error") << false << "x1" << 16384 << true << MsgIcon::Error;
        QTest::newRow("empty en error") << false << "" << 16384 << true << MsgIcon::Error;
    }

    void portCheck() {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(int, port);
        QFETCH(bool, box);
        QFETCH(MsgIcon, icon);
        SetLanguage(russian);
        // -7 is a marker: after leaving, PortNumber holds the typed port on success or 16384 on
        // refusal, never the marker.
        form->PortNumber = -7;
        form->Edit1->setText(typed);
        // LeaveBox simulates focus leaving the box, which is what runs the check.
        LeaveBox(form->Edit1);
        QCOMPARE(form->PortNumber, port);
        if (!box) {
            QVERIFY(boxes->Boxes.empty());
            // An accepted port leaves the text exactly as typed.
            QCOMPARE(form->Edit1->text(), typed);
            return;
        }
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        CheckPortBox(boxes->Boxes[0], russian, icon);
        // A refused port puts the default back and selects it, ready to be typed over.
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("16384"));
    }

    void closeWithBadPort_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("russian");
        // Rows cover all four ways of closing; only the cancel button is also run in Russian.
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("cancel ru") << "cancel" << true;
        QTest::newRow("esc") << "esc" << false;
        QTest::newRow("close box") << "closebox" << false;
        QTest::newRow("ok") << "ok" << false;
    }

    // Any close with a bad port shows the port box, resets the port and is refused once; the
    // second attempt closes.
    void closeWithBadPort() {
        QFETCH(QString, how);
        QFETCH(bool, russian);
        SetLanguage(russian);
        bool openAfterFirst = false;
        bool openAfterSecond = true;
        size_t boxesAfterFirst = 0;
        // One closing attempt in the row's way: the cancel button, Escape, the window's close or
        // the OK button.
        const auto attempt = [&] {
            if (how == "cancel")
                form->BitBtn2->click();
            else if (how == "esc")
                QTest::keyClick(form, Qt::Key_Escape);
            else if (how == "closebox")
                form->close();
            else
                form->BitBtn1->click();
        };
        // RunModal runs the callback while the dialog is shown modally and returns the dialog's
        // result.
        const int result = RunModal(form, [&] {
            form->Edit1->setText(QStringLiteral("port"));
            // The first attempt shows the port box, resets the port and is refused, leaving the
            // dialog open.
            attempt();
            openAfterFirst = form->isVisible();
            boxesAfterFirst = boxes->Boxes.size();
            // The port is now the valid default, so the second attempt closes without a second
            // box.
            attempt();
            openAfterSecond = form->isVisible();
        });
        QVERIFY(openAfterFirst);
        QVERIFY(!openAfterSecond);
        QCOMPARE(boxesAfterFirst, size_t(1));
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        CheckPortBox(boxes->Boxes[0], russian, MsgIcon::Error);
        QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(form->PortNumber, 16384);
        // Only OK accepts; every other way rejects, even after the port was reset.
        QCOMPARE(result, how == "ok" ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // Out of range while closing in Russian gives a warning rather than an error, and still keeps
    // the dialog open.
    void closeOutOfRangePortRussianWarns() {
        SetLanguage(true);
        bool open = false;
        RunModal(form, [&] {
            form->Edit1->setText(QStringLiteral("70000"));
            form->BitBtn2->click();
            open = form->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        CheckPortBox(boxes->Boxes[0], true, MsgIcon::Warning);
    }

    // The top accepted value closes the dialog with no box and becomes the port.
    void okWith65536Closes() {
        const int result = RunModal(form, [&] {
            form->Edit1->setText(QStringLiteral("65536"));
            form->BitBtn1->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(boxes->Boxes.empty());
        QCOMPARE(form->PortNumber, 65536);
    }

    void closeRunsNicknameFilter_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filtered");
        // An empty nickname becomes a placeholder in the current language; square brackets turn
        // into spaces, so "[me]" becomes " me ".
        QTest::newRow("empty ru") << true << "" << "Не заполнил";
        QTest::newRow("empty en") << false << "" << "N/A";
        QTest::newRow("brackets") << false << "[me]" << " me ";
    }

    void closeRunsNicknameFilter() {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(QString, filtered);
        SetLanguage(russian);
        const int result = RunModal(form, [&] {
            form->Edit7->setText(typed);
            // Cancelling still runs the nickname filter.
            form->BitBtn2->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(form->Edit7->text(), filtered);
        QVERIFY(boxes->Boxes.empty());
    }

    void nicknameOnLeaving() {
        // Text of only blanks counts as empty and is replaced with the English placeholder.
        form->Edit7->setText(QStringLiteral(" \t "));
        LeaveBox(form->Edit7);
        QCOMPARE(form->Edit7->text(), QStringLiteral("N/A"));
    }

    void octetCheck_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<ExpectedBox>>("expected");
        // Out of range: an error in English, a warning in Russian.
        const ExpectedBox rangeEn{MsgIcon::Error, "IP-address - 4 numbers 0 - 255", "Bad IP-address"};
        const ExpectedBox rangeRu{MsgIcon::Warning, "IP-адрес - 4 числа от 0 до 255", "Неверный IP-адрес"};
        // A non-number first gives a conversion box whose caption is the range text, and then the
        // range box, so two boxes in that order.
        const auto conversion = [](const QString& typed, bool russian) {
            return ExpectedBox{MsgIcon::Error, QStringLiteral("\"%1\" is not a valid integer value").arg(typed),
                               russian ? QStringLiteral("IP-адрес - 4 числа от 0 до 255")
                                       : QStringLiteral("IP-address - 4 numbers 0 - 255")};
        };
        QTest::newRow("255") << false << "255" << QList<ExpectedBox>{};
        QTest::newRow("0") << true << "0" << QList<ExpectedBox>{};
        QTest::newRow("256 en") << false << "256" << QList<ExpectedBox>{rangeEn};
        QTest::newRow("256 ru") << true << "256" << QList<ExpectedBox>{rangeRu};
        QTest::newRow("-1 en") << false << "-1" << QList<ExpectedBox>{rangeEn};
        QTest::newRow("-1 ru") << true << "-1" << QList<ExpectedBox>{rangeRu};
        QTest::newRow("letter en") << false << "a" << QList<ExpectedBox>{conversion("a", false), rangeEn};
        QTest::newRow("letter ru") << true << "a" << QList<ExpectedBox>{conversion("a", true), rangeRu};
        QTest::newRow("empty en") << false << "" << QList<ExpectedBox>{conversion("", false), rangeEn};
    }

    // Leaving an octet box checks it; its text never changes and a bad one is selected.
    void octetCheck() {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(QList<ExpectedBox>, expected);
        SetLanguage(russian);
        // All four octet boxes behave the same; the recorder is cleared before each one.
        for (QLineEdit* octet : {form->Edit3, form->Edit4, form->Edit5, form->Edit6}) {
            boxes->Boxes.clear();
            octet->setText(typed);
            LeaveBox(octet);
            QCOMPARE(boxes->Boxes.size(), size_t(expected.size()));
            for (qsizetype i = 0; i < expected.size(); ++i) {
                QCOMPARE(boxes->Boxes[size_t(i)].Icon, expected[i].Icon);
                QCOMPARE(boxes->Boxes[size_t(i)].Text, expected[i].Text);
                QCOMPARE(boxes->Boxes[size_t(i)].Caption, expected[i].Caption);
            }
            // The text stays as typed even when refused, unlike the port box, and a refused octet
            // is left selected.
            QCOMPARE(octet->text(), typed);
            if (!expected.isEmpty())
                QCOMPARE(octet->selectedText(), typed);
        }
    }

    // A wrong octet does not keep the dialog open.
    void badOctetDoesNotBlockOk() {
        // 999 is out of range, yet OK closes the dialog and keeps the text.
        const int result = RunModal(form, [&] {
            form->Edit5->setText(QStringLiteral("999"));
            form->BitBtn1->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(form->Edit5->text(), QStringLiteral("999"));
    }

    void addressKind() {
        const QList<QLineEdit*> octets{form->Edit3, form->Edit4, form->Edit5, form->Edit6};
        // "x" is no number: switching the address kind runs no octet check, so no box appears.
        const QStringList texts{"10", "1", "2", "x"};
        for (int i = 0; i < 4; ++i)
            octets[i]->setText(texts[i]);
        form->Edit2->setText(QStringLiteral("host.example"));
        // Item 1 hides all four octet boxes and shows the name box.
        form->RadioGroup1->SetItemIndex(1);
        for (QLineEdit* octet : octets)
            QVERIFY(octet->isHidden());
        QVERIFY(!form->Edit2->isHidden());
        // Switching back keeps every text, in the octets and the name box alike.
        form->RadioGroup1->SetItemIndex(0);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!octets[i]->isHidden());
            QCOMPARE(octets[i]->text(), texts[i]);
        }
        QVERIFY(form->Edit2->isHidden());
        QCOMPARE(form->Edit2->text(), QStringLiteral("host.example"));
        QVERIFY(boxes->Boxes.empty());
    }

    void showRunsPortCheckAndKeepsValues() {
        // The first showing closes with OK on valid values and leaves no box.
        form->Edit7->setText(QStringLiteral("Me"));
        form->RadioGroup1->SetItemIndex(1);
        form->Edit2->setText(QStringLiteral("box"));
        form->Edit1->setText(QStringLiteral("2000"));
        RunModal(form, [&] { form->BitBtn1->click(); });
        QVERIFY(boxes->Boxes.empty());
        bool checked = false;
        // The second showing finds every value as it was left, with PortNumber already 2000.
        RunModal(form, [&] {
            QCOMPARE(form->Edit7->text(), QStringLiteral("Me"));
            QCOMPARE(form->RadioGroup1->ItemIndex(), 1);
            QCOMPARE(form->Edit2->text(), QStringLiteral("box"));
            QCOMPARE(form->Edit1->text(), QStringLiteral("2000"));
            QCOMPARE(form->PortNumber, 2000);
            checked = true;
            form->BitBtn2->click();
        });
        QVERIFY(checked);
        // A bad port typed while the dialog is hidden is caught by the check that showing runs:
        // one box and the default text before the callback starts.
        form->Edit1->setText(QStringLiteral("-3"));
        RunModal(form, [&] {
            QCOMPARE(boxes->Boxes.size(), size_t(1));
            QCOMPARE(form->Edit1->text(), QStringLiteral("16384"));
            form->BitBtn2->click();
        });
        // Cancelling afterwards, with 16384 back in place, shows no further box.
        QCOMPARE(boxes->Boxes.size(), size_t(1));
    }
};

QTEST_MAIN(TestConnectDialog)
#include "test_connect_dialog.moc"
