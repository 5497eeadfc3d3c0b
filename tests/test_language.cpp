// The language switch: every fixed text of the five windows in both languages, what a switch
// keeps, the colour names of seats, the first start, and the About box.

#include "UiTestKit.h"

#include "app/Instance.h"
#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "graph/GraphForm.h"
#include "lang/AboutBox.h"
#include "platform/Controls.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// One fixed text of the interface: where it is read and its two forms.
struct TextRow {
    // Several rows share a name (the eight "colour name" rows); everyText_data prefixes each tag
    // with the row index, so the tags stay distinct.
    std::string Name;
    // Read pulls the text out of a live instance and is called after every switch, so it must
    // reach the widget each time instead of holding a value taken earlier.
    std::function<QString(const DorvexInstance&)> Read;
    // Rows whose name ends in "unchanged" carry the same Russian and English form, so they check
    // that a switch leaves that text exactly as it is.
    QString Russian;
    QString English;
};

// Joins the radio group's items with '|' so a whole item list compares as one string against the
// table, e.g. the items "a" and "b" give "a|b"; item order therefore matters.
QString Items(const TRadioGroup* group) { return group->Items().join(QLatin1Char('|')); }

// The table is built once, in a static local set up by an immediately invoked lambda, so
// everyText_data and every everyText run index the same vector and the int row passed as test data
// stays valid.
const std::vector<TextRow>& TextTable() {
    using I = const DorvexInstance&;
    static const std::vector<TextRow> rows = [] {
        std::vector<TextRow> t;
        // The UTF-8 literals are turned into QString once, when the table is built, not at each
        // comparison.
        const auto add = [&t](const std::string& name, std::function<QString(I)> read, const char* ru, const char* en) {
            t.push_back({name, std::move(read), QString::fromUtf8(ru), QString::fromUtf8(en)});
        };
        // Main window.
        add("MainForm caption", [](I i) { return i.MainForm->windowTitle(); }, "Дорвекс", "Dorvex");
        add("N1", [](I i) { return i.MainForm->N1->title(); }, "Игра", "Game");
        // Each action gets two rows through a pointer to member of TMainForm: its text and its
        // tool tip, both expected to hold the same words, so the hint follows the language too.
        const auto action = [&add](const char* name, QAction* TMainForm::*member, const char* ru, const char* en) {
            // member is captured by value and applied to the given instance's MainForm only when
            // the row is read.
            add(name, [member](I i) { return (i.MainForm->*member)->text(); }, ru, en);
            add(std::string(name) + " hint", [member](I i) { return (i.MainForm->*member)->toolTip(); }, ru, en);
        };
        action("GameStartServer", &TMainForm::GameStartServer, "Запустить сервер", "Start server");
        action("GameConnectToServer", &TMainForm::GameConnectToServer, "Соединиться с сервером", "Connect to server");
        action("GameStop", &TMainForm::GameStop, "Остановить игру", "Stop game");
        action("GameExit", &TMainForm::GameExit, "Выход", "Exit");
        action("ViewGraph", &TMainForm::ViewGraph, "График", "View graph");
        action("AboutAction", &TMainForm::AboutAction, "О программе", "About");
        add("N7", [](I i) { return i.MainForm->N7->title(); }, "Дополнительно", "Additional");
        add("N11", [](I i) { return i.MainForm->N11->title(); }, "Уровень ботов", "Bots level");
        add("N12", [](I i) { return i.MainForm->N12->text(); }, "Каждый за себя", "Devil");
        add("N13", [](I i) { return i.MainForm->N13->text(); }, "Людоеды", "Cannibal");
        // The language menu title runs the other way round: the Russian form is the English word
        // and the English form is the Russian one.
        add("N16", [](I i) { return i.MainForm->N16->title(); }, "Language", "Язык");
        add("N9", [](I i) { return i.MainForm->N9->title(); }, "О программе", "Help");
        add("N14 unchanged", [](I i) { return i.MainForm->N14->text(); }, "Русский", "Русский");
        add("N15 unchanged", [](I i) { return i.MainForm->N15->text(); }, "English", "English");
        // Colour names of the slots.
        const char* colours[][2] = {{"красный", "red"},     {"жёлтый", "yellow"},       {"зелёный", "lime"},
                                    {"синий", "blue"},      {"фиолетовый", "fuchsia"}, {"голубой", "aqua"},
                                    {"чёрный", "black"},    {"белый", "white"}};
        // One row per PlayerColors slot 0 to 7; slot is captured by value so each lambda reads its
        // own slot, and the count matches the eight pairs in colours.
        for (size_t slot = 0; slot < 8; ++slot)
            add("colour name", [slot](I i) { return i.MainForm->PlayerColors[slot].ColorName; }, colours[slot][0],
                colours[slot][1]);
        // About box.
        add("AboutBox caption", [](I i) { return i.AboutBox->windowTitle(); }, "О программе", "About");
        add("ProductName", [](I i) { return i.AboutBox->ProductName->text(); }, "Дорвекс", "Dorvex");
        // The number is the same in both forms; only the word before it changes.
        add("Version", [](I i) { return i.AboutBox->Version->text(); }, "Версия 1.0.0.087", "Version 1.0.0.087");
        add("About Label2", [](I i) { return i.AboutBox->Label2->text(); }, "Автор", "Autor");
        add("Comments", [](I i) { return i.AboutBox->Comments->text(); }, "Отзывы", "Comments");
        add("About Label3", [](I i) { return i.AboutBox->Label3->text(); }, "Разработчики Дорвекса", "Dorvex developers");
        add("About Label1", [](I i) { return i.AboutBox->Label1->text(); }, "—", "—");
        add("About OK unchanged", [](I i) { return i.AboutBox->OKButton->text(); }, "OK", "OK");
        // Connect dialog.
        add("ConnectForm caption", [](I i) { return i.ConnectForm->windowTitle(); }, "Соединение с сервером",
            "Connecting to server");
        add("Connect Label1", [](I i) { return i.ConnectForm->Label1->text(); }, "Ваше имя", "Your nickname");
        add("Connect RadioGroup1", [](I i) { return i.ConnectForm->RadioGroup1->title(); }, "Сервер", "Server");
        add("Connect RadioGroup1 items", [](I i) { return Items(i.ConnectForm->RadioGroup1); },
            "IP - адрес|Имя машины", "IP - address|Name");
        add("Connect Label2", [](I i) { return i.ConnectForm->Label2->text(); }, "Порт", "Port");
        add("Connect BitBtn2", [](I i) { return i.ConnectForm->BitBtn2->text(); }, "Отмена", "Cancel");
        add("Connect OK unchanged", [](I i) { return i.ConnectForm->BitBtn1->text(); }, "OK", "OK");
        // Host setup dialog.
        add("ServerForm caption", [](I i) { return i.ServerForm->windowTitle(); }, "Ожидание подключений...",
            "Waiting connections...");
        add("Server Label1", [](I i) { return i.ServerForm->Label1->text(); }, "Ваше имя", "Your nickname");
        add("Server Label2", [](I i) { return i.ServerForm->Label2->text(); }, "Порт", "Port");
        add("BitBtn3", [](I i) { return i.ServerForm->BitBtn3->text(); }, "Запустить сервер", "Start server");
        add("GroupBox1", [](I i) { return i.ServerForm->GroupBox1->title(); }, "Размер доски", "Board size");
        add("Label3", [](I i) { return i.ServerForm->Label3->text(); }, "Ширина", "Width");
        add("Label4", [](I i) { return i.ServerForm->Label4->text(); }, "Высота", "Height");
        add("GroupBox2", [](I i) { return i.ServerForm->GroupBox2->title(); }, "Добавить бота", "Add bot");
        add("Label5", [](I i) { return i.ServerForm->Label5->text(); }, "Ник", "Bot nickname");
        add("Edit3", [](I i) { return i.ServerForm->Edit3->text(); }, "Бот", "Bot");
        add("BitBtn4", [](I i) { return i.ServerForm->BitBtn4->text(); }, "Добавить", "Add");
        add("RadioGroup2", [](I i) { return i.ServerForm->RadioGroup2->title(); }, "Политика ботов", "Bots level");
        add("RadioGroup2 items", [](I i) { return Items(i.ServerForm->RadioGroup2); }, "каждый за себя|людоеды",
            "devil|canibal");
        add("BitBtn1", [](I i) { return i.ServerForm->BitBtn1->text(); }, "Начать игру в текущем составе",
            "Begin game in the current structure");
        add("Server BitBtn2", [](I i) { return i.ServerForm->BitBtn2->text(); }, "Отмена", "Cancel");
        add("ListBox1 hint", [](I i) { return i.ServerForm->ListBox1->toolTip(); },
            "Выделенный игрок будет ходить первым", "The selected player will go first");
        // The board size presets are not translated; this row checks that a switch leaves the list
        // as it was.
        add("presets unchanged", [](I i) { return Items(i.ServerForm->RadioGroup1); },
            "6 x 6|8 х 8|10 х 10|15 х 15|20 х 20|50 x 30", "6 x 6|8 х 8|10 х 10|15 х 15|20 х 20|50 x 30");
        // Score graph window.
        add("GraphForm caption", [](I i) { return i.GraphForm->windowTitle(); }, "Игра", "Game");
        // The vector is moved out of the lambda into the static rows, which lives until the
        // program ends.
        return t;
    }();
    return rows;
}
} // namespace

