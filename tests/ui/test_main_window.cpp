// The window driven through its real widgets, found by object name, on a
// demo game; the game files it writes are compared with what the command
// line writes for the same change.
#include "app/game_override_store.h"
#include "demo/demo_game.h"
#include "editor/change_review.h"
#include "editor/form.h"
#include "editor/form_fields.h"
#include "game/originals.h"
#include "io/file_io.h"
#include "io/platform.h"
#include "main_window.h"
#include "qt_settings_store.h"
#include "qt_user_dialogs.h"
#include "review_changes_dialog.h"
#include "small_dialogs.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"
#include "window_placement.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace pitwright;

namespace {

// One run of the window on a game, as `pitwright --game DIR` starts it.
struct Session {
    // The game path is stored as UTF-8. With importNow false, a test drives the first import
    // itself, for instance with a cancelled chooser.
    explicit Session(const fs::path& game, bool importNow = true)
        : settings(stored, pathToUtf8(game)) {
        // Apply All goes straight on unless a test asks for the review first.
        setReviewBeforeApply(settings, false);
        if (importNow)
            window.importAll(false);
    }
    // findChild gives nullptr when no widget has that object name.
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    template <typename W> W* find(const char* name) { return window.findChild<W*>(name); }

    // What a person does: click into the field, select its text, type over it.
    void typeInto(const char* name, const QString& text) {
        QLineEdit* e = edit(name);
        // On failure QVERIFY2 returns from typeInto before the null field is used, but the calling
        // test goes on.
        QVERIFY2(e, name);
        QTest::mouseClick(e, Qt::LeftButton);
        // Selecting everything after the click makes the typed keys replace the old text instead
        // of inserting at the click position.
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    // Members are built in declaration order and each later one takes references to earlier ones.
    // So the settings store comes before the override store, the dialogs and settings before the
    // editor, and the editor before the form and window.
    QtSettingsStore stored;
    GameOverrideStore settings;
    test::FakeDialogs dialogs;
    Editor editor{settings, dialogs};
    Form form{editor};
    MainWindow window{form, dialogs};
};

#ifdef Q_OS_WIN
// On Windows the settings are the registry's: the test prefix's of Wine.
const QString kProgramKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quenby's Tools");
const QString kRecordKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Infogrames\\Grand Prix 4\\1.00\\Install Dir");
// Returned on the heap so the Windows and Linux versions are used alike by callers.
std::unique_ptr<QSettings> programSettings() {
    return std::make_unique<QSettings>(kProgramKey, QSettings::NativeFormat);
}
bool installRecordWritten() {
    // The record counts as written once the 32-bit registry view holds a Directory value.
    return QSettings(kRecordKey, QSettings::Registry32Format).contains("Directory");
}
#else
std::unique_ptr<QSettings> programSettings() {
    // XDG_CONFIG_HOME must be set, which initTestCase checks before any test runs.
    return std::make_unique<QSettings>(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                           "/Quenby's Tools/Pitwright.conf",
                                       QSettings::IniFormat);
}
bool installRecordWritten() {
    // Here the record counts as written once its file exists.
    return QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Infogrames/Grand Prix 4.conf");
}
#endif

// Every file of two folders, byte by byte.
void compareFolders(const fs::path& a, const fs::path& b) {
    int files = 0;
    // Only the files under a are walked and each is looked up in b at the same relative path.
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path rel = fs::relative(entry.path(), a);
        QVERIFY2(readWholeFile(entry.path()) == readWholeFile(b / rel),
                 qPrintable(QString::fromStdString(rel.string()) + " differs"));
        ++files;
    }
    // More than three files must have been compared, so two nearly empty folders cannot pass.
    QVERIFY(files > 3);
}

} // namespace

// QtTest runs each private slot as a test in declaration order, with initTestCase before the first
// and cleanupTestCase after the last.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Windows shown here must reach the screen: without a native window
        // a dialog's own loop would wait for a click that cannot come.
        QWidget probe;
        // If initTestCase fails, QtTest runs none of the tests.
        QVERIFY2(showOnScreen(probe), "no native window: the desktop has no usable display");
#ifdef Q_OS_WIN
        // The settings of these runs start from none.
        programSettings()->clear();
        QSettings(kRecordKey, QSettings::Registry32Format).clear();
