// Starting a game, passing the turn from seat to seat, the end check and stopping.

#include "app/MainForm.h"
#include "dialogs/ServerForm.h"
#include "game/StartPosition.h"
#include "graph/GraphForm.h"
#include "net/Messages.h"
#include "platform/Controls.h"
#include "platform/Sockets.h"

#include <QMenu>
#include <QPushButton>

// Sizes the grid to the board and sets both gauges, the main window's and the graph window's, to
// count the cells left empty after the starting block. For example, an 8 x 8 board with 3 seats
// starts with 64 - 9 = 55. Cell sizes are set only for a board with both sides above zero, which
// keeps the divisions off zero.
void TMainForm::SetUpGridAndGauges(int seats) {
    DrawGrid1->SetColCount(BoardWidth);
    DrawGrid1->SetRowCount(BoardHeight);
    const int emptyAtStart = BoardWidth * BoardHeight - seats * seats;
    for (TCGauge* gauge : {CGauge1, GraphForm->CGauge1}) {
        gauge->SetMaxValue(emptyAtStart);
        gauge->SetProgress(0);
    }
    if (BoardWidth > 0 && BoardHeight > 0) {
        DrawGrid1->SetDefaultColWidth(DrawGrid1->width() / BoardWidth);
        DrawGrid1->SetDefaultRowHeight(DrawGrid1->height() / BoardHeight);
    }
}

void TMainForm::NewGame() {
    ClientGame = false; // the client's start marks its game after this
    Board = std::make_unique<CellMatrix>(BoardWidth, BoardHeight);
    ScratchBoard = std::make_unique<CellMatrix>(BoardWidth, BoardHeight);
    ++GameSerial;
    LayOutStartingPosition(*Board, PlayerCount);
    // ResetScoreGraph ends by plotting the starting counts, which needs Board, so the board must
    // exist and be laid out first.
    GraphForm->ResetScoreGraph();
    FormResize();
    DrawGrid1->Repaint();
    const int seats = static_cast<int>(Players.size());
    for (TCGauge* gauge : {CGauge1, GraphForm->CGauge1}) {
        gauge->SetMaxValue(BoardWidth * BoardHeight - seats * seats);
        gauge->SetProgress(0);
    }
}

// Each pass moves CurrentPlayer on to the next seat that has a legal move. It returns when no seat
// can move, when a human seat is reached, or after a failed bot move. Bot seats are played right
// here, so a run of bots finishes in one call. The inner search ends because the check just before
// it found a seat that can move.
void TMainForm::NextTurn() {
    for (;;) {
        if (!Board || !rules::AnyLegalMove(Board.get(), PlayerCount))
            return;
        do {
            ++CurrentPlayer;
            // A value at or past PlayerCount, or a negative one, restarts at seat 0.
            if (CurrentPlayer >= PlayerCount || CurrentPlayer < 0)
                CurrentPlayer = 0;
        } while (CountLegalMoves(Board.get(), CurrentPlayer) == 0);

        if (CurrentPlayer == LocalPlayer) {
            SetStatus(Tx("Ваш ход", "Your move"));
            ShowHints();
        } else {
            ShowCurrentMoveStatus();
        }
        // Bot moves are chosen only where LocalPlayer is 0, and they go to every connection
        // through BroadcastMove.
        const bool botTurn = CurrentPlayer < static_cast<int>(Players.size()) &&
                             Players[static_cast<size_t>(CurrentPlayer)]->IsBot && LocalPlayer == 0;
        if (!botTurn)
            return; // a human seat moves through the grid or the network
        const int mover = CurrentPlayer;
        const TPoint cell = N12->isChecked() ? ChooseDevilMove(mover) : ChooseCannibalMove(mover);
        if (!ApplyMove(Board.get(), mover, cell.X, cell.Y))
            return;
        DrawGrid1->Repaint();
        UpdatePlayerList();
        BroadcastMove(cell.X, cell.Y);
        GraphForm->UpdateScoreGraph();
        // If EndCheck stops the game, the boards are released, and the next pass returns at the
        // Board check.
        EndCheck();
    }
}

// Returns true and ends the game when the count for -1 is zero or no seat has a legal move; the
// score graph is then shown.
bool TMainForm::EndCheck() {
    if (!Board)
        return false;
    if (CountDiscs(-1) != 0 && rules::AnyLegalMove(Board.get(), PlayerCount))
        return false;
    GameStopExecute();
    ViewGraphExecute();
    return true;
}

// Closes whichever sockets are open, re-enables starting and connecting, and releases the boards.
// The grid is invalidated so that it repaints without a game.
void TMainForm::GameStopExecute() {
    N11->setEnabled(false);
    N11->menuAction()->setEnabled(false);
    if (ServerSocket1->Active())
        ServerSocket1->Close();
    if (ClientSocket1->Active())
        ClientSocket1->Close();
    if (ServerForm != nullptr)
        ServerForm->BitBtn3->setEnabled(true);
    GameStartServer->setEnabled(true);
    GameConnectToServer->setEnabled(true);
    GameStop->setEnabled(false);
    ReleaseBoards();
    ++GameSerial;
    DrawGrid1->Invalidate();
}

void TMainForm::BroadcastMove(int column, int row) {
    const QByteArray move = msg::Move(column, row);
    for (int i = 0; i < ServerSocket1->ActiveConnections(); ++i)
        ServerSocket1->Connections(i)->SendText(move);
}

// The host relays a move to all its connections and a client sends it to the server, each only
// while in its playing state.
void TMainForm::SendMoveToPeers(int column, int row) {
    if (ServerSocket1->Active() && HostState == HostPlaying)
        BroadcastMove(column, row);
    if (ClientSocket1->Active() && ClientState == ClientPlaying)
        ClientSocket1->SendText(msg::Move(column, row));
}
