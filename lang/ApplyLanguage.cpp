// The language switch: every fixed text of the five windows in Russian and in English, and the
// colour names of the seats.

#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "graph/GraphForm.h"
#include "lang/AboutBox.h"
#include "platform/Controls.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <array>
#include <functional>

namespace {
struct Text {
    const char* Russian;
    const char* English;
};

constexpr std::array<Text, MaxPlayers> ColorNames = {{{"красный", "red"},
                                                      {"жёлтый", "yellow"},
                                                      {"зелёный", "lime"},
                                                      {"синий", "blue"},
                                                      {"фиолетовый", "fuchsia"},
                                                      {"голубой", "aqua"},
                                                      {"чёрный", "black"},
                                                      {"белый", "white"}}};

// Labels size themselves to their caption.
void SetCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void SetAction(QAction* action, const QString& text) {
    action->setText(text);
    action->setToolTip(text);
}

// Replaces the items of a radio group and selects the item that was selected before. Clearing
// the items is no click of the user's; selecting the kept item again is one only when
// `clickAgain` asks for it (the connect dialog's boxes follow its selection), so a switch of
// language never changes the bot policy chosen in the menu.
void SetItemsKeepingIndex(TRadioGroup* group, const QStringList& items, bool clickAgain) {
    const int kept = group->ItemIndex();
    std::function<void()> onClick = std::move(group->OnClick);
    group->OnClick = nullptr;
    group->SetItems(items);
    if (clickAgain)
        group->OnClick = std::move(onClick);
    group->SetItemIndex(kept);
    if (!clickAgain)
        group->OnClick = std::move(onClick);
}
} // namespace

void TMainForm::ApplyLanguage() {
    const auto T = [this](const char* russian, const char* english) { return Tx(russian, english); };

    // 1. The language menu.
    (Russian ? N14 : N15)->setChecked(true);

    // 2. Colour names of the slots; seats already created keep theirs.
    for (size_t i = 0; i < ColorNames.size(); ++i)
        PlayerColors[i].ColorName = T(ColorNames[i].Russian, ColorNames[i].English);

    // 3. Main window.
    setWindowTitle(T("Дорвекс", "Dorvex"));
    N1->setTitle(T("Игра", "Game"));
    SetAction(GameStartServer, T("Запустить сервер", "Start server"));
    SetAction(GameConnectToServer, T("Соединиться с сервером", "Connect to server"));
    SetAction(GameStop, T("Остановить игру", "Stop game"));
    SetAction(GameExit, T("Выход", "Exit"));
    N7->setTitle(T("Дополнительно", "Additional"));
    SetAction(ViewGraph, T("График", "View graph"));
    N11->setTitle(T("Уровень ботов", "Bots level"));
    N12->setText(T("Каждый за себя", "Devil"));
    N13->setText(T("Людоеды", "Cannibal"));
    // The language menu is always named in the other language, so it can be found.
    N16->setTitle(T("Language", "Язык"));
    N9->setTitle(T("О программе", "Help"));
    SetAction(AboutAction, T("О программе", "About"));

    // 4. About box.
    if (AboutBox != nullptr) {
        AboutBox->setWindowTitle(T("О программе", "About"));
        SetCaption(AboutBox->ProductName, T("Дорвекс", "Dorvex"));
        SetCaption(AboutBox->Version, T("Версия 1.0.0.087", "Version 1.0.0.087"));
        SetCaption(AboutBox->Label2, T("Автор", "Autor"));
        SetCaption(AboutBox->Label3, T("Разработчики Дорвекса", "Dorvex developers"));
        SetCaption(AboutBox->Comments, T("Отзывы", "Comments"));
        SetCaption(AboutBox->Label1, TAboutBox::FeedbackAddress());
    }

    // 5. Connect dialog.
    if (ConnectForm != nullptr) {
        ConnectForm->setWindowTitle(T("Соединение с сервером", "Connecting to server"));
        SetCaption(ConnectForm->Label1, T("Ваше имя", "Your nickname"));
        ConnectForm->RadioGroup1->setTitle(T("Сервер", "Server"));
        SetItemsKeepingIndex(ConnectForm->RadioGroup1, {T("IP - адрес", "IP - address"), T("Имя машины", "Name")}, true);
        SetCaption(ConnectForm->Label2, T("Порт", "Port"));
        ConnectForm->BitBtn2->setText(T("Отмена", "Cancel"));
    }

    // 6. Host setup dialog.
    if (ServerForm != nullptr) {
        ServerForm->setWindowTitle(T("Ожидание подключений...", "Waiting connections..."));
        SetCaption(ServerForm->Label1, T("Ваше имя", "Your nickname"));
        SetCaption(ServerForm->Label2, T("Порт", "Port"));
        ServerForm->BitBtn3->setText(T("Запустить сервер", "Start server"));
        ServerForm->GroupBox1->setTitle(T("Размер доски", "Board size"));
        SetCaption(ServerForm->Label3, T("Ширина", "Width"));
        SetCaption(ServerForm->Label4, T("Высота", "Height"));
        ServerForm->GroupBox2->setTitle(T("Добавить бота", "Add bot"));
        SetCaption(ServerForm->Label5, T("Ник", "Bot nickname"));
        ServerForm->Edit3->setText(T("Бот", "Bot"));
        ServerForm->BitBtn4->setText(T("Добавить", "Add"));
        ServerForm->RadioGroup2->setTitle(T("Политика ботов", "Bots level"));
        SetItemsKeepingIndex(ServerForm->RadioGroup2, {T("каждый за себя", "devil"), T("людоеды", "canibal")}, false);
        ServerForm->BitBtn1->setText(T("Начать игру в текущем составе", "Begin game in the current structure"));
        ServerForm->BitBtn2->setText(T("Отмена", "Cancel"));
        ServerForm->ListBox1->setToolTip(
            T("Выделенный игрок будет ходить первым", "The selected player will go first"));
    }

    // 7. Score graph window.
    if (GraphForm != nullptr)
        GraphForm->setWindowTitle(T("Игра", "Game"));
}

void TMainForm::N14Click() {
    N14->setChecked(true);
    Russian = true;
    ApplyLanguage();
}

void TMainForm::N15Click() {
    N15->setChecked(true);
    Russian = false;
    ApplyLanguage();
}
