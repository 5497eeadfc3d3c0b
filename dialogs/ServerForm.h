#pragma once
// The host setup dialog: nickname and port, start listening, bots, board size, bot policy and
// the first mover.

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TMainForm;
class TRadioGroup;

class TServerForm : public QDialog {
    Q_OBJECT
public:
    explicit TServerForm(TMainForm* mainForm);

    TMainForm* MainForm;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit2 = nullptr; // host's nickname
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr; // port
    QPushButton* BitBtn3 = nullptr; // start server
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QSpinBox* CSpinEdit1 = nullptr; // board width
    QLabel* Label4 = nullptr;
    QSpinBox* CSpinEdit2 = nullptr; // board height
    TRadioGroup* RadioGroup1 = nullptr; // size presets
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr; // next bot's nickname
    QPushButton* BitBtn4 = nullptr; // add bot
    QListWidget* ListBox1 = nullptr; // seats; the selected line moves first
    TRadioGroup* RadioGroup2 = nullptr; // bot policy
    QPushButton* BitBtn1 = nullptr; // start the game
    QPushButton* BitBtn2 = nullptr; // cancel

    int32_t PortNumber = 16384;

    void FormShow();
    void Edit1Exit();
    void Edit2Exit();
    void RadioGroup1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void RadioGroup2Click();
    // Whether the dialog may close with `result` (QDialog::Accepted or Rejected).
    bool FormCloseQuery(int result);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
