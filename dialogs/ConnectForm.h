#pragma once
// The connect dialog: nickname, the host's IPv4 address or machine name, and the port.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TMainForm;
class TRadioGroup;

class TConnectForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectForm(TMainForm* mainForm);
    ~TConnectForm() override;

    TMainForm* MainForm;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit7 = nullptr; // nickname
    TRadioGroup* RadioGroup1 = nullptr; // 0 IPv4 address, 1 machine name
    QLineEdit* Edit3 = nullptr; // address octets
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit2 = nullptr; // machine name
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr; // port
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // cancel

    // The port accepted by the last port check; the client connects to it.
    int32_t PortNumber = 16384;

    void FormShow();
    void Edit1Exit();
    void Edit7Exit();
    void RadioGroup1Click();
    // The octet check of the address box that was left.
    void TestByte(QLineEdit* octet);
    // Whether the dialog may close with `result`; runs on every close, whatever the result.
    bool FormCloseQuery(int result);

    // Every way of closing the dialog (its buttons, Esc, the close box, code) ends here and
    // asks FormCloseQuery first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
