/*
 * Helpers for the setup dialogs. Focus-leave handlers are event filters parented to their box and
 * given one shared object name, so StopExitHandlers can find and delete them. The port check
 * writes its result through a reference and puts DefaultPort back into both the box and the value
 * when the text fails. The nickname filter, the font and the placement helpers keep no state.
 */
#include "dialogs/DialogKit.h"

#include "app/MainForm.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace dlg {

namespace {
// Parented to the watched box, so it is deleted with it; the fixed object name is what
// StopExitHandlers searches for.
class ExitFilter : public QObject {
public:
    ExitFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {
        setObjectName(Name());
    }

    static QString Name() { return QStringLiteral("dlgExitFilter"); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // running_ makes the filter ignore further focus-outs of the same box while its handler
        // runs, for example while the handler's message box is open.
        if (event->type() == QEvent::FocusOut && !running_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // The box finishes its own focus-out first (a line edit drops its selection
                // there), so that what the handler selects stays selected.
                running_ = true;
                // The event is delivered to the box here and the box's own answer is returned;
                // when that answer is true, Qt does not deliver it a second time.
                const bool handled = watched->event(event);
                RunHandler(handler_);
                running_ = false;
                return handled;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
    bool running_ = false;
};
} // namespace

void OnExit(QWidget* widget, std::function<void()> handler) {
    widget->installEventFilter(new ExitFilter(widget, std::move(handler)));
}

// findChildren searches recursively, so it finds the filters of boxes nested in group boxes too.
void StopExitHandlers(QWidget* window) {
    // A deleted filter is no longer asked.
    for (QObject* filter : window->findChildren<QObject*>(ExitFilter::Name()))
        delete filter;
}

QString FilterNickname(const QString& text, bool russian) {
    // Text counts as blank when every character code is at most 0x20, so empty text also gets the
    // placeholder. For example, "  \t" becomes the placeholder and "[Bob]" becomes " Bob ".
    bool blank = true;
    for (const QChar c : text)
        if (c.unicode() > 0x20) {
            blank = false;
            break;
        }
    QString result = blank ? QString::fromUtf8(russian ? "Не заполнил" : "N/A") : text;
    result.replace(QLatin1Char('['), QLatin1Char(' '));
    result.replace(QLatin1Char(']'), QLatin1Char(' '));
    return result;
}

bool CheckPort(QWidget* parent, QLineEdit* edit, int32_t& port, bool russian, const PortCheckTexts& english) {
    const QString text = russian ? QStringLiteral("Номер порта - число от 0 до 65536") : english.Text;
    const QString caption = russian ? QStringLiteral("Ошибка ввода номера порта") : english.Caption;
    MsgIcon icon = MsgIcon::Error;
    try {
        // port takes the converted number before the range test; a number out of range is
        // overwritten with DefaultPort below.
        port = StrToInt(edit->text());
        if (port >= 0 && port <= 65536)
            return true;
        // Out of range: warning icon in Russian, error icon in English. A text that does not
        // convert keeps the error icon.
        icon = russian ? MsgIcon::Warning : MsgIcon::Error;
    } catch (const EConvertError&) {
        icon = MsgIcon::Error;
    }
    // The message box comes first; the box is reset and its text selected only after the user
    // dismisses it.
    ShowMessageBox(parent, icon, text, caption);
    edit->setText(QString::number(DefaultPort));
    port = DefaultPort;
    edit->selectAll();
    return false;
}

QFont DialogFont() {
    // 11 pixels per line like the classic small dialog font; the slightly closer letters let the
    // longest captions ("Begin game in the current structure") fit their buttons.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setLetterSpacing(QFont::PercentageSpacing, 95);
    return font;
}

void PlaceLabel(QLabel* label, int x, int y) {
    label->move(x, y);
    // Sized after the text is set, so the label is as wide as its caption and is never clipped.
    label->adjustSize();
}

void CentreOnDesktop(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the window stays where it is.
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // rect() is the client area, so the frame is not counted. For the 308 x 349 host dialog,
    // rect().center() is (153, 174); on an available area centred at (960, 520), the window moves
    // to (807, 346).
    window->move(area.center() - window->rect().center());
}

} // namespace dlg
