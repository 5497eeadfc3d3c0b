#include "app/MainForm.h"

// Skeleton: filled in with the client side of network play.
void TMainForm::GameConnectToServerExecute() {}
void TMainForm::ClientSocket1Connect() {}
void TMainForm::ClientSocket1Disconnect() {}
void TMainForm::ClientSocket1Read() {}
void TMainForm::ClientSocket1Error(const QString&) {}