#else
        // The settings of these runs live in a folder of their own.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        // Emptying the folder keeps settings from earlier runs out of these tests.
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
#endif
    }

    // What the runs stored goes with them, so later programs start from no
    // settings again (on Linux the folder is the test's own).
    void cleanupTestCase() {
#ifdef Q_OS_WIN
        programSettings()->clear();
        QSettings(kRecordKey, QSettings::Registry32Format).clear();
#endif
    }

    void startsOnTheGameWithEveryFieldNamedForPeople() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");

        // "[*]" stands for the mark of edits not yet applied.
        QCOMPARE(s.window.windowTitle(), QStringLiteral("Pitwright 3.0[*]"));
        QVERIFY(!s.window.isWindowModified());
        QCOMPARE(s.find<QLabel>("Status")->text(), QStringLiteral("Import Done"));
        QCOMPARE(s.edit("LMDEdit125")->text(), QStringLiteral("14")); // cockpit Z
        auto* pages = s.find<QTabWidget>("Onglets");
        // The first page is shown and page 5 is hidden.
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!pages->isTabVisible(5));

        // Every field of the form has its widget, named for a person and
        // telling the name the command line takes.
        QSet<QString> names;
        // Every form field must have a widget of that object name with a unique, non-empty
        // accessible name. Its accessible description must equal the field's tooltip.
        for (const FieldInfo& f : formFields()) {
            QWidget* w = s.window.findChild<QWidget*>(QString::fromStdString(f.name));
            QVERIFY2(w, f.name.c_str());
            QVERIFY2(!w->accessibleName().isEmpty(), f.name.c_str());
            QVERIFY2(!names.contains(w->accessibleName()), qPrintable(w->accessibleName()));
            names.insert(w->accessibleName());
            QCOMPARE(w->accessibleDescription().toStdString(), fieldTooltip(f));
        }
        // For example, LMDHP24 is named "Team 4 helmet Z" and its tooltip adds the field name in
        // brackets.
        QWidget* helmet = s.window.findChild<QWidget*>("LMDHP24");
        QCOMPARE(helmet->accessibleName(), QStringLiteral("Team 4 helmet Z"));
        QCOMPARE(helmet->toolTip(), QStringLiteral("Team 4 helmet Z [LMDHP24]"));
        // The buttons too: no two share an accessible name.
        for (QPushButton* b : s.window.findChildren<QPushButton*>()) {
            QVERIFY2(!names.contains(b->accessibleName()), qPrintable(b->objectName()));
            names.insert(b->accessibleName());
        }
    }

    void withoutAGameTheUserChoosesTheExecutableOrTheProgramEnds() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        {
            // The inner block destroys this first session before the second is built, so the two
            // windows never exist together.
            Session s(tmp / "nowhere", false);
            // No file answer is queued, so the chooser returns nothing and is taken as a cancel.
            s.window.importAll(false); // cancelled chooser
            QVERIFY(s.window.abandoned());
            // The user is prompted first, then told the program ends.
            QCOMPARE(s.dialogs.messages,
                     (std::vector<std::string>{"Please choose your GP4 folder",
                                               "Sorry but Viewsmith will now terminate."}));
            QCOMPARE(s.dialogs.fileRequests.at(0).title, std::string("Choose GP4 Path"));
            QCOMPARE(s.dialogs.fileRequests.at(0).filter, std::string("GP4.exe|*.exe"));
        }
        Session s(tmp / "nowhere", false);
        // This time the chooser answers with the demo game's executable, so the import goes on.
        s.dialogs.fileAnswers.push_back(FileChoice{(tmp / "game" / "GP4.exe").string(), 1});
        s.window.importAll(false);
        QVERIFY(!s.window.abandoned());
        QVERIFY(s.editor.installation.gameFound);
        QCOMPARE(s.find<QLabel>("Status")->text(), QStringLiteral("Import Done"));
    }

    void typedValuesLandInTheGameAsTheCommandLineWritesThem() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "window", 102);
        // Two identical games: one changed through the window, one by the command line, then
        // compared file by file.
        demo::makeDemoGame(tmp / "cli", 102);
        {
            Session s(tmp / "window");
            s.typeInto("LMDEdit105", QStringLiteral("12"));
            s.typeInto("LMDHP23", QStringLiteral("-30"));
            s.typeInto("LMDTN4", QStringLiteral("Zephyr"));
            // The defaults button must leave the cockpit X just typed alone.
            QTest::mouseClick(s.find<QPushButton>("DefaultTC"), Qt::LeftButton);
            QCOMPARE(s.edit("LMDEdit105")->text(), QStringLiteral("12"));
            // ExportButton is Apply All. A run with no messages and no unapplied edits means every
            // value was written.
            QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
            QCOMPARE(s.find<QLabel>("Status")->text(),
                     QStringLiteral("All game data have been updated."));
            QVERIFY(s.dialogs.messages.empty());
            QVERIFY(!s.form.hasUnappliedEdits());
        }
        // The command line gets the same three field values and the defaults the DefaultTC button
        // applied, so both folders should end byte-identical.
        QProcess cli;
        cli.start(QStringLiteral(PITWRIGHT_CLI),
                  {"apply", "--game", QString::fromStdString((tmp / "cli").string()), "--field",
                   "LMDEdit105=12", "--field", "LMDHP23=-30", "--field", "LMDTN4=Zephyr",
                   "--defaults", "tcam"});
        // waitForFinished returns false if the process is still running after 60 seconds.
        QVERIFY(cli.waitForFinished(60000));
        // On a failed run, its error output becomes the failure message.
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        // The window's session block has already closed, so its window is gone before the folders
        // are compared.
        compareFolders(tmp / "window", tmp / "cli");
    }

    void tabGoesThroughTheFieldsInReadingOrder() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        // Follows the focus chain past widgets that take no Tab focus or are disabled. The
        // do-while never returns the starting widget itself.
        auto nextField = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled());
            return w->objectName();
        };
        // Each pair gives a field and the field Tab must reach next.
        const std::pair<const char*, const char*> steps[] = {
            {"LMDEdit105", "LMDEdit115"}, {"LMDEdit155", "LMDEdit106"},
            {"LMDEdit106", "LMDEdit136"}, // past the disabled T-Cam Y and Z
            {"LMDEdit102", "Switch"},     {"LMDSW2", "LMDDB0"},
            {"LMDTC0", "LMDTC20"},        {"LMDEW20", "LMDTC1"},
            {"LMDTP6", "LMDTP1"},         {"LMDTP3", "LMDTP10"},
            {"LMDTP9", "DefaultTP"},      {"LMDFA0", "UpDown12"},
            {"LMDDN0", "LMDQA0"},         {"LMDRV0", "LMDNB1"},
        };
        for (const auto& [from, to] : steps)
            QCOMPARE(nextField(s.window.findChild<QWidget*>(from)), QString::fromLatin1(to));
    }

    void highlightsAndTheCalculatorFollowTheForm() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        // A panel's highlight is read as the Window colour of its palette.
        auto window = [](QWidget* w) { return w->palette().color(QPalette::Window); };
        auto* tenButton = s.find<QToolButton>("QuickCam11");
        // QuickCam11 selects camera code 1 and must be the only one of the 15 quick buttons left
        // checked.
        QTest::mouseClick(tenButton, Qt::LeftButton);
        QCOMPARE(s.form.cameraCode(), 1);
        for (int i = 0; i < 15; ++i)
            QCOMPARE(
                s.find<QToolButton>(qPrintable(QStringLiteral("QuickCam%1").arg(i)))->isChecked(),
                i == 11);
        QWidget* cameraTen = s.find<QWidget>("Panel24");
        QWidget* cockpit = s.find<QWidget>("Panel25");
        QVERIFY(window(cameraTen) != window(cockpit));
        // The highlighted panel takes the palette's Button colour.
        QCOMPARE(window(cameraTen), cameraTen->palette().color(QPalette::Button));

        // Team 3's caption on every page takes the highlight when it is shown.
        QTest::mouseClick(s.find<QWidget>("Panel49"), Qt::LeftButton);
        QCOMPARE(s.form.previewedTeam(), 3);
        for (const char* caption : {"Panel49", "Panel153", "Panel118", "Panel75"})
            QCOMPARE(window(s.find<QWidget>(caption)), window(cameraTen));
        // Panel46 keeps a colour other than the highlight.
        QVERIFY(window(s.find<QWidget>("Panel46")) != window(cameraTen));

        auto* pages = s.find<QTabWidget>("Onglets");
        auto* perfs = s.find<QPushButton>("PerfsButton");
        // The calculator is on page 3. Showing it hides the command panel, and leaving the page
        // restores the narrow layout.
        pages->setCurrentIndex(3);
        QTest::mouseClick(perfs, Qt::LeftButton);
        QCOMPARE(perfs->text(), QStringLiteral("Hide Performance Calculator <<"));
        auto shown = [&](const char* name) {
            // isVisibleTo the window works here although the window itself was never shown.
            return s.find<QWidget>(name)->isVisibleTo(&s.window);
        };
        QVERIFY(!shown("CommandPanel"));
        QVERIFY(shown("CalculatorPart"));
        pages->setCurrentIndex(0); // leaving the page narrows it again
        QVERIFY(shown("CommandPanel"));
        QVERIFY(!shown("CalculatorPart"));
        pages->setCurrentIndex(3); // and coming back widens it
        QVERIFY(!shown("CommandPanel"));
    }

    void numericFieldsTakeOnlyNumberKeys() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        // Filtering is per key, not per whole number: "a1-b.2" keeps "1-.2", with letters dropped
        // and digits, minus and point kept even where the result is no number.
        struct Case {
            const char* field;
            const char* typed;
            const char* shown;
        } cases[] = {
            {"LMDEdit105", "a1-b.2", "1-.2"}, // camera field
            {"LMDSW0", "x-0.5e", "-0.5"},     // cockpit field
            {"LMDTN0", "Ab 1", "Ab 1"},       // a name takes any key
        };
        for (const Case& c : cases) {
            s.typeInto(c.field, QString::fromLatin1(c.typed));
            QCOMPARE(s.edit(c.field)->text(), QString::fromLatin1(c.shown));
            // The form's own text follows the widget, key by key.
            QCOMPARE(s.form.text(c.field), std::string(c.shown));
        }
    }

    void undoInAFieldTakesBackTheFormsStep() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.typeInto("LMDEdit2", QStringLiteral("55"));
        QCOMPARE(s.form.text("LMDEdit2"), std::string("55"));
        // Ctrl+Z goes back to 40, the demo's value, through the form's history: afterwards the
        // form holds no unapplied edit.
        QTest::keyClick(s.edit("LMDEdit2"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.edit("LMDEdit2")->text(), QStringLiteral("40"));
        QVERIFY(!s.form.hasUnappliedEdits());
        // Ctrl+Shift+Z redoes the step.
        QTest::keyClick(s.edit("LMDEdit2"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.edit("LMDEdit2")->text(), QStringLiteral("55"));
        // The redone edit is unapplied, so closing asks; true lets the close go on.
        s.dialogs.yesAnswers.push_back(true);
        s.window.close();
    }

    void aTextThatDoesNotConvertIsMarkedAndApplyAllRefuses() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        const Bytes exeBefore = readWholeFile(tmp / "game" / "GP4.exe");
        Session s(tmp / "game");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));

        // A press focuses the field as in any editor and shows its camera.
        QLineEdit* field = s.edit("LMDEdit115");
        // A single press both focuses the field and makes it the last camera field.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        QCOMPARE(s.form.lastCameraField(), std::string("LMDEdit115"));

        s.typeInto("LMDEdit105", QStringLiteral("1.5"));
        // No message box while typing.
        QVERIFY2(s.dialogs.messages.empty(),
                 s.dialogs.messages.empty() ? "" : s.dialogs.messages.front().c_str());
        QLineEdit* cockpitX = s.edit("LMDEdit105");
        // The tooltip begins with the conversion message that Apply All later shows.
        const QString why = QStringLiteral("'1.5' n'est pas une valeur entière correcte");
        QVERIFY2(cockpitX->toolTip().startsWith(why), qPrintable(cockpitX->toolTip()));
        // The field is marked by a Base colour that differs from the application's default.
        QVERIFY(cockpitX->palette().color(QPalette::Base) !=
                QApplication::palette(cockpitX).color(QPalette::Base));

        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        // Apply All refuses with exactly that one message and leaves the executable unchanged.
        QCOMPARE(s.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(s.dialogs.messages[0]), why);
        QVERIFY(readWholeFile(tmp / "game" / "GP4.exe") == exeBefore);
        // The rejected text is still unapplied, so closing asks; true lets it close.
        s.dialogs.yesAnswers.push_back(true);
        s.window.close();
    }

    void theWindowOpensInTheMiddleOfTheScreen() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // In the middle of the screen's free area; a window larger than that
        // keeps its corner inside it.
        const QRect area = s.window.screen()->availableGeometry();
        const QRect frame = s.window.frameGeometry();
        // The centred position, clamped to the area's corner. On a 1920 wide area with an 800 wide
        // frame, x is left + 560.
        const int x = std::max(area.left(), area.left() + (area.width() - frame.width()) / 2);
        const int y = std::max(area.top(), area.top() + (area.height() - frame.height()) / 2);
        // The frame's margins are known only once it is shown.
        const int dx = (frame.width() - s.window.width()) / 2 + 1;
        const int dy = (frame.height() - s.window.height()) / 2 + 1;
        QVERIFY2(
            std::abs(frame.left() - x) <= dx && std::abs(frame.top() - y) <= dy,
            qPrintable(QStringLiteral("frame at %1,%2, size %3 x %4, on a screen area of %5 x %6")
                           .arg(frame.left())
                           .arg(frame.top())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(area.width())
                           .arg(area.height())));
        QVERIFY(frame.left() > 0 || frame.width() >= area.width()); // not at the corner
    }

    void theMissingTextureListShowsTwoColumnsSorted() {
        // Each entry is "texture;carshape". The duplicate stays, so four rows, sorted by texture
        // name without regard to case: alpha, alpha, Prost, zeta.
        MissingTexturesDialog dialog;
        dialog.showList(missingTextureRows({"cp_zeta.tex;zeta", "cp_Prost.tex;Prost",
                                            "cp_alpha.tex;alpha", "cp_alpha.tex;alpha"}));
        QTreeWidget* list = dialog.list();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Missing Texture Name"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Related Carshape"));
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("cp_alpha.tex"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("alpha"));
        QCOMPARE(list->topLevelItem(2)->text(0),
                 QStringLiteral("cp_Prost.tex")); // case ignored
        QCOMPARE(list->topLevelItem(3)->text(0), QStringLiteral("cp_zeta.tex"));
        // The list is not modal, and LMDButton1 hides it.
        QVERIFY(!dialog.isModal());
        dialog.findChild<QPushButton*>("LMDButton1")->click();
        QVERIFY(dialog.isHidden());
    }

    void closingWithUnappliedEditsAsksFirst() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));

        s.typeInto("LMDEdit104", QStringLiteral("70")); // the virtual camera's X
        // False stands for Cancel, so close() returns false and the window stays.
        s.dialogs.yesAnswers.push_back(false);
        QVERIFY(!s.window.close());
        QCOMPARE(s.dialogs.questions.size(), std::size_t(1));
        QVERIFY(s.window.isVisible());

        // Import All asks the same way; Cancel keeps the edit.
        s.dialogs.yesAnswers.push_back(false);
        // Import All asks the same question, and Cancel keeps the typed 70.
        QTest::mouseClick(s.find<QPushButton>("ImportButton"), Qt::LeftButton);
        QCOMPARE(s.dialogs.questions.size(), std::size_t(2));
        QCOMPARE(s.edit("LMDEdit104")->text(), QStringLiteral("70"));

        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        // After Apply All there is nothing unapplied, so close asks nothing and the question count
        // stays at 2.
        QVERIFY(s.window.close()); // applied: nothing to ask
        QCOMPARE(s.dialogs.questions.size(), std::size_t(2));

        // Closing kept the virtual camera in the program's settings file,
        // and a run on a named game left the stored installation alone.
        auto file = programSettings();
        // The settings file is written on close even in a run on a named game.
        QCOMPARE(file->value("Pitwright/VirtualCamX").toString(), QStringLiteral("70"));
        QCOMPARE(file->value("Pitwright/PerfRatio").toString(), QStringLiteral("10.3391"));
        QVERIFY(!installRecordWritten());
    }

    void restoringTheOriginalsPutsTheGameBackAndShowsIt() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        demo::makeDemoGame(tmp / "untouched", 102);
        Session s(tmp / "game");
        // The texts before the edits are kept to compare after the restore.
        const QString cockpitX = s.edit("LMDEdit105")->text();
        const QString teamName = s.edit("LMDTN4")->text();
        s.typeInto("LMDEdit105", QStringLiteral("12"));
        s.typeInto("LMDTN4", QStringLiteral("Zephyr"));
        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        QVERIFY(readWholeFile(tmp / "game" / "GP4.exe") !=
                readWholeFile(tmp / "untouched" / "GP4.exe"));

        auto* restore = s.find<QAction>("RestoreOriginals1");
        QVERIFY(!restore->icon().isNull());
        // False answers the restore question with Cancel, so the applied name stays.
        s.dialogs.yesAnswers.push_back(false); // the user thinks again
        restore->trigger();
        QCOMPARE(s.dialogs.questions.size(), std::size_t(1));
        QCOMPARE(s.edit("LMDTN4")->text(), QStringLiteral("Zephyr"));

        // An edit not yet applied is asked about first, then the restore.
        s.typeInto("LMDEdit2", QStringLiteral("55"));
        // The first yes answers the question about the unapplied edit, the second confirms the
        // restore: two more questions, 1 to 3.
        s.dialogs.yesAnswers = {true, true};
        restore->trigger();
        QCOMPARE(s.dialogs.questions.size(), std::size_t(3));
        // untouched is walked first, so every one of its files must match the restored game byte
        // for byte.
        compareFolders(tmp / "untouched", tmp / "game");
        QCOMPARE(s.edit("LMDEdit105")->text(), cockpitX);
        QCOMPARE(s.edit("LMDTN4")->text(), teamName);
        QCOMPARE(s.edit("LMDEdit2")->text(), QStringLiteral("40"));
        QCOMPARE(s.find<QLabel>("Status")->text(), QString::fromLatin1(kStatusOriginalsRestored));
        QVERIFY(!s.form.hasUnappliedEdits());
        // The restore also empties the undo history.
        QVERIFY(!s.find<QAction>("Undo1")->isEnabled());
    }

    void reviewChangesListsTheEditsAndApplyAllAsksFirst() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        // Session turned the review off, so it is turned back on for this test.
        setReviewBeforeApply(s.settings, true);
        QVERIFY(!s.window.isWindowModified());
        s.typeInto("LMDHP24", QStringLiteral("40"));
        QVERIFY(s.window.isWindowModified());

        // The menu's list: grouped by file, a row per value.
        s.find<QAction>("ReviewChanges1")->trigger();
        ReviewChangesDialog& review = s.window.review();
        QVERIFY(review.isVisible());
        // Opened from the menu, the list has no apply button.
        QVERIFY(!review.findChild<QPushButton*>("ReviewApplyButton")->isVisibleTo(&review));
        QTreeWidget* list = review.list();
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("GP4.exe"));
        // Under the file's group row, each child is one value: column 0 the field's name, column 2
        // its new value.
        QTreeWidgetItem* row = list->topLevelItem(0)->child(0);
        QCOMPARE(row->text(0), QStringLiteral("Team 4 helmet Z"));
        QCOMPARE(row->text(2), QStringLiteral("40"));
        // A double click shows the field on its page.
        auto* pages = s.find<QTabWidget>("Onglets");
        pages->setCurrentIndex(0);
        // The signal is emitted directly, so no click position is needed.
        emit list->itemDoubleClicked(row, 0);
        QCOMPARE(pages->currentIndex(), 1);
        review.hide();

        // Apply All shows the list first: Cancel writes nothing.
        const Bytes exe = readWholeFile(tmp / "game" / "GP4.exe");
        // Apply All runs the review in its own event loop and blocks. A zero timer queues the
        // click so that it fires inside that loop.
        auto press = [&](const char* button) {
            QTimer::singleShot(0, &s.window, [&review, button] {
                QTest::mouseClick(review.findChild<QPushButton*>(button), Qt::LeftButton);
            });
        };
        press("ReviewCancelButton");
        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        // Cancel writes nothing and leaves the edit unapplied.
        QVERIFY(readWholeFile(tmp / "game" / "GP4.exe") == exe);
        QVERIFY(s.window.isWindowModified());
        press("ReviewApplyButton");
        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        QCOMPARE(s.find<QLabel>("Status")->text(),
                 QStringLiteral("All game data have been updated."));
        QVERIFY(!s.window.isWindowModified());

        // Nothing left to change: no list, the status panel says so.
        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        QCOMPARE(s.find<QLabel>("Status")->text(), QString::fromLatin1(kStatusNothingToApply));

        // The open list follows the edits.
        s.find<QAction>("ReviewChanges1")->trigger();
        QCOMPARE(list->topLevelItemCount(), 0);
        s.typeInto("LMDHP24", QStringLiteral("42"));
        // QTRY_COMPARE polls, up to five seconds by default, because the open list updates after
        // the edit.
        QTRY_COMPARE(list->topLevelItemCount(), 1);

        // The box in the dialog turns the review before Apply All off.
        auto* box = review.findChild<QCheckBox*>("ReviewBeforeApply");
        QVERIFY(box->isChecked());
        // Unticking writes the setting at once, so the next Apply All writes without showing the
        // list.
        box->click();
        QVERIFY(!reviewBeforeApplyOn(s.settings));
        review.hide();
        s.typeInto("LMDHP24", QStringLiteral("41"));
        QTest::mouseClick(s.find<QPushButton>("ExportButton"), Qt::LeftButton);
        QVERIFY(!review.isVisible());
        QVERIFY(!s.window.isWindowModified());
    }

    void theInstallationRecordLivesWhereTheGamesToolsLookForIt() {
#ifdef Q_OS_WIN
        // In the registry's 32-bit view, where the game's installer wrote it:
        // under Wow6432Node as a 64-bit program sees the registry.
        QtSettingsStore store;
        // The non-ASCII path checks that the text survives the registry as UTF-8.
        QVERIFY(store.writeInstallDir("C:\\Jeux\\Grand Prix \xc3\xa9"));
        QCOMPARE(store.readInstallDir().value_or(""), std::string("C:\\Jeux\\Grand Prix \xc3\xa9"));
        QSettings wow(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Infogrames\\"
                                     "Grand Prix 4\\1.00\\Install Dir"),
                      QSettings::Registry64Format);
        QCOMPARE(wow.value("Directory").toString(),
                 QString::fromUtf8("C:\\Jeux\\Grand Prix \xc3\xa9"));
        store.writeString(SettingsPlace::Key, "GP4Path", "C:\\Jeux\\GP4.exe");
        store.sync();
        QCOMPARE(programSettings()->value("GP4Path").toString(),
                 QStringLiteral("C:\\Jeux\\GP4.exe"));
        // Both entries are removed so that no later test finds them.
        QSettings(kRecordKey, QSettings::Registry32Format).clear();
        programSettings()->remove("GP4Path");
