// Takes pictures of the main window in the middle of a game, in both interface languages, for
// the documentation. Run it under an X server:
//   Xvfb :97 -screen 0 1280x1024x24 & DISPLAY=:97 build/tools/dorvex_screenshots docs

#include "../tests/GameFixture.h"
#include "app/Instance.h"
#include "app/MainForm.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QThread>

namespace {
// Pumps the event loop twenty times with a 10 ms pause each, about 200 ms in all, so pending
// layout and painting finish before a grab.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

void PlayOpening(TMainForm& form, int moves) {
    // Stops early when no board exists or no hint candidate is left, so fewer than the requested
    // moves may be played.
    for (int i = 0; i < moves && form.Board; ++i) {
        const std::vector<rules::TPossible> hints = rules::CollectHintCandidates(form.Board.get(), form.CurrentPlayer);
        if (hints.empty())
            break;
        // Steps through the candidates by seven each move, so the picks vary but repeat every run;
        // for example, move 2 with 5 candidates takes index 14 % 5 = 4.
        const rules::TPossible& pick = hints[static_cast<size_t>(i * 7) % hints.size()];
        ClickCell(form, pick.Column, pick.Row);
    }
}

void Shoot(bool russian, const QString& folder) {
    // Each language gets its own fresh instance, and the language is applied before the window is
    // first shown.
    DorvexInstance instance;
    TMainForm& form = *instance.MainForm;
    form.Russian = russian;
    form.ApplyLanguage();
    form.show();
    Settle();
    const char* names[] = {"Anna", "Boris", "Vera"};
    SetUpGame(form, 10, 10,
              {{QString::fromLatin1(names[0])}, {QString::fromLatin1(names[1]), true}, {QString::fromLatin1(names[2]), true}});
    StartTurns(form, 0);
    PlayOpening(form, 6);
    form.UpdatePlayerList();
    Settle();
    const QString suffix = russian ? QStringLiteral("ru") : QStringLiteral("en");
    // Saves main-window-en.png or main-window-ru.png.
    form.grab().save(folder + QStringLiteral("/main-window-%1.png").arg(suffix));
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Swallows every message box so no dialog blocks the unattended run.
    SetMessageBoxHook([](MsgIcon, const QString&, const QString&) {});
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    // Creates the folder and any missing parents before both shots.
    QDir().mkpath(folder);
    Shoot(false, folder);
    Shoot(true, folder);
    return 0;
}
