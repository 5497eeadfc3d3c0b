#pragma once

class TAboutBox;
class TConnectForm;
class TGraphForm;
class TMainForm;
class TServerForm;

// The five windows of one running program, created in start-up order and knowing each other.
// Tests build several of these in one process.
struct DorvexInstance {
    DorvexInstance();
    ~DorvexInstance();
    DorvexInstance(const DorvexInstance&) = delete;
    DorvexInstance& operator=(const DorvexInstance&) = delete;

    TMainForm* MainForm;
    TServerForm* ServerForm;
    TConnectForm* ConnectForm;
    TGraphForm* GraphForm;
    TAboutBox* AboutBox;
};
