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
} // namespace

// The one instance of each window of the running program, set here and nowhere else; the
// windows themselves know each other through the pointers handed over when they were created.
TMainForm* MainForm = nullptr;
TServerForm* ServerForm = nullptr;
TConnectForm* ConnectForm = nullptr;
TGraphForm* GraphForm = nullptr;
TAboutBox* AboutBox = nullptr;

int main(int argc, char* argv[]) {
    try {
        TApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("dorvex"));
        // The application title captions the standard error dialog; it is not set as Qt's
        // display name, which would be appended to every window caption.
        DorvexInstance instance;
        MainForm = instance.MainForm;
        ServerForm = instance.ServerForm;
        ConnectForm = instance.ConnectForm;
        GraphForm = instance.GraphForm;
        AboutBox = instance.AboutBox;
        instance.MainForm->show();
        app.exec();
        MainForm = nullptr;
        ServerForm = nullptr;
        ConnectForm = nullptr;
        GraphForm = nullptr;
        AboutBox = nullptr;
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromUtf8(e.what()));
    }
    return 0;
}
