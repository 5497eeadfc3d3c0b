#pragma once
// Shared by the window tests: a recorder for message boxes, leaving a box as the keyboard does,
// and running a modal dialog while a script drives it.

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Points the user's settings store at a new empty folder, so that every test starts as on a
// first start and saves nowhere else; the folder goes with the returned object.
inline std::unique_ptr<QTemporaryDir> UseFreshSettingsFolder() {
    auto folder = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder->path());
    return folder;
}

struct RecordedBox {
    MsgIcon Icon;
    QString Text;
    QString Caption;
};

// Records every message box instead of showing it, for as long as it lives.
class BoxRecorder {
public:
    BoxRecorder() {
        SetMessageBoxHook([this](MsgIcon icon, const QString& text, const QString& caption) {
            Boxes.push_back({icon, text, caption});
        });
    }
    ~BoxRecorder() { SetMessageBoxHook(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<RecordedBox> Boxes;
};

// Focus leaves `widget` for another control, as Tab or a click elsewhere does.
inline void LeaveBox(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(widget, &event);
}

// Runs `dialog` modally; `script` runs inside its message loop. Whatever the script leaves
// open is cancelled after it, so a test never hangs. Returns the dialog's result.
inline int RunModal(QDialog* dialog, const std::function<void()>& script) {
    QTimer::singleShot(0, dialog, [dialog, script] {
        script();
        if (dialog->isVisible())
            QTimer::singleShot(0, dialog, [dialog] { dialog->QDialog::done(QDialog::Rejected); });
    });
    return dialog->exec();
}
