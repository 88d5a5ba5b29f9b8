// Writes the picture of the Review Changes dialog that README shows: the
// window on a game (the demo game), a few edits made as a person makes them,
// then Edit > "Review Changes...", grabbed as PNG. Run it under xvfb-run.
// Usage: review_picture GAME_DIR OUT.png
#include "main_window.h"
#include "review_changes_dialog.h"

#include "app/settings_store.h"
#include "editor/page_commands.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace pitwright;

namespace {

class QuietDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool askYesCancel(const std::string&, const std::string&) override { return false; }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override { return {}; }
    void setStatus(const std::string&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: review_picture GAME_DIR OUT.png\n");
        return 2;
    }
    MemorySettingsStore settings;
    settings.writeInstallDir(argv[1]);
    QuietDialogs dialogs;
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
