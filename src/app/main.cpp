// pitwright: the editor window. Start-up imports the game before the window
// shows; without a game the program ends.
#include "app/game_override_store.h"
#include "editor/form.h"
#include "error_handler.h"
#include "main_window.h"
#include "preview_view.h"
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
    AfterFirstPaint(QWidget* window, std::function<void()> action) : m_action(std::move(action)) {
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

int usage(const char* what) {
    std::fprintf(stderr, "pitwright: %s\n", what);
    return 2;
}

// --picture: one picture of the preview, written as PNG.
int writePicture(const QString& file, const QString& teamText, const QString& cameraText,
                 const QString& sizeText, pw::Form& form, pw::UserDialogs& dialogs) {
    bool okTeam = false, okCamera = false, okW = false, okH = false;
    const int team = teamText.toInt(&okTeam);
    const int camera = cameraText.toInt(&okCamera);
    const QStringList wh = sizeText.split(QLatin1Char('x'));
    const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
    const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
    if (!okTeam || team < 0 || team >= pw::kTeamCount)
        return usage("--team takes a team from 0 to 10");
    if (!okCamera || camera < 0 || camera >= pw::kCameraFieldCount)
        return usage("--camera takes a camera field number from 0 to 160");
    if (!okW || !okH || w < 1 || h < 1 || w > 8192 || h > 8192)
        return usage("--size takes WIDTHxHEIGHT, each from 1 to 8192");
    const QImage image = pw::drawPreviewPicture(form, dialogs, QSize(w, h), team, camera);
    if (image.isNull()) {
        std::fprintf(stderr,
                     "pitwright: no OpenGL context could be made for the picture; without a "
                     "display, run it under xvfb-run -a\n");
        return 1;
    }
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "pitwright: could not write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    pw::setPreviewSurfaceFormat();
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
    QCommandLineOption picture(QStringLiteral("picture"),
                               QStringLiteral("Draw one preview picture as the window would, "
                                              "write it to FILE as PNG, then end."),
                               QStringLiteral("FILE"));
    QCommandLineOption team(QStringLiteral("team"),
                            QStringLiteral("With --picture: the previewed team, 0 to 10."),
                            QStringLiteral("T"), QStringLiteral("0"));
    QCommandLineOption camera(QStringLiteral("camera"),
                              QStringLiteral("With --picture: the camera, as the number of one "
                                             "of its fields (105: Cockpit, 2: Camera 1)."),
                              QStringLiteral("CODE"), QStringLiteral("105"));
    QCommandLineOption size(QStringLiteral("size"),
                            QStringLiteral("With --picture: the picture's width and height."),
                            QStringLiteral("WxH"), QStringLiteral("426x319"));
    parser.addOptions({game, screenshot, page, picture, team, camera, size});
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
    pw::MainWindow window(form, dialogs);
    dialogs.setParent(&window);

    // Import All runs before the window shows; without a game it never shows.
    bool ok = pw::runGuarded(dialogs, [&] { window.importAll(false); });
    if (!ok || !editor.installation.gameFound || window.abandoned())
        return window.abandoned() || !editor.installation.gameFound ? 0 : 1;

    if (parser.isSet(picture))
        return writePicture(parser.value(picture), parser.value(team), parser.value(camera),
                            parser.value(size), form, dialogs);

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
