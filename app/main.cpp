#include "app/Instance.h"
#include "app/MainForm.h"
#include "platform/Platform.h"

#include <QApplication>

namespace {
// Whatever an event handler lets escape is shown by the standard error dialog and the
// message loop goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowStandardError(QString::fromUtf8(e.what()));
        }
        return false;
    }
};

// The five windows of the running program.
DorvexInstance* Instance = nullptr;
} // namespace

TMainForm* MainForm = nullptr;

int main(int argc, char* argv[]) {
    try {
        TApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("dorvex"));
        QApplication::setApplicationDisplayName(ApplicationTitle);
        DorvexInstance instance;
        Instance = &instance;
        MainForm = instance.MainForm;
        instance.MainForm->show();
        const int result = app.exec();
        Instance = nullptr;
        MainForm = nullptr;
        (void)result;
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromUtf8(e.what()));
    }
    return 0;
}
