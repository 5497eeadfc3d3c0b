#pragma once
// Starting a game by code on a main window, as the host's start handler does, without the
// setup dialog or any socket.

#include "app/Instance.h"
#include "app/MainForm.h"
#include "platform/Controls.h"

#include <QListWidget>
#include <QStringList>

struct SeatSpec {
    QString name;
    bool isBot = false;
};

inline void NameColoursInEnglish(TMainForm& form) {
    const char* names[MaxPlayers] = {"red", "yellow", "lime", "blue", "fuchsia", "aqua", "black", "white"};
    for (int i = 0; i < MaxPlayers; ++i)
        form.PlayerColors[i].ColorName = QString::fromLatin1(names[i]);
}

// Seats, board size, the starting position and the player list; the turn is not started.
inline void SetUpGame(TMainForm& form, int width, int height, const QList<SeatSpec>& seats) {
    if (form.PlayerColors[0].ColorName.isEmpty())
        NameColoursInEnglish(form);
    form.ClearPlayers();
    form.ListBox1->clear();
    for (const SeatSpec& seat : seats) {
        form.AddPlayer(seat.name, seat.isBot);
        form.ListBox1->addItem(TMainForm::SeatLine(*form.Players.back()));
    }
    form.LocalPlayer = 0;
    form.PlayerCount = static_cast<int>(seats.size());
    form.PickedColumn = -1;
    form.PickedRow = -1;
    form.ReleaseBoards();
    form.BoardWidth = width;
    form.BoardHeight = height;
    form.SetUpGridAndGauges(form.PlayerCount);
    form.NewGame();
}

// Starts the turn cycle with `firstMover` to move first (as the host does).
inline void StartTurns(TMainForm& form, int firstMover) {
    form.CurrentPlayer = firstMover - 1;
    form.NextTurn();
}

// Pixel centre of a cell of the board grid.
inline QPoint CellCentre(const TMainForm& form, int column, int row) {
    const TRect r = form.DrawGrid1->CellRect(column, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// A left click of the local player on a cell: press and release on the same cell.
inline void ClickCell(TMainForm& form, int column, int row) {
    const QPoint p = CellCentre(form, column, row);
    form.DrawGrid1MouseDown(Qt::LeftButton, p.x(), p.y());
    form.DrawGrid1MouseUp(Qt::LeftButton, p.x(), p.y());
}
