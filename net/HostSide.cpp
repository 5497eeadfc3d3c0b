#include "app/MainForm.h"

// Skeleton: filled in with the host side of network play.
void TMainForm::GameStartServerExecute() {}
void TMainForm::ServerSocket1ClientConnect(TServerClientWinSocket*) {}
void TMainForm::ServerSocket1ClientRead(TServerClientWinSocket*) {}
void TMainForm::ServerSocket1ClientError(TServerClientWinSocket*, const QString&) {}
void TMainForm::ServerSocket1ClientDisconnect(TServerClientWinSocket*) {}
