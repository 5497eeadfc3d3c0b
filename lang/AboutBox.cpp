#include "lang/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Skeleton: components exist; the layout and texts are filled in with the language work.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    Panel1 = new QFrame(this);
    ProgramIcon = new QLabel(Panel1);
    ProductName = new QLabel(Panel1);
    Version = new QLabel(Panel1);
    Label2 = new QLabel(Panel1);
    Label3 = new QLabel(Panel1);
    Comments = new QLabel(Panel1);
    Label1 = new QLabel(Panel1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
