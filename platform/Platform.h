#pragma once
// Stand-ins for the few services of the original Windows runtime that the program relies on:
// message boxes, the standard error dialog, text-to-integer conversion, colours and letting
// pending window messages run.

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

// The application title, in every interface language.
inline const QString ApplicationTitle = QStringLiteral("Brankel Дорвекс");

enum class MsgIcon { Error, Warning, Information };

// Every user message goes through here: a modal box with one OK button, an icon and a caption.
void ShowMessageBox(QWidget* parent, MsgIcon icon, const QString& text, const QString& caption);

// Tests install a recorder so that no box ever blocks; an empty hook restores the real boxes.
using MessageBoxHook = std::function<void(MsgIcon icon, const QString& text, const QString& caption)>;
void SetMessageBoxHook(MessageBoxHook hook);

// The failure of StrToInt; its message names the text, as the platform's conversion does.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A socket failure reported by the socket layer.
class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Optional sign, then decimal digits, within 32-bit range; anything else throws EConvertError
// with the message '"abc" is not a valid integer value'.
int32_t StrToInt(const QString& text);
int32_t StrToInt(const std::string& bytes);

// The application's standard error dialog: shows an error's message and lets the program go on.
void ShowStandardError(const QString& message);

// Runs one event handler; whatever it throws is shown by the standard error dialog, so no
// exception ever crosses Qt's event loop.
void RunHandler(const std::function<void()>& handler);

// Lets pending window messages run (socket events, repaints, menu commands).
void ProcessMessages();

// A platform colour value 0x00BBGGRR as a Qt colour.
QColor ToQColor(uint32_t color);

// Platform colour values used by the program.
namespace clr {
constexpr uint32_t Green = 0x00008000;
constexpr uint32_t Purple = 0x00800080;
constexpr uint32_t Yellow = 0x0000FFFF;
constexpr uint32_t Aqua = 0x00FFFF00;
constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t Black = 0x00000000;
} // namespace clr
