/*
 * Builds a fixed-size modal dialog: a bevelled green panel carrying the parent window's icon and
 * six coloured labels, and a default OK button that accepts the dialog. The labels start with
 * Russian text and size themselves to it. They stay public so TMainForm::ApplyLanguage can rewrite
 * them and size them again. The dialog is centred only after its size is fixed, so the centring
 * uses the final size.
 */
#include "lang/AboutBox.h"

#include "dialogs/DialogKit.h"
#include "platform/Platform.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace {
// A green panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The green fill comes first, then a lowered bevel on the full rectangle, then a raised bevel
    // one pixel inside it, so the edge is two pixels wide.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(clr::Green));
        QPalette bevel;
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        bevel.setColor(QPalette::Mid, QColor(160, 160, 160));
        qDrawShadePanel(&painter, rect(), bevel, true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), bevel, false, 1);
    }
};

// Only the position is set here; the size comes from adjustSize once the text is in, and the
// colour goes through the WindowText palette role that QLabel draws with.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, uint32_t color, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
    label->move(x, y);
    return label;
}
} // namespace

QString TAboutBox::FeedbackAddress() { return QStringLiteral("—"); }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(dlg::DialogFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(298, 155);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 113);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(18, 18, 31, 31);
    ProgramIcon->setScaledContents(true);
    // With no parent there is no icon, and the 31 x 31 label stays empty; otherwise the 32 x 32
    // pixmap is scaled to fit.
    if (parent != nullptr)
        ProgramIcon->setPixmap(parent->windowIcon().pixmap(32, 32));

    // Colour values use the 0x00BBGGRR layout of the colour table, so 0x000000FF is red and
    // 0x00FF0000 is blue.
    constexpr uint32_t Red = 0x000000FF;
    constexpr uint32_t Lime = 0x0000FF00;
    constexpr uint32_t Blue = 0x00FF0000;
    ProductName = MakeLabel(Panel1, "ProductName", 64, 16, Red, true);
    Version = MakeLabel(Panel1, "Version", 64, 37, clr::Yellow, true);
    Label2 = MakeLabel(Panel1, "Label2", 19, 60, clr::White, false);
    Label3 = MakeLabel(Panel1, "Label3", 64, 59, Lime, true);
    Comments = MakeLabel(Panel1, "Comments", 9, 80, clr::White, false);
    Comments->setWordWrap(true);
    Label1 = MakeLabel(Panel1, "Label1", 64, 80, Blue, true);

    ProductName->setText(QStringLiteral("Дорвекс"));
    Version->setText(QStringLiteral("Версия 1.0.0.087"));
    Label2->setText(QStringLiteral("Автор"));
    Label3->setText(QStringLiteral("Разработчики Дорвекса"));
    Comments->setText(QStringLiteral("Отзывы"));
    Label1->setText(FeedbackAddress());
    // Each label sizes itself after its text is set, so the positions above are top-left corners
    // and the widths follow the captions.
    for (QLabel* label : {ProductName, Version, Label2, Label3, Comments, Label1})
        label->adjustSize();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 124, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    dlg::CentreOnDesktop(this);
}
