#include "dialogs/ConnectForm.h"

#include "app/MainForm.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Skeleton: components exist; the layout and the handlers are filled in with the dialog's work.
TConnectForm::TConnectForm(TMainForm* mainForm) : QDialog(mainForm), MainForm(mainForm) {
    Label1 = new QLabel(this);
    Edit7 = new QLineEdit(this);
    RadioGroup1 = new TRadioGroup(this, 2);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Label2 = new QLabel(this);
    Edit1 = new QLineEdit(QStringLiteral("16384"), this);
    BitBtn1 = new QPushButton(this);
    BitBtn2 = new QPushButton(this);
}

void TConnectForm::FormShow() {}
void TConnectForm::Edit1Exit() {}
void TConnectForm::Edit7Exit() {}
void TConnectForm::RadioGroup1Click() {}
void TConnectForm::TestByte(QLineEdit*) {}
bool TConnectForm::FormCloseQuery(int) { return true; }
void TConnectForm::done(int result) { QDialog::done(result); }
void TConnectForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
