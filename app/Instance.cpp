#include "app/Instance.h"

#include "app/MainForm.h"
#include "dialogs/ConnectForm.h"
#include "dialogs/ServerForm.h"
#include "graph/GraphForm.h"
#include "lang/AboutBox.h"

DorvexInstance::DorvexInstance()
    : MainForm(new TMainForm()), ServerForm(new TServerForm(MainForm)), ConnectForm(new TConnectForm(MainForm)),
      GraphForm(new TGraphForm(MainForm)), AboutBox(new TAboutBox(MainForm)) {
    MainForm->SetPeers(ServerForm, ConnectForm, GraphForm, AboutBox);
}

// The other windows are children of the main window and go with it.
DorvexInstance::~DorvexInstance() { delete MainForm; }
