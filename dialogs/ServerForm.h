#pragma once
// The host setup dialog: nickname and port, start listening, bots, board size, bot policy and
// the first mover.

#include <QDialog>
#include <QSpinBox>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMainForm;
class TRadioGroup;

// An integer spin box that brings a typed value outside its range to the nearer bound when it
// is left, and reads a text that is no number as its minimum.
class TCSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TCSpinEdit(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

class TServerForm : public QDialog {
    Q_OBJECT
public:
    explicit TServerForm(TMainForm* mainForm);
    ~TServerForm() override;

    TMainForm* MainForm;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit2 = nullptr; // host's nickname
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr; // port
    QPushButton* BitBtn3 = nullptr; // start server
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    TCSpinEdit* CSpinEdit1 = nullptr; // board width
    QLabel* Label4 = nullptr;
    TCSpinEdit* CSpinEdit2 = nullptr; // board height
    TRadioGroup* RadioGroup1 = nullptr; // size presets
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr; // next bot's nickname
    QPushButton* BitBtn4 = nullptr; // add bot
    QListWidget* ListBox1 = nullptr; // seats; the selected line moves first
    TRadioGroup* RadioGroup2 = nullptr; // bot policy
    QPushButton* BitBtn1 = nullptr; // start the game
    QPushButton* BitBtn2 = nullptr; // cancel

    // The port accepted by the last port check; start server listens on it.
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

    // Every way of closing the dialog (its buttons, Esc, the close box, code) ends here and
    // asks FormCloseQuery first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
