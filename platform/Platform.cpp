/*
 * Provides message-box routing, integer parsing, handler wrapping and colour conversion. A message
 * goes to an installed hook first, to standard error when no Qt application exists, and otherwise
 * to a modal QMessageBox. Exceptions derived from std::exception that handlers throw end up in the
 * same error box.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <limits>

namespace {
// A function-local static exists on first use, whatever the static initialisation order.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// Accepts an optional sign followed by at least one digit. "-2147483648" passes, "2147483648"
// fails after the sign is applied, and "", "-" or " 1" fail.
bool ParseInt(const std::string& s, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Stops once the value exceeds 2147483648, so long digit strings cannot overflow the
        // 64-bit accumulator.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}
} // namespace

void ShowMessageBox(QWidget* parent, MsgIcon icon, const QString& text, const QString& caption) {
    if (Hook()) {
        Hook()(icon, text, caption);
        return;
    }
    if (QCoreApplication::instance() == nullptr) { // before start-up or after the end
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int32_t StrToInt(const QString& text) {
    int32_t value = 0;
    if (!ParseInt(text.toStdString(), value))
        throw EConvertError(QStringLiteral("\"%1\" is not a valid integer value").arg(text).toStdString());
    return value;
}

int32_t StrToInt(const std::string& bytes) {
    int32_t value = 0;
    if (!ParseInt(bytes, value))
        throw EConvertError("\"" + bytes + "\" is not a valid integer value");
    return value;
}

void ShowStandardError(const QString& message) {
    ShowMessageBox(nullptr, MsgIcon::Error, message, ApplicationTitle);
}

// Only std::exception and its subclasses are caught; anything else propagates.
void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromUtf8(e.what()));
    }
}

void ProcessMessages() { QCoreApplication::processEvents(); }

QColor ToQColor(uint32_t color) {
    // The low byte is red: clr::Green 0x00008000 gives red 0, green 128, blue 0.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}
