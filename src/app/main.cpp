// pitwright: the editor window. Start-up imports the game before the window
// shows; without a game the program ends.
#include "app/game_override_store.h"
#include "app/stderr_dialogs.h"
#include "editor/form.h"
#include "error_handler.h"
#include "main_window.h"
#include "preview_view.h"
#include "qt_settings_store.h"
#include "qt_user_dialogs.h"
#include "window_placement.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTabWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace pw = pitwright;

namespace {

// Prints the reason to stderr with the program's prefix and returns 2. pictureRequest uses it only
// for the printing; main returns its own 2 when the request is refused.
int usage(const char* what) {
    std::fprintf(stderr, "pitwright: %s\n", what);
    return 2;
}

// What --picture draws, checked before anything is imported.
struct PictureRequest {
    // Filled only by pictureRequest, and only handed on once all three values have passed their
    // checks; the zero defaults are never used as a request.
    int team = 0, camera = 0;
    QSize size;
};

// Parses all three texts first, then checks them in a fixed order (team, camera, size), so only
// the first bad option is reported. The size text is split on 'x': "426x319" gives 426 and 319.
// "426" or "1x2x3" does not split into exactly two parts, so okW and okH stay false and the size
// is refused.
std::optional<PictureRequest> pictureRequest(const QString& teamText, const QString& cameraText,
                                             const QString& sizeText) {
    bool okTeam = false, okCamera = false, okW = false, okH = false;
    PictureRequest r;
    r.team = teamText.toInt(&okTeam);
    r.camera = cameraText.toInt(&okCamera);
    const QStringList wh = sizeText.split(QLatin1Char('x'));
    const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
    const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
    r.size = QSize(w, h);
    if (!okTeam || r.team < 0 || r.team >= pw::kTeamCount) {
        usage("--team takes a team from 0 to 10");
        return std::nullopt;
    }
    if (!okCamera || r.camera < 0 || r.camera >= pw::kCameraFieldCount) {
        usage("--camera takes a camera field number from 0 to 160");
        return std::nullopt;
    }
    // Each side must convert and lie in 1..8192, so "0x100" is refused on its zero width even
    // though both numbers parse.
    if (!okW || !okH || w < 1 || h < 1 || w > 8192 || h > 8192) {
        usage("--size takes WIDTHxHEIGHT, each from 1 to 8192");
        return std::nullopt;
    }
    return r;
}

// --picture: one picture of the preview, written as PNG.
int writePicture(const QString& file, const PictureRequest& r, pw::Form& form,
                 pw::UserDialogs& dialogs) {
    // A null image is read as a failed OpenGL context. The message points to running under a
    // virtual X display when there is no screen.
    const QImage image = pw::drawPreviewPicture(form, dialogs, r.size, r.team, r.camera);
    if (image.isNull()) {
        std::fprintf(stderr,
                     "pitwright: no OpenGL context could be made for the picture; without a "
                     "display, run it under xvfb-run -a\n");
        return 1;
    }
    // The format is forced to PNG, so the file name's extension does not choose the encoding.
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "pitwright: could not write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

// One set of option objects for both the help-only pass and the real parse, so --help lists
// exactly what main accepts. Because team, camera and size have defaults, parser.value returns 0,
// 105 and 426x319 when they are not given.
struct Options {
    QCommandLineOption game{QStringLiteral("game"),
                            QStringLiteral("Use DIR as the game installation for this run, "
                                           "without asking and without changing the stored one."),
                            QStringLiteral("DIR")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the window once it is "
                                                 "painted, then end."),
                                  QStringLiteral("FILE")};
    QCommandLineOption page{QStringLiteral("page"), QStringLiteral("Page to show first."),
                            QStringLiteral("INDEX")};
    QCommandLineOption picture{QStringLiteral("picture"),
                               QStringLiteral("Draw one preview picture as the window would, "
                                              "write it to FILE as PNG, then end."),
                               QStringLiteral("FILE")};
    QCommandLineOption team{QStringLiteral("team"),
                            QStringLiteral("With --picture: the previewed team, 0 to 10."),
                            QStringLiteral("T"), QStringLiteral("0")};
    QCommandLineOption camera{QStringLiteral("camera"),
                              QStringLiteral("With --picture: the camera, as the number of one "
                                             "of its fields (105: Cockpit, 2: Camera 1)."),
                              QStringLiteral("CODE"), QStringLiteral("105")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("With --picture: the picture's width and height."),
                            QStringLiteral("WxH"), QStringLiteral("426x319")};

    void addTo(QCommandLineParser& parser) {
        parser.setApplicationDescription(QStringLiteral("Editor for the team data of the racing "
                                                        "simulation GP4"));
        parser.addHelpOption();
        parser.addVersionOption();
        // Hidden from --help but still accepted. The flags are set before addOptions because the
        // parser keeps its own copies of the options.
        screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
        page.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOptions({game, screenshot, page, picture, team, camera, size});
    }
};

// Called on both the plain and the GUI application, so --version reports the same name and version
// either way.
void nameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Pitwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
}

