// The bot policies as the main window runs them: the window-free policies of bots/Policies get
// the game's boards and seats, and a callback that lets pending messages run and tells them to
// stop when the game they started on is gone (stopped, or stopped and started anew).

#include "app/MainForm.h"
#include "bots/Policies.h"
#include "platform/Platform.h"

#include <QAction>
#include <QListWidget>

#include <chrono>

TPoint TMainForm::ChooseDevilMove(int player) {
    if (!Board)
        return bots::NoMove;
    if (!ScratchBoard || ScratchBoard->Width() != Board->Width() || ScratchBoard->Height() != Board->Height())
        ScratchBoard = std::make_unique<CellMatrix>(Board->Width(), Board->Height());
    const CellMatrix* board = Board.get();
    CellMatrix* scratch = ScratchBoard.get();
    const uint64_t serial = GameSerial;

    // Pending messages run at the first step and then whenever BotMessageInterval has passed,
    // so that a long evaluation stays responsive without paying for a message pass per cell.
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextPass = Clock::now();
    const auto letMessagesRun = [&] {
        if (Clock::now() >= nextPass) {
            ProcessMessages();
            nextPass = Clock::now() + std::chrono::milliseconds(BotMessageInterval);
        }
        return Board.get() == board && ScratchBoard.get() == scratch && GameSerial == serial;
    };
    return bots::ChooseDevilMove(*board, *scratch, player, PlayerCount, letMessagesRun);
}

TPoint TMainForm::ChooseCannibalMove(int player) {
    if (!Board)
        return bots::NoMove;
    const CellMatrix* board = Board.get();
    const uint64_t serial = GameSerial;
    std::vector<bool> isBot;
    isBot.reserve(Players.size());
    for (const std::unique_ptr<Player>& seat : Players)
        isBot.push_back(seat->IsBot);

    const auto showTarget = [&](int target) {
        if (target >= 0 && target < ListBox1->count())
            ListBox1->setCurrentRow(target);
        ProcessMessages();
        return Board.get() == board && GameSerial == serial;
    };
    const auto draw = [this] { return static_cast<uint32_t>(Random()); };
    return bots::ChooseCannibalMove(*board, player, PlayerCount, isBot, showTarget, draw);
}

void TMainForm::N12Click() { N12->setChecked(true); }
void TMainForm::N13Click() { N13->setChecked(true); }
