// The saved settings: loading at start-up and saving at exit, with every rule for what is
// applied and what is written, and stores that cannot be read or written. Every case works
// in a temporary configuration folder, never in the user's own settings.

#include "UiTestKit.h"

#include "app/Instance.h"
#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "platform/Controls.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

using Values = QMap<QString, QString>;

// Each case gets a fresh temporary settings folder and a new program instance, both made in init
// and dropped in cleanup, so no case sees another case's stored values or windows.
class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Cases read its Boxes list, checking that it is empty or holds exactly one entry, to tell
    // whether loading, saving or showing a dialog raised a box.
    std::unique_ptr<BoxRecorder> boxes;
    // Owns the windows that main, connectForm and serverForm point into, so those three pointers
    // are only valid while this instance lives and must be refreshed together whenever it is
    // replaced.
    std::unique_ptr<DorvexInstance> app;
    TMainForm* main = nullptr;
    TConnectForm* connectForm = nullptr;
    TServerForm* serverForm = nullptr;

    // Raw writes and permission changes act on the file at this path, so it must be the same file
    // that QSettings opens for the names used in Store and Stored; otherwise those cases would
    // test a file the program never reads.
    QString StorePath() const { return folder->path() + QStringLiteral("/Norvask/Brankel Dorvex.conf"); }

    // A new run of the program: fresh windows, nothing loaded yet.
    void Restart() {
        // The new instance is built first and the old one is destroyed on assignment. The store on
        // disk is left alone, so a following LoadSettings reads whatever the previous run saved.
        app = std::make_unique<DorvexInstance>();
        main = app->MainForm;
        connectForm = app->ConnectForm;
        serverForm = app->ServerForm;
    }

    // Seeds the store as an earlier run would have left it. Every value goes in as a QString,
    // which is the only type the program applies when loading, as valuesThatAreNoStrings shows.
    static void Store(const Values& values) {
        QSettings settings(QStringLiteral("Norvask"), QStringLiteral("Brankel Dorvex"));
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
        // sync flushes the values to disk before the program reads them, and the status check
        // fails on a store that could not be written. A QCOMPARE inside this helper only returns
        // from the helper; the calling case carries on.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    // Each call opens a new QSettings, so it sees what SaveSettings has flushed. A key that is
    // missing gives an invalid QVariant, which compares unequal to any string.
    static QVariant Stored(const QString& name) {
        const QSettings settings(QStringLiteral("Norvask"), QStringLiteral("Brankel Dorvex"));
        return settings.value(name);
    }

    // Writes the store's file by hand, as another program might have left it.
    void WriteRawStore(const QByteArray& contents) {
        // mkpath also succeeds when the folder already exists. The folder has to exist before
        // QFile can create the store file inside it.
        QVERIFY(QDir().mkpath(folder->path() + QStringLiteral("/Norvask")));
        QFile file(StorePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of this helper, so the whole
        // content is on disk before the program reads it.
        file.write(contents);
    }

    // The four address boxes in order, Edit3 to Edit6. The serverIp cases compare this list with
    // the expected split of the stored address.
    QStringList Octets() const {
        return {connectForm->Edit3->text(), connectForm->Edit4->text(), connectForm->Edit5->text(),
                connectForm->Edit6->text()};
    }

    // These are the values a run shows when nothing has been loaded: English, connect kind index 1
    // with Edit2 shown and Edit3 hidden, empty nicknames, and 16384 as the port in both dialogs.
    // Cases whose store is missing or cannot be read check against this same set.
    void CheckFirstStartValues() {
        QVERIFY(!main->Russian);
        QCOMPARE(connectForm->RadioGroup1->ItemIndex(), 1);
        QVERIFY(connectForm->Edit3->isHidden());
        QVERIFY(!connectForm->Edit2->isHidden());
        QCOMPARE(connectForm->Edit7->text(), QString());
        QCOMPARE(serverForm->Edit2->text(), QString());
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("16384"));
    }

private slots:
    // Runs once, before any case, so every case resolves QStandardPaths locations in test mode.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The fresh folder is put in place before the instance is built, so the windows come up with
    // an empty store.
    void init() {
        folder = UseFreshSettingsFolder();
        QVERIFY(folder->isValid());
        boxes = std::make_unique<BoxRecorder>();
        Restart();
    }

    // The instance goes first and the folder last, so the program is gone before the temporary
    // folder it used is removed.
    void cleanup() {
        app.reset();
        boxes.reset();
        folder.reset();
    }

    // Index 0 is set before loading, so finding index 1 afterwards proves that LoadSettings
    // applied its default and did not just keep the current state. The design values of the octets
    // and the machine name are captured first to show that an empty store leaves them untouched.
    void firstStart() {
        const QStringList designOctets = Octets();
        const QString designName = connectForm->Edit2->text();
        connectForm->RadioGroup1->SetItemIndex(0);
        main->LoadSettings();
        CheckFirstStartValues();
        QCOMPARE(Octets(), designOctets);
        QCOMPARE(connectForm->Edit2->text(), designName);
        QVERIFY(!QFile::exists(StorePath())); // loading creates nothing
        QVERIFY(boxes->Boxes.empty());
    }

    // Showing the main window loads the settings; closing it saves them.
    void showAndCloseMainWindow() {
        // The values are stored before show, because showing the window is what loads them.
        Store({{"Language", "Russian"}, {"NickName", "Pat"}});
        main->show();
        QVERIFY(main->Russian);
        QCOMPARE(serverForm->Edit2->text(), QStringLiteral("Pat"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Дорвекс"));
        // After N15Click the language written on close is English. The nickname typed after that
        // click is saved as well.
        main->N15Click();
        serverForm->Edit2->setText(QStringLiteral("Lee"));
        main->close();
        QCOMPARE(Stored("Language").toString(), QStringLiteral("English"));
        QCOMPARE(Stored("NickName").toString(), QStringLiteral("Lee"));
    }

    void roundTrip() {
        main->Russian = true;
        serverForm->Edit2->setText(QStringLiteral("Вася, [x]"));
        connectForm->RadioGroup1->SetItemIndex(0);
        connectForm->Edit3->setText(QStringLiteral("10"));
        connectForm->Edit4->setText(QStringLiteral("0"));
        connectForm->Edit5->setText(QStringLiteral("200"));
        connectForm->Edit6->setText(QStringLiteral("7"));
        connectForm->Edit2->setText(QStringLiteral("game-host"));
        serverForm->Edit1->setText(QStringLiteral("2001"));
        main->SaveSettings();

        QCOMPARE(Stored("Language"), QVariant(QStringLiteral("Russian")));
        QCOMPARE(Stored("NickName"), QVariant(QStringLiteral("Вася, [x]")));
        QCOMPARE(Stored("ConnectType"), QVariant(QStringLiteral("IP")));
        QCOMPARE(Stored("ServerIP"), QVariant(QStringLiteral("10.0.200.7")));
        QCOMPARE(Stored("ServerName"), QVariant(QStringLiteral("game-host")));
        QCOMPARE(Stored("ServerPort"), QVariant(QStringLiteral("2001")));

        // On the next run the one stored nickname fills both Edit7 and the host dialog's Edit2.
        // The one stored port fills both Edit1 boxes. Index 0 shows Edit3 and hides Edit2.
        Restart();
        main->LoadSettings();
        QVERIFY(main->Russian);
        QCOMPARE(connectForm->Edit7->text(), QStringLiteral("Вася, [x]"));
        QCOMPARE(serverForm->Edit2->text(), QStringLiteral("Вася, [x]"));
        QCOMPARE(connectForm->RadioGroup1->ItemIndex(), 0);
        QVERIFY(!connectForm->Edit3->isHidden());
        QVERIFY(connectForm->Edit2->isHidden());
        QCOMPARE(Octets(), (QStringList{"10", "0", "200", "7"}));
        QCOMPARE(connectForm->Edit2->text(), QStringLiteral("game-host"));
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("2001"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("2001"));

        // And back to English with the machine-name kind.
        main->Russian = false;
        // Index 1 is saved as "NAME", where index 0 was saved as "IP".
        connectForm->RadioGroup1->SetItemIndex(1);
        main->SaveSettings();
        QCOMPARE(Stored("Language"), QVariant(QStringLiteral("English")));
        QCOMPARE(Stored("ConnectType"), QVariant(QStringLiteral("NAME")));
    }

    // Only the exact text "Russian" selects Russian. Any other case, a trailing blank, an empty
    // value or any other word leaves the program in English.
    void language_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << "Russian" << true;
        QTest::newRow("English") << "English" << false;
        QTest::newRow("lower case") << "russian" << false;
        QTest::newRow("upper case") << "RUSSIAN" << false;
        QTest::newRow("english") << "english" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank after") << "Russian " << false;
    }

    void language() {
        QFETCH(QString, stored);
        QFETCH(bool, russian);
        Store({{"Language", stored}});
        // Starting from the opposite value proves that LoadSettings assigns the language in both
        // directions: for example, "English" must turn a true flag into false.
        main->Russian = !russian;
        main->LoadSettings();
        QCOMPARE(main->Russian, russian);
    }

    // Only the exact text "IP" selects index 0; every other string, including "ip" and an empty
    // one, gives 1.
    void connectType_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("IP") << "IP" << 0;
        QTest::newRow("NAME") << "NAME" << 1;
        QTest::newRow("ip") << "ip" << 1;
        QTest::newRow("IPv4") << "IPv4" << 1;
        QTest::newRow("empty") << "" << 1;
    }

    void connectType() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        Store({{"ConnectType", stored}});
        // The case starts from the other index so that the expected index cannot simply be left
        // over from before.
        connectForm->RadioGroup1->SetItemIndex(1 - index);
        main->LoadSettings();
        QCOMPARE(connectForm->RadioGroup1->ItemIndex(), index);
        QCOMPARE(connectForm->Edit3->isHidden(), index != 0);
        QCOMPARE(connectForm->Edit2->isHidden(), index == 0);
    }

    void serverIp_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("octets");
        const QStringList kept{"9", "8", "7", "6"};
        QTest::newRow("four parts") << "192.168.1.20" << QStringList{"192", "168", "1", "20"};
        QTest::newRow("more dots") << "1.2.3.4.5" << QStringList{"1", "2", "3", "4.5"};
        QTest::newRow("dots at the end") << "1.2.3.4.." << QStringList{"1", "2", "3", "4.."};
        QTest::newRow("two parts") << "10.20" << QStringList{"10", "20", "", ""};
        QTest::newRow("trailing dot") << "10.20." << QStringList{"10", "20", "", ""};
        QTest::newRow("one part") << "7" << QStringList{"7", "", "", ""};
        QTest::newRow("empty part") << "1..3" << QStringList{"1", "", "3", ""};
        QTest::newRow("leading dot") << ".5" << QStringList{"", "5", "", ""};
        QTest::newRow("zero not applied") << "0" << kept;
        QTest::newRow("empty not applied") << "" << kept;
        QTest::newRow("0.0.0.0 applied") << "0.0.0.0" << QStringList{"0", "0", "0", "0"};
    }

    void serverIp() {
        QFETCH(QString, stored);
        QFETCH(QStringList, octets);
        Store({{"ServerIP", stored}});
        // Filling the boxes with 9, 8, 7 and 6 lets the "not applied" rows tell a skipped value
        // apart from one that cleared the boxes.
        connectForm->Edit3->setText("9");
        connectForm->Edit4->setText("8");
        connectForm->Edit5->setText("7");
        connectForm->Edit6->setText("6");
        main->LoadSettings();
        QCOMPARE(Octets(), octets);
    }

    // "0" is not applied to the address, the machine name or the port; an empty value is not
    // applied anywhere; a nickname of "0" is.
    void zeroAndEmptyValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
    }

    void zeroAndEmptyValues() {
        QFETCH(QString, stored);
        // One stored value goes to the nickname, the machine name and the port at once. The port
        // boxes hold 16384 because they only show their default when the value is skipped.
        Store({{"NickName", stored}, {"ServerName", stored}, {"ServerPort", stored}});
        connectForm->Edit7->setText(QStringLiteral("nick"));
        serverForm->Edit2->setText(QStringLiteral("nick"));
        connectForm->Edit2->setText(QStringLiteral("name"));
        main->LoadSettings();
        QCOMPARE(connectForm->Edit2->text(), QStringLiteral("name"));
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("16384"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("16384"));
        // The empty value is skipped, so "nick" stays; "0" is applied to the nickname.
        const QString nick = stored.isEmpty() ? QStringLiteral("nick") : stored;
        QCOMPARE(connectForm->Edit7->text(), nick);
        QCOMPARE(serverForm->Edit2->text(), nick);
    }

    // The rows trace the saving rule. The host dialog's port is written unless it is exactly
    // "16384"; otherwise the connect dialog's port is written unless it is "16384"; otherwise the
    // stored value stays. So 16384/4000 saves "4000", and 16384/16384 leaves "2000". The text is
    // saved as typed, and "16384 " counts as different from "16384".
    void portSaving_data() {
        QTest::addColumn<QString>("serverPort");
        QTest::addColumn<QString>("connectPort");
        QTest::addColumn<QString>("stored"); // what the store holds afterwards
        QTest::newRow("host dialog first") << "3000" << "4000" << "3000";
        QTest::newRow("connect dialog next") << "16384" << "4000" << "4000";
        QTest::newRow("both default: older value kept") << "16384" << "16384" << "2000";
        QTest::newRow("stored as typed") << "abc" << "16384" << "abc";
        QTest::newRow("blank is not 16384") << "16384 " << "4000" << "16384 ";
    }

    void portSaving() {
        QFETCH(QString, serverPort);
        QFETCH(QString, connectPort);
        QFETCH(QString, stored);
        // Seeding "2000" lets the "both default" row show that the older value survives.
        Store({{"ServerPort", "2000"}});
        serverForm->Edit1->setText(serverPort);
        connectForm->Edit1->setText(connectPort);
        main->SaveSettings();
        QCOMPARE(Stored("ServerPort"), QVariant(stored));
    }

    // A port kept from an earlier run comes back at the next start.
    void olderPortComesBack() {
        Store({{"ServerPort", "2000"}});
        // Both ports are at 16384 here, so the save leaves "2000" in place and the next start
        // shows it in both dialogs.
        main->SaveSettings();
        Restart();
        main->LoadSettings();
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("2000"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("2000"));
    }

    // A stored port that is no valid port is loaded as it is and caught when a dialog shows.
    void invalidStoredPort() {
        // 99999 lies above the largest TCP port, 65535. Loading copies it into both boxes without
        // raising a box; only FormShow raises one and resets the port to 16384.
        Store({{"ServerPort", "99999"}});
        main->LoadSettings();
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("99999"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("99999"));
        QVERIFY(boxes->Boxes.empty());
        connectForm->FormShow();
        QCOMPARE(boxes->Boxes.size(), size_t(1));
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("16384"));
    }

    // The host dialog's nickname is written when it is not empty. Otherwise the connect dialog's
    // nickname is written, and when both are empty the older value stays. A nickname changed only
    // in the connect dialog is therefore lost whenever the host box holds one, and a single blank
    // counts as not empty.
    void nicknameSaving_data() {
        QTest::addColumn<QString>("serverNick");
        QTest::addColumn<QString>("connectNick");
        QTest::addColumn<QString>("stored");
        QTest::newRow("host dialog wins") << "Host" << "Client" << "Host";
        QTest::newRow("changed only in connect dialog is lost") << "Old" << "New" << "Old";
        QTest::newRow("connect dialog when host box empty") << "" << "Client" << "Client";
        QTest::newRow("both empty: older value kept") << "" << "" << "Older";
        QTest::newRow("blanks are not empty") << " " << "Client" << " ";
    }

    void nicknameSaving() {
        QFETCH(QString, serverNick);
        QFETCH(QString, connectNick);
        QFETCH(QString, stored);
        // Seeding "Older" lets the "both empty" row show the older value kept.
        Store({{"NickName", "Older"}});
        serverForm->Edit2->setText(serverNick);
        connectForm->Edit7->setText(connectNick);
        main->SaveSettings();
        QCOMPARE(Stored("NickName"), QVariant(stored));
    }

    // The machine name is written even when empty; the empty value then changes nothing.
    void emptyServerName() {
        // An empty machine name is written as an empty string. Loading skips empty values, so
        // after the restart Edit2 keeps its design text.
        connectForm->Edit2->setText(QString());
        main->SaveSettings();
        QCOMPARE(Stored("ServerName"), QVariant(QString()));
        Restart();
        const QString design = connectForm->Edit2->text();
        main->LoadSettings();
        QCOMPARE(connectForm->Edit2->text(), design);
    }

    // Values stored as anything but a string are not applied; the others still are.
    void valuesThatAreNoStrings() {
        // The file is written in QSettings INI form. ConnectType and ServerPort use @Variant and
        // ServerIP uses @ByteArray, so none of the three reads back as a string. The unquoted
        // comma makes QSettings read NickName as a string list, so only Language and ServerName
        // are plain strings.
        WriteRawStore("[General]\n"
                      "Language=Russian\n"
                      "NickName=Bob, Alice\n"
                      "ConnectType=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n"
                      "ServerIP=@ByteArray(1.2.3.4)\n"
                      "ServerName=far-host\n"
                      "ServerPort=@Variant(\\0\\0\\0\\x2\\0\\0\\a\\xd0)\n");
        QVERIFY(!boxes->Boxes.size());
        // The design values are captured so the check below can show that the byte-array address
        // changed no box.
        const QStringList designOctets = Octets();
        main->LoadSettings();
        // Only the plain string values, Language and ServerName, are applied; every other entry
        // leaves its first-start value.
        QVERIFY(main->Russian);
        QCOMPARE(connectForm->Edit7->text(), QString());
        QCOMPARE(connectForm->RadioGroup1->ItemIndex(), 1);
        QCOMPARE(Octets(), designOctets);
        QCOMPARE(connectForm->Edit2->text(), QStringLiteral("far-host"));
        QCOMPARE(connectForm->Edit1->text(), QStringLiteral("16384"));
        // Saving over them writes strings again.
        serverForm->Edit1->setText(QStringLiteral("3000"));
        // Saving writes every entry as a string again: index 1 becomes "NAME", and the typed port
        // replaces the variant.
        main->SaveSettings();
        QCOMPARE(Stored("ServerPort"), QVariant(QStringLiteral("3000")));
        QCOMPARE(Stored("ConnectType"), QVariant(QStringLiteral("NAME")));
    }

    void storeThatIsAFolder() {
        // Where the store's file belongs there is a folder: it can be neither read nor written.
        QVERIFY(QDir().mkpath(StorePath()));
        // Loading from a folder falls back to the first-start values. Saving must not replace the
        // folder, and the values held in memory stay as they were set.
        main->LoadSettings();
        CheckFirstStartValues();
        serverForm->Edit2->setText(QStringLiteral("Kim"));
        main->Russian = true;
        main->SaveSettings();
        QVERIFY(QFileInfo(StorePath()).isDir());
        QVERIFY(main->Russian);
        QCOMPARE(serverForm->Edit2->text(), QStringLiteral("Kim"));
    }

    void folderThatCannotBeMade() {
        // A file stands where the store's folder should be made.
        {
            // The blocker file is closed at the end of this scope, before the program tries to
            // make its folder.
            QFile blocker(folder->path() + QStringLiteral("/Norvask"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }
        main->LoadSettings();
        CheckFirstStartValues();
        main->Russian = true;
        main->SaveSettings();
        // The save leaves the blocking file in place rather than replacing it with a folder.
        QVERIFY(QFileInfo(folder->path() + QStringLiteral("/Norvask")).isFile());
        QVERIFY(main->Russian);
    }

    // A store the user may read but not write: everything in it loads, and saving leaves it
    // as it was.
    void readOnlyStore() {
        // geteuid returns 0 for root, and permission bits do not restrict root, so the case could
        // not show a write being refused.
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        Store({{"Language", "Russian"}, {"NickName", "Ro"}, {"ServerPort", "2500"}});
        // Both the file and its folder lose write permission, so saving can neither rewrite the
        // file nor create or rename anything beside it. The bytes are captured only after the lock
        // is in place.
        QVERIFY(QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::ReadUser));
        QVERIFY(QFile::setPermissions(folder->path() + QStringLiteral("/Norvask"),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        const QByteArray before = [this] {
            QFile f(StorePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        main->LoadSettings();
        QVERIFY(main->Russian);
        QCOMPARE(serverForm->Edit2->text(), QStringLiteral("Ro"));
        QCOMPARE(serverForm->Edit1->text(), QStringLiteral("2500"));
        main->Russian = false;
        serverForm->Edit2->setText(QStringLiteral("Changed"));
        main->SaveSettings();
        QFile after(StorePath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        // The file must be byte for byte as before, even though the language and nickname changed
        // in memory.
        QCOMPARE(after.readAll(), before);
        // Write permission is restored so that the temporary folder can be deleted in cleanup.
        QFile::setPermissions(folder->path() + QStringLiteral("/Norvask"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A store whose file cannot be read (as the file of another user): nothing loads, the
    // program starts as on a first start and ends normally.
    void unreadableStore() {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        WriteRawStore("[General]\nLanguage=Russian\nNickName=Un\n");
        // An empty permission set lets no user other than root read or write the file.
        QVERIFY(QFile::setPermissions(StorePath(), QFileDevice::Permissions()));
        main->LoadSettings();
        CheckFirstStartValues();
        // Saving must return without a failure being recorded, so the case reaching its end is the
        // check.
        main->SaveSettings();
        // Permissions are restored so that cleanup can delete the file.
        QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
