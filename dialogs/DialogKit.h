#pragma once
// Pieces the two setup dialogs share: running a handler when focus leaves a box, the nickname
// filter, the port check, the dialogs' font and placing controls at their design positions.

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace dlg {

// Runs `handler` (through RunHandler) whenever keyboard focus leaves `widget` for another
// control. Losing focus because the whole window lost activation (a message box, another
// program) or a popup opened is not leaving the box.
void OnExit(QWidget* widget, std::function<void()> handler);

// Stops every OnExit handler below `window`. A dialog calls it when it is destroyed: its boxes
// lose focus while they go, and no handler may run on a dialog that is half gone.
void StopExitHandlers(QWidget* window);

// The nickname filter: a name of blanks and control characters only becomes "Не заполнил" or
// "N/A"; every "[" and "]" becomes a blank. Nothing else changes, the length included.
QString FilterNickname(const QString& text, bool russian);

// Texts of a port check's message box.
struct PortCheckTexts {
    QString Text;
    QString Caption;
};

// The port check of a setup dialog: converts the text of `edit` into `port`; a text that is no
// integer (error box) or a number outside 0 to 65536 (warning box in Russian, error box in
// English) resets box and `port` to 16384 and selects the text. Returns whether it passed.
bool CheckPort(QWidget* parent, QLineEdit* edit, int32_t& port, bool russian, const PortCheckTexts& english);

// The font of the dialogs, small enough for every caption of both languages to fit the
// design positions.
QFont DialogFont();

// Places a label with its top-left corner at (x, y), sized to its text.
void PlaceLabel(QLabel* label, int x, int y);

// Moves a top-level window so that it is centred on the primary screen.
void CentreOnDesktop(QWidget* window);

} // namespace dlg