// --help and --version print and end without a display: the parser runs on a
// plain application before the window's one is made.
void answerHelpOrVersion(int argc, char** argv) {
    // The arguments are scanned by hand so that no QApplication, which would need a display, is
    // made just to print help. These are the spellings Qt's help and version options accept.
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "-?" || a == "--help" || a == "--help-all" || a == "-v" ||
            a == "--version")
            asked = true;
    }
    if (!asked)
        return;
    // A QCoreApplication needs no display. process() prints the help or version and ends the
    // program, so this function only returns when neither was asked for.
    QCoreApplication core(argc, argv);
    nameTheApplication();
    QCommandLineParser parser;
    Options options;
    options.addTo(parser);
    parser.process(core); // prints and ends the program
}

} // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so the --screenshot timing covers the whole start-up, import
    // included.
    const auto started = std::chrono::steady_clock::now();
    answerHelpOrVersion(argc, argv);
    // Called before the application object and any window exist.
    pw::setPreviewSurfaceFormat();
    pw::GuardedApplication app(argc, argv);
    nameTheApplication();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.pitwright.Pitwright")));

    QCommandLineParser parser;
    Options options;
    options.addTo(parser);
    // Unknown options or a missing value make process() print an error and end the program, before
    // any import.
    parser.process(app);

    // The batch modes run unwatched: their messages go to stderr and nothing
    // waits for a person.
    const bool batch = parser.isSet(options.picture) || parser.isSet(options.screenshot);
    std::optional<PictureRequest> request;
    if (parser.isSet(options.picture)) {
        request = pictureRequest(parser.value(options.team), parser.value(options.camera),
                                 parser.value(options.size));
        // The request is refused before settings, dialogs or the import are touched, with the same
        // status 2 that usage returns.
        if (!request)
            return 2;
    }

    // By default the stored settings are used. With --game they are wrapped in a
    // GameOverrideStore, and the editor reads through that wrapper, so this run sees DIR as the
    // game while the stored settings are left as they were.
    pw::QtSettingsStore stored;
    std::unique_ptr<pw::GameOverrideStore> forThisRun;
    pw::SettingsStore* settings = &stored;
    if (parser.isSet(options.game)) {
        // A relative DIR is resolved against the current working directory.
        const QString dir = QDir(parser.value(options.game)).absolutePath();
        forThisRun = std::make_unique<pw::GameOverrideStore>(stored, dir.toStdString());
        settings = forThisRun.get();
    }

    pw::QtUserDialogs windowDialogs;
    pw::StderrDialogs batchDialogs;
    // The choice is made once, before the editor exists, so every message during the import
    // already goes to the right place.
    pw::UserDialogs& dialogs = batch ? static_cast<pw::UserDialogs&>(batchDialogs)
                                     : static_cast<pw::UserDialogs&>(windowDialogs);
    app.setDialogs(&dialogs);
    pw::Editor editor(*settings, dialogs);
    // The trailing '/' is added here, so the folder value always ends with a separator.
    editor.installation.programFolder = QApplication::applicationDirPath().toStdString() + '/';
    pw::Form form(editor);
    pw::MainWindow window(form, dialogs);
    // Done after the window exists, so that window dialogs open over it; batch runs never use
    // these dialogs.
    windowDialogs.setParent(&window);

    // Import All runs before the window shows; without a game it never shows.
    bool ok = pw::runGuarded(dialogs, [&] { window.importAll(false); });
    // Batch runs also require a complete form import. Any shortfall ends the run with status 1
    // before a picture or screenshot is attempted.
    if (batch && (!ok || !editor.installation.gameFound || !form.importComplete())) {
        std::fprintf(stderr, "pitwright: the game could not be imported, so nothing was made\n");
        return 1;
    }
    // Window runs: an abandoned window or no game found is a normal end with status 0. A failed
    // import with the game found and the window not abandoned returns 1.
    if (!ok || !editor.installation.gameFound || window.abandoned())
        return window.abandoned() || !editor.installation.gameFound ? 0 : 1;

    // The picture is drawn and written without ever showing the window.
    if (request)
        return writePicture(parser.value(options.picture), *request, form, dialogs);

    // The tab widget is looked up by its object name. Text that is not a number gives index 0.
    if (parser.isSet(options.page))
        window.findChild<QTabWidget*>(QStringLiteral("Onglets"))
            ->setCurrentIndex(parser.value(options.page).toInt());

    // Kept in main's scope so the hook lives until exec() returns. The lambda captures window and
    // started by reference and file by copy, then ends the event loop with 0 or 1 depending on
    // whether the grab was saved.
    std::unique_ptr<pw::AfterFirstPaint> afterPaint;
    if (parser.isSet(options.screenshot)) {
        const QString file = parser.value(options.screenshot);
        afterPaint = std::make_unique<pw::AfterFirstPaint>(&window, [&, file] {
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
    // The screenshot hook only fires after a paint, so without a display the run ends here with
    // status 1 instead of waiting forever.
    if (!showOnScreen(window)) {
        std::fprintf(stderr, "pitwright: the window could not be made: the desktop has no usable "
                             "display\n");
        return 1;
    }
    return QApplication::exec();
}
