// pitwright: the editor window. Start-up imports the game before the window
// shows; without a game the program ends.
#include "app/game_override_store.h"
#include "editor/form.h"
#include "error_handler.h"
#include "main_window.h"
#include "qt_settings_store.h"
#include "qt_user_dialogs.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

namespace pw = pitwright;

namespace {

// Runs once, after the window's first paint has gone through.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> action)
        : m_action(std::move(action)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_action) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_action, {}));
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    pw::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pitwright"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.pitwright.Pitwright")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for the team data of the racing "
                                                    "simulation GP4"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption game(QStringLiteral("game"),
                            QStringLiteral("Use DIR as the game installation for this run, "
                                           "without asking and without changing the stored one."),
                            QStringLiteral("DIR"));
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the window once it is "
                                                 "painted, then end."),
                                  QStringLiteral("FILE"));
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Page to show first."),
                            QStringLiteral("INDEX"));
    page.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({game, screenshot, page});
    parser.process(app);

    pw::QtSettingsStore stored;
    std::unique_ptr<pw::GameOverrideStore> forThisRun;
    pw::SettingsStore* settings = &stored;
    if (parser.isSet(game)) {
        const QString dir = QDir(parser.value(game)).absolutePath();
        forThisRun = std::make_unique<pw::GameOverrideStore>(stored, dir.toStdString());
        settings = forThisRun.get();
    }

    pw::QtUserDialogs dialogs;
    app.setDialogs(&dialogs);
    pw::Editor editor(*settings, dialogs);
    editor.installation.programFolder = QApplication::applicationDirPath().toStdString() + '/';
    pw::Form form(editor);
    pw::MainWindow window(form, *settings, dialogs);
    dialogs.setParent(&window);
    dialogs.setStatusSink([&window](const std::string& text) { window.showStatus(text); });

    // Import All runs before the window shows; without a game it never shows.
    bool ok = pw::runGuarded(dialogs, [&] { window.importAll(); });
    if (!ok || !editor.installation.gameFound || window.abandoned())
        return window.abandoned() || !editor.installation.gameFound ? 0 : 1;

    if (parser.isSet(page))
        window.findChild<QTabWidget*>(QStringLiteral("Onglets"))
            ->setCurrentIndex(parser.value(page).toInt());

    std::unique_ptr<AfterFirstPaint> afterPaint;
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        afterPaint = std::make_unique<AfterFirstPaint>(&window, [&, file] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
            const bool saved = window.grab().save(file, "PNG");
            std::fprintf(stderr, "first painted window after %lld ms; %s %s\n",
                         static_cast<long long>(ms), saved ? "picture saved to" : "could not save",
                         qPrintable(file));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    window.show();
    return QApplication::exec();
}
