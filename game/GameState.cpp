// Seats, boards and the move rules as the main window uses them.

#include "app/MainForm.h"
#include "graph/GraphForm.h"
#include "net/Messages.h"
#include "platform/Controls.h"

// Resets both boards; afterwards Board.get() is null, so CountDiscs answers 0.
void TMainForm::ReleaseBoards() {
    Board.reset();
    ScratchBoard.reset();
}

void TMainForm::ClearPlayers() { Players.clear(); }

Player& TMainForm::AddPlayer(const QString& name, bool isBot) {
    return AddPlayer(name, EncodeName(name), isBot);
}

Player& TMainForm::AddPlayer(const QString& name, const QByteArray& nameBytes, bool isBot) {
    auto player = std::make_unique<Player>();
    // A seat's number is its position in Players, so seats are numbered in the order they are
    // added, and ClearPlayers must come before seating a new game. Colours wrap: the ninth player
    // (Number 8) gets slot 0's colour.
    player->Number = static_cast<int32_t>(Players.size());
    player->Name = name;
    player->NameBytes = nameBytes;
    const ColorSlot& slot = PlayerColors[static_cast<size_t>(player->Number) % MaxPlayers];
    player->Color = slot.Color;
    player->ColorName = slot.ColorName;
    player->IsBot = isBot;
    Players.push_back(std::move(player));
    // The reference stays valid as Players grows, because each Player lives in its own unique_ptr.
    return *Players.back();
}

std::vector<TPoint> TMainForm::CollectCaptures(const CellMatrix* board, int player, int column, int row) const {
    return rules::CollectCaptures(board, player, column, row);
}

bool TMainForm::IsLegalMove(const CellMatrix* board, int player, int column, int row) const {
    return rules::IsLegalMove(board, player, column, row);
}

bool TMainForm::ApplyMove(CellMatrix* board, int player, int column, int row) {
    if (!rules::PlaceDisc(board, player, column, row))
        return false;
    // Only placements on the live board record a last move and advance the gauges; placements on
    // the scratch board do not. The range check keeps the LastMoves index within 0..7.
    if (board == Board.get() && player >= 0 && player < MaxPlayers) {
        LastMoves[static_cast<size_t>(player)] = {column, row};
        CGauge1->AddProgress(1);
        if (GraphForm != nullptr)
            GraphForm->CGauge1->AddProgress(1);
    }
    return true;
}

int TMainForm::CountDiscs(int value) const { return rules::CountDiscs(Board.get(), value); }

int TMainForm::CountLegalMoves(const CellMatrix* board, int player) const {
    // With player -1 this counts (cell, seat) pairs over all PlayerCount seats.
    return rules::CountLegalMoves(board, player, PlayerCount);
}
