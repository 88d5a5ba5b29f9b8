// Writes the picture of the Review Changes dialog that README shows: the
// window on a game (the demo game), a few edits made as a person makes them,
// then Edit > "Review Changes...", grabbed as PNG. Run it under xvfb-run.
// Usage: review_picture GAME_DIR OUT.png
#include "main_window.h"
#include "review_changes_dialog.h"

#include "app/settings_store.h"
#include "app/stderr_dialogs.h"
#include "editor/page_commands.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace pitwright;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: review_picture GAME_DIR OUT.png\n");
        return 2;
    }
    MemorySettingsStore settings;
    settings.writeInstallDir(argv[1]);
    StderrDialogs dialogs;
    Editor editor(settings, dialogs);
    Form form(editor);
    MainWindow window(form, dialogs);
    if (!window.importAll(false))
        return 1;

    form.setText("LMDHP24", "40");
    form.setText("LMDEdit2", "33");
    form.setText("LMDTN4", "Zephyr");
    form.setText("LMDDN5", "Zo\xEB M\xFC"
                           "ller"); // Windows-1252, as the game keeps names
    form.setText("LMDPQ3", "870");
    form.setText("LMDTP1", "72");
    form.choose("LMDImgDriver1", 0);
    form.choose("LMDImgDriver2", 1);
    driverImageSwapClick(form);

    window.show();
    window.findChild<QAction*>(QStringLiteral("ReviewChanges1"))->trigger();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(500, &window, [&] {
        const bool saved = window.review().grab().save(out, "PNG");
        std::fprintf(stderr, "%s %s\n", saved ? "picture saved to" : "could not save",
                     qPrintable(out));
        QApplication::exit(saved ? 0 : 1);
    });
    return QApplication::exec();
}
