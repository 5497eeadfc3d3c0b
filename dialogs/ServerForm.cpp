#include "dialogs/ServerForm.h"

#include "app/MainForm.h"
#include "platform/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// Skeleton: components exist; the layout and the handlers are filled in with the dialog's work.
TServerForm::TServerForm(TMainForm* mainForm) : QDialog(mainForm), MainForm(mainForm) {
    Label1 = new QLabel(this);
    Edit2 = new QLineEdit(this);
    Label2 = new QLabel(this);
    Edit1 = new QLineEdit(QStringLiteral("16384"), this);
    BitBtn3 = new QPushButton(this);
    GroupBox1 = new QGroupBox(this);
    Label3 = new QLabel(GroupBox1);
    CSpinEdit1 = new QSpinBox(GroupBox1);
    Label4 = new QLabel(GroupBox1);
    CSpinEdit2 = new QSpinBox(GroupBox1);
    RadioGroup1 = new TRadioGroup(GroupBox1);
    GroupBox2 = new QGroupBox(this);
    Label5 = new QLabel(GroupBox2);
    Edit3 = new QLineEdit(GroupBox2);
    BitBtn4 = new QPushButton(GroupBox2);
    ListBox1 = new QListWidget(this);
    RadioGroup2 = new TRadioGroup(this, 2);
    BitBtn1 = new QPushButton(this);
    BitBtn2 = new QPushButton(this);
    for (QSpinBox* spin : {CSpinEdit1, CSpinEdit2}) {
        spin->setRange(6, 50);
        spin->setValue(6);
    }
}

void TServerForm::FormShow() {}
void TServerForm::Edit1Exit() {}
void TServerForm::Edit2Exit() {}
void TServerForm::RadioGroup1Click() {}
void TServerForm::BitBtn3Click() {}
void TServerForm::BitBtn4Click() {}
void TServerForm::RadioGroup2Click() {}
bool TServerForm::FormCloseQuery(int) { return true; }
void TServerForm::done(int result) { QDialog::done(result); }
void TServerForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