#else
        QtSettingsStore store;
        QVERIFY(store.writeInstallDir("/games/gp4"));
        QCOMPARE(store.readInstallDir().value_or(""), std::string("/games/gp4"));
        // The record file sits under XDG_CONFIG_HOME.
        QCOMPARE(store.installRecordFile(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/Infogrames/Grand Prix 4.conf");
        QSettings record(store.installRecordFile(), QSettings::IniFormat);
        QCOMPARE(record.value("1.00/Install Dir/Directory").toString(),
                 QStringLiteral("/games/gp4"));
        store.writeString(SettingsPlace::Key, "GP4Path", "/games/gp4/GP4.exe");
        store.sync();
        QSettings program(store.programFile(), QSettings::IniFormat);
        QCOMPARE(program.value("GP4Path").toString(), QStringLiteral("/games/gp4/GP4.exe"));
        // The record file is removed so that no later test finds it.
        QFile(store.installRecordFile()).remove();
#endif
    }

    void withNoSettingsAGameInTheUsersWinePrefixOpensWithoutAsking() {
#ifdef Q_OS_WIN
        QSKIP("Windows programs do not look into Wine prefixes");
#endif
        test::TempDir tmp;
        const fs::path prefix = tmp / "home/.wine";
        fs::create_directories(prefix / "drive_c");
        // A minimal registry file in the prefix gives the game folder as C:\GP4\, where the demo
        // game is made below.
        std::ofstream(prefix / "system.reg", std::ios::binary)
            << "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\Infogrames\\\\Grand Prix "
               "4\\\\1.00\\\\Install Dir] 1797139105\n#time=1d\n\"Directory\"=\"C:\\\\GP4\\\\\"\n";
        demo::makeDemoGame(prefix / "drive_c/GP4", 102);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // No settings remain, so the game can come only from the prefix.
        QDir(config).removeRecursively();
        // The destructor puts HOME and WINEPREFIX back even when a check returns early from the
        // test.
        struct HomeForTheTest { // the environment as it was, whatever happens
            QByteArray home = qgetenv("HOME"), winePrefix = qgetenv("WINEPREFIX");
            ~HomeForTheTest() {
                qputenv("HOME", home);
                // A null value means WINEPREFIX was unset before the test.
                winePrefix.isNull() ? qunsetenv("WINEPREFIX") : qputenv("WINEPREFIX", winePrefix);
            }
        } restore;
        qputenv("HOME", QByteArray::fromStdString((tmp / "home").string()));
        // With WINEPREFIX unset, HOME alone points at the folder holding the prefix.
        qunsetenv("WINEPREFIX");
        {
            QtSettingsStore stored;
            test::FakeDialogs dialogs;
            Editor editor{stored, dialogs};
            Form form{editor};
            MainWindow window{form, dialogs};
            window.importAll(false);
            QVERIFY(dialogs.messages.empty());
            QVERIFY(dialogs.fileRequests.empty());
            // Compared with the canonical form of the prefix's game folder.
            QCOMPARE(editor.installation.gameFolder,
                     fs::canonical(prefix / "drive_c/GP4").string());
            QCOMPARE(window.findChild<QLabel*>("Status")->text(), QStringLiteral("Import Done"));
            // Nothing was edited, so close asks nothing and returns true.
            QVERIFY(window.close());
        }
        // The game is read where it lies; neither its folder nor its
        // executable was stored.
        QVERIFY(!QFile::exists(config + "/Infogrames/Grand Prix 4.conf"));
        QSettings program(config + "/Quenby's Tools/Pitwright.conf", QSettings::IniFormat);
        QVERIFY(!program.contains("GP4Path"));
    }

    void atTheSmallestSizeEveryPageFitsBesideAFullPreview() {
        test::TempDir tmp;
        demo::makeDemoGame(tmp / "game", 102);
        Session s(tmp / "game");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QCOMPARE(s.window.size(), QSize(780, 560));
        auto* pages = s.find<QTabWidget>("Onglets");
        // The same under Windows' own style as on Linux.
        QCOMPARE(pages->width(), 340);
        QCOMPARE(s.find<QWidget>("PanelGL")->size(), QSize(426, 319));

        QTabBar* tabs = pages->tabBar();
        // Every visible tab must end inside the bar, with no clipping or scroll arrows.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                QVERIFY2(tabs->tabRect(i).right() < tabs->width(), qPrintable(tabs->tabText(i)));

        // Page 5 is left out; the first test shows it hidden.
        for (int i : {0, 1, 2, 3, 4, 6}) {
            pages->setCurrentIndex(i);
            // Processing events lets the new page lay out before its scroll bars are read.
            QCoreApplication::processEvents();
            auto* area = qobject_cast<QScrollArea*>(pages->currentWidget());
            QVERIFY2(!area->verticalScrollBar()->isVisible(), qPrintable(tabs->tabText(i)));
            QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(tabs->tabText(i)));
        }
        // The calculator's button is in sight without scrolling.
        auto* area = qobject_cast<QScrollArea*>(pages->widget(3));
        auto* perfs = s.find<QPushButton>("PerfsButton");
        // The button's whole rectangle must lie inside the viewport of page 3.
        QVERIFY(area->viewport()->rect().contains(
            QRect(perfs->mapTo(area->viewport(), QPoint(0, 0)), perfs->size())));
    }

    void thePreviewKeepsFourToThree_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("panel");
        // Each row gives a window size and the expected preview panel with the 340 wide pages. The
        // height-limited row gives 480 x 360, exactly 4:3.
        QTest::newRow("minimum window") << QSize(780, 560) << QSize(426, 319);
        QTest::newRow("wider") << QSize(1000, 800) << QSize(646, 484);
        QTest::newRow("height limits") << QSize(1000, 500) << QSize(480, 360);
    }
    void thePreviewKeepsFourToThree() {
        QFETCH(QSize, window);
        QFETCH(QSize, panel);
        QCOMPARE(previewPanelSize(window.width(), window.height(), 340), panel);
    }

    void fileFiltersBecomeQtFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qt");
        // A filter is name|patterns pairs. Semicolons between patterns become spaces, a name
        // already showing its patterns is not repeated, and a filter with no pipe passes
        // unchanged.
        QTest::newRow("one") << "GP4.exe|*.exe" << QStringList{"GP4.exe (*.exe)"};
        QTest::newRow("two, several patterns")
            << "Team file|*.car;*.cam|Tyre set|*.tyr"
            << QStringList{"Team file (*.car *.cam)", "Tyre set (*.tyr)"};
        QTest::newRow("patterns shown") << "Text (*.txt)|*.txt" << QStringList{"Text (*.txt)"};
        QTest::newRow("no pipe") << "GP4 Image file (*.gpi)"
                                 << QStringList{"GP4 Image file (*.gpi)"};
    }
    void fileFiltersBecomeQtFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, qt);
        QCOMPARE(qtNameFilters(filter.toStdString()), qt);
    }
};

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