// init gives each test a fresh settings folder, message box recorder and instance; cleanup drops
// them, so no language or selection leaks from one test to the next.
class TestLanguage : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // firstStartIsEnglish checks that its Boxes is still empty after the window is shown.
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<DorvexInstance> app;
    // Borrowed from app and valid only between init and cleanup; it is never deleted here.
    TMainForm* main = nullptr;

private slots:
    // Test mode moves QStandardPaths to test locations for the whole run, before any instance
    // reads settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        // The main window loads the settings when shown: never the user's own.
        folder = UseFreshSettingsFolder();
        QVERIFY(folder->isValid());
        boxes = std::make_unique<BoxRecorder>();
        // The instance is made after the settings folder and box recorder exist, so it meets both
        // when it starts.
        app = std::make_unique<DorvexInstance>();
        main = app->MainForm;
    }

    void cleanup() {
        // Teardown runs in reverse order of init: the instance goes first while the recorder and
        // the settings folder still exist, and the folder is removed last.
        app.reset();
        boxes.reset();
        folder.reset();
    }

    // No language is saved in the fresh folder, so show() must settle on English with no message
    // box.
    void firstStartIsEnglish() {
        main->show();
        QVERIFY(!main->Russian);
        QVERIFY(main->N15->isChecked());
        QVERIFY(!main->N14->isChecked());
        QCOMPARE(main->N16->title(), QStringLiteral("Язык"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Dorvex"));
        QCOMPARE(main->PlayerColors[0].ColorName, QStringLiteral("red"));
        // The connect dialog starts on item 1; by the checks in switchKeepsSelections that index
        // keeps Edit2 visible and Edit3 hidden.
        QCOMPARE(app->ConnectForm->RadioGroup1->ItemIndex(), 1);
        QVERIFY(boxes->Boxes.empty());
    }

    void everyText_data() {
        // One data row per table entry, tagged with its index and name; the size_t index goes in
        // as int and everyText casts it back.
        QTest::addColumn<int>("row");
        const std::vector<TextRow>& table = TextTable();
        for (size_t i = 0; i < table.size(); ++i)
            QTest::addRow("%zu %s", i, table[i].Name.c_str()) << static_cast<int>(i);
    }

    // Every text is written after each switch, into windows never shown.
    void everyText() {
        QFETCH(int, row);
        const TextRow& text = TextTable()[static_cast<size_t>(row)];
        // Russian, English, Russian, English: each direction runs twice, so a text that changes
        // only on the first switch, or never comes back, fails. It starts with Russian because the
        // window begins in English.
        for (bool russian : {true, false, true, false}) {
            if (russian)
                main->N14Click();
            else
                main->N15Click();
            // The two language items act as exclusive check marks, whichever way the switch went.
            QCOMPARE(main->N14->isChecked(), russian);
            QCOMPARE(main->N15->isChecked(), !russian);
            QCOMPARE(text.Read(*app), russian ? text.Russian : text.English);
        }
    }

    // Menu items and tool buttons show their actions' texts.
    void menuAndToolBarFollowActions() {
        main->N14Click();
        // The menus are checked to hold the very action objects, so their items share the action's
        // text.
        QList<QAction*> items = main->N1->actions();
        QVERIFY(items.contains(main->GameStartServer));
        QVERIFY(main->N7->actions().contains(main->ViewGraph));
        QVERIFY(main->N9->actions().contains(main->AboutAction));
        // widgetForAction gives the button the tool bar built for GameStop; the tip is read from
        // the button, not the action.
        auto* button = qobject_cast<QToolButton*>(main->ToolBar1->widgetForAction(main->GameStop));
        QVERIFY(button != nullptr);
        QCOMPARE(button->toolTip(), QStringLiteral("Остановить игру"));
        // The same button object shows the English tip after the switch back, so the button
        // follows its action rather than being rebuilt.
        main->N15Click();
        QCOMPARE(button->toolTip(), QStringLiteral("Stop game"));
    }

    void switchKeepsSelections_data() {
        QTest::addColumn<int>("connectKind");
        QTest::addColumn<int>("policy");
        // Three of the four combinations of connection kind (0 or 1) and bot policy (0 or 1).
        QTest::newRow("address, devil") << 0 << 0;
        QTest::newRow("name, cannibal") << 1 << 1;
        QTest::newRow("address, cannibal") << 0 << 1;
    }

    void switchKeepsSelections() {
        QFETCH(int, connectKind);
        QFETCH(int, policy);
        TConnectForm* connect = app->ConnectForm;
        TServerForm* server = app->ServerForm;
        connect->RadioGroup1->SetItemIndex(connectKind);
        server->RadioGroup2->SetItemIndex(policy);
        // Russian, English, Russian: the loop ends in Russian, which the title check after it
        // relies on.
        for (bool russian : {true, false, true}) {
            // Edit3 gets a nickname of its own before each switch, so the check below shows every
            // switch resets it, not only the first.
            server->Edit3->setText(QStringLiteral("Terminator"));
            if (russian)
                main->N14Click();
            else
                main->N15Click();
            QCOMPARE(connect->RadioGroup1->ItemIndex(), connectKind);
            // Kind 0 shows Edit3 and hides Edit2, kind 1 the reverse; putting new item texts into
            // the group must keep both the index and the visibility.
            QCOMPARE(connect->Edit3->isHidden(), connectKind != 0);
            QCOMPARE(connect->Edit2->isHidden(), connectKind == 0);
            QCOMPARE(server->RadioGroup2->ItemIndex(), policy);
            // The menu check marks mirror the dialog's policy after a switch: policy 0 checks N12,
            // policy 1 checks N13.
            QCOMPARE(main->N12->isChecked(), policy == 0);
            QCOMPARE(main->N13->isChecked(), policy == 1);
            // The bot nickname goes back to the default of the language.
            QCOMPARE(server->Edit3->text(), russian ? QStringLiteral("Бот") : QStringLiteral("Bot"));
        }
        QCOMPARE(connect->RadioGroup1->title(), QStringLiteral("Сервер"));
    }

    // The policy picked in the menu during a game is the user's choice; a switch of language
    // leaves it, whatever the setup dialog had selected.
    void switchLeavesTheMenuPolicy() {
        // The dialog holds policy 0 while the menu picks N13, so the two deliberately disagree
        // before the switches.
        app->ServerForm->RadioGroup2->SetItemIndex(0);
        main->N13Click();
        // English first, then Russian, so both directions are checked.
        for (bool russian : {false, true}) {
            if (russian)
                main->N14Click();
            else
                main->N15Click();
            QVERIFY(main->N13->isChecked());
            QVERIFY(!main->N12->isChecked());
            // The dialog keeps its own index 0 as well; neither side overwrites the other.
            QCOMPARE(app->ServerForm->RadioGroup2->ItemIndex(), 0);
        }
    }

    // Seats keep the colour name of the language they were created in; the player list is not
    // rewritten by a switch.
    void seatsKeepTheirColourNames() {
        main->N14Click();
        // The first seat is created while Russian is active; SeatLine gives the "name(colour)"
        // line shown in the check further down.
        Player& first = main->AddPlayer(QStringLiteral("Ира"), false);
        main->ListBox1->addItem(TMainForm::SeatLine(first));
        main->N15Click();
        // The second seat is created after the switch and takes slot 1's English name.
        Player& second = main->AddPlayer(QStringLiteral("Bo"), true);
        main->ListBox1->addItem(TMainForm::SeatLine(second));
        // Each seat copied its colour name when AddPlayer ran, so the earlier seat stays Russian.
        QCOMPARE(main->Players[0]->ColorName, QStringLiteral("красный"));
        QCOMPARE(main->Players[1]->ColorName, QStringLiteral("yellow"));
        QCOMPARE(main->ListBox1->item(0)->text(), QStringLiteral("Ира(красный)"));
        // The palette slot itself, unlike the seats, follows the language.
        QCOMPARE(main->PlayerColors[0].ColorName, QStringLiteral("red"));
    }

    void aboutBoxLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // an empty size: placed by its corner only
        QTest::addColumn<QColor>("colour"); // invalid: not a coloured label
        QTest::addColumn<bool>("bold");
        // Panel1, ProgramIcon and OKButton carry full sizes; the six labels carry an empty size
        // and a colour, so only their corner, parent, colour and boldness are checked.
        QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 281, 113) << QColor() << false;
        QTest::newRow("ProgramIcon") << "ProgramIcon" << QRect(18, 18, 31, 31) << QColor() << false;
        QTest::newRow("ProductName") << "ProductName" << QRect(64, 16, 0, 0) << QColor(255, 0, 0) << true;
        QTest::newRow("Version") << "Version" << QRect(64, 37, 0, 0) << QColor(255, 255, 0) << true;
        QTest::newRow("Label2") << "Label2" << QRect(19, 60, 0, 0) << QColor(255, 255, 255) << false;
        QTest::newRow("Label3") << "Label3" << QRect(64, 59, 0, 0) << QColor(0, 255, 0) << true;
        QTest::newRow("Comments") << "Comments" << QRect(9, 80, 0, 0) << QColor(255, 255, 255) << false;
        QTest::newRow("Label1") << "Label1" << QRect(64, 80, 0, 0) << QColor(0, 0, 255) << true;
        QTest::newRow("OKButton") << "OKButton" << QRect(111, 124, 75, 25) << QColor() << false;
    }

    void aboutBoxLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        TAboutBox* about = app->AboutBox;
        // The dialog's size is fixed at 298 x 155 before any switch.
        QCOMPARE(about->size(), QSize(298, 155));
        // findChild looks widgets up by object name, so every widget listed needs an objectName
        // equal to its data tag.
        auto* widget = about->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->pos(), place.topLeft());
        if (!place.size().isEmpty())
            QCOMPARE(widget->size(), place.size());
        if (colour.isValid()) {
            // Every coloured label sits on Panel1, so its position is relative to the panel, not
            // the dialog.
            QCOMPARE(widget->parentWidget(), static_cast<QWidget*>(about->Panel1));
            QCOMPARE(widget->palette().color(QPalette::WindowText), colour);
            QCOMPARE(widget->font().bold(), bold);
        }
        for (bool russian : {true, false}) {
            if (russian)
                main->N14Click();
            else
                main->N15Click();
            // After each switch the widget must lie wholly inside its parent's own rectangle, so a
            // longer translated text cannot push a label off the panel.
            QVERIFY2(QRect(QPoint(), widget->parentWidget()->size()).contains(widget->geometry()), qPrintable(name));
        }
        // OKButton is the default button, so Enter accepts the box.
        QVERIFY(about->OKButton->isDefault());
    }

    void aboutActionShowsModalBox() {
        bool shown = false;
        // With no delay the single shot runs inside the box's event loop once it is running; tying
        // it to AboutBox drops the call if the box is destroyed first.
        QTimer::singleShot(0, app->AboutBox, [&] {
            shown = app->AboutBox->isVisible() && QApplication::activeModalWidget() == app->AboutBox;
            app->AboutBox->OKButton->click();
        });
        // trigger returns only after OK ends a modal loop; without one the single shot would wait
        // for a later event pass and shown would still be false at the check.
        main->AboutAction->trigger();
        QVERIFY(shown);
        QVERIFY(!app->AboutBox->isVisible());
        // The click on OK leaves the box with an Accepted result.
        QCOMPARE(app->AboutBox->result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN builds the main function that creates the QApplication and runs each private slot,
// with init and cleanup around every one.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
