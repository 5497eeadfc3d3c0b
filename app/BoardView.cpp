// Drawing the board, the hints and the player list, and taking the local player's placements.

#include "app/MainForm.h"
#include "graph/GraphForm.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Sockets.h"

#include <QListWidget>
#include <QPainter>

#include <algorithm>

// Off-board cells and values outside 0..MaxPlayers-1 get nothing; otherwise the seat's disc
// picture fills the cell rectangle, and the cell of that seat's last move also gets a small black
// centre dot.
void TMainForm::DrawGrid1DrawCell(int column, int row, const TRect& rect, QPainter& painter) {
    if (!Board || !Board->OnBoard(column, row))
        return;
    const int32_t v = Board->At(column, row);
    if (v < 0 || v >= MaxPlayers)
        return;
    painter.drawImage(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      PlayerColors[static_cast<size_t>(v)].Disc);
    if (LastMoves[static_cast<size_t>(v)] == TPoint{column, row}) {
        // For a cell from Left 10 to Right 40, x = 10 + 15 = 25.
        const int x = rect.Left + (rect.Right - rect.Left) / 2;
        const int y = rect.Top + (rect.Bottom - rect.Top) / 2;
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(x - 2, y - 2, 3, 3)); // the box (x-2, y-2)-(x+2, y+2)
    }
}

// Hooked to the grid's OnPaint, so hints go back on top of each fresh paint.
void TMainForm::FormPaint() { ShowHints(); }

void TMainForm::ShowCurrentMoveStatus() {
    if (CurrentPlayer < 0 || CurrentPlayer >= static_cast<int>(Players.size()))
        return;
    SetStatus(Tx("Ходит ", "Current move ") + SeatLine(*Players[static_cast<size_t>(CurrentPlayer)]));
}

void TMainForm::ShowHints() {
    if (!Board || Players.empty())
        return;
    // Hints are only for the local seat; on another turn the status bar names the mover.
    if (CurrentPlayer != LocalPlayer) {
        ShowCurrentMoveStatus();
        return;
    }
    std::vector<rules::TPossible> candidates = rules::CollectHintCandidates(Board.get(), CurrentPlayer);
    if (candidates.empty())
        return;
    // A new grid render changes RenderCount, so only a repeat on an unchanged canvas is skipped.
    if (drawnHintsRender_ == DrawGrid1->RenderCount() && candidates == drawnHints_)
        return; // already on the canvas
    // Captures 1, 3 and 3 give max 3, and both three-capture cells get yellow numbers.
    int max = 0;
    for (const rules::TPossible& c : candidates)
        max = std::max(max, c.Captures);
    // Numbers need cells over 15 pixels both ways; smaller cells get only the purple cross.
    const bool numbers = DrawGrid1->DefaultColWidth() > 15 && DrawGrid1->DefaultRowHeight() > 15;
    DrawGrid1->DrawOnCanvas([&](QPainter& painter) {
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        for (const rules::TPossible& c : candidates) {
            const TRect r = DrawGrid1->CellRect(c.Column, c.Row);
            painter.setPen(QPen(ToQColor(clr::Purple), 2));
            painter.drawLine(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
            painter.drawLine(r.Right - 2, r.Top + 2, r.Left + 2, r.Bottom - 2);
            if (!numbers)
                continue;
            // Corners win over the best count: on an 8 x 8 board, (0, 7) is white even when its
            // count equals max.
            const bool corner = (c.Column == 0 || c.Column == BoardWidth - 1) && (c.Row == 0 || c.Row == BoardHeight - 1);
            const uint32_t color = corner ? clr::White : (c.Captures == max ? clr::Yellow : clr::Aqua);
            painter.setPen(ToQColor(color));
            const QPoint topLeft((r.Left + r.Right) / 2 - 3, (r.Top + r.Bottom) / 2 - 7);
            painter.drawText(QRect(topLeft, QSize(200, 200)), Qt::AlignLeft | Qt::AlignTop, QString::number(c.Captures));
        }
    });
    drawnHints_ = std::move(candidates);
    drawnHintsRender_ = DrawGrid1->RenderCount();
}

void TMainForm::UpdatePlayerList() {
    for (size_t i = 0; i < Players.size(); ++i) {
        // Row i is rewritten in place when it exists, else appended.
        const QString line = SeatLine(*Players[i]) + QLatin1Char(' ') + QString::number(CountDiscs(static_cast<int>(i)));
        if (QListWidgetItem* item = ListBox1->item(static_cast<int>(i)))
            item->setText(line);
        else
            ListBox1->addItem(line);
    }
}

// With neither socket active and no client game nothing blocks, so a local game takes every click.
bool TMainForm::InputBlocked() const {
    // A client's game whose connection has ended stays on screen but takes no more moves.
    return (ServerSocket1->Active() && HostState != HostPlaying) ||
           ((ClientSocket1->Active() || ClientGame) && ClientState != ClientPlaying);
}

void TMainForm::DrawGrid1MouseDown(Qt::MouseButton button, int x, int y) {
    if (InputBlocked())
        return;
    // A left press only remembers the cell; MouseUp places on release.
    if (button == Qt::LeftButton) {
        if (CurrentPlayer == LocalPlayer)
            DrawGrid1->MouseToCell(x, y, PickedColumn, PickedRow);
        else
            ShowCurrentMoveStatus();
    } else if (button == Qt::RightButton) {
        if (CurrentPlayer != LocalPlayer) {
            ShowCurrentMoveStatus();
            return;
        }
        ShowHints();
        // When the local seat has no legal placement, right click stops the game and opens the
        // score graph.
        if (CountLegalMoves(Board.get(), CurrentPlayer) == 0) {
            GameStopExecute();
            ViewGraphExecute();
        }
    }
}

void TMainForm::DrawGrid1MouseUp(Qt::MouseButton button, int x, int y) {
    if (InputBlocked() || CurrentPlayer != LocalPlayer || button != Qt::LeftButton)
        return;
    int column = -1;
    int row = -1;
    DrawGrid1->MouseToCell(x, y, column, row);
    // Releasing in another cell than the press cancels the placement.
    if (column != PickedColumn || row != PickedRow)
        return;
    // An illegal cell changes nothing and keeps the pick.
    if (!ApplyMove(Board.get(), CurrentPlayer, column, row))
        return;
    DrawGrid1->Repaint();
    UpdatePlayerList();
    PickedColumn = -1;
    PickedRow = -1;
    // Peers get the move before EndCheck and NextTurn run.
    SendMoveToPeers(column, row);
    GraphForm->UpdateScoreGraph();
    EndCheck();
    NextTurn();
}

// Runs on every mouse move; the hint cache keeps it from redrawing an unchanged canvas.
void TMainForm::DrawGrid1MouseMove(int, int) { ShowHints(); }
