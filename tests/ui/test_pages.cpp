// The Drivers, Carshapes and Images pages and the File menu, driven through
// the real widgets of the window on synthetic games: each page's main path
// and what it leaves in the game's files.
#include "main_window.h"
#include "page_operations.h"
#include "save_selection_dialog.h"
#include "window_placement.h"

#include "app/text.h"
#include "demo/demo_game.h"
#include "editor/change_review.h"
#include "game/import_apply.h"
#include "game/team_images.h"
#include "game/tyre_brands.h"
#include "perf/perf_files.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"
#include "teamfiles/team_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

using namespace pitwright;

namespace {

// Indices of the pages in the tab widget named Onglets, as passed to Session::page; the tests also
// pass 1 for Positions directly, and 4, the value of kImagesPage.
enum PageIndex { kDriversPage = 3, kImagesPage = 4, kCarshapesPage = 6 };

// One run of the program on a game of its own, with scripted dialogs.
struct Session {
    // Builds the demo game in folder and points the settings at it, and only then shows the window
    // and imports, so the import reads the new files; settle lets the queued refreshes run so the
    // widgets hold the imported values before any check.
    explicit Session(const fs::path& folder, int build = 102) : dir(folder) {
        demo::makeDemoGame(dir, build);
        settings.writeInstallDir(dir.string());
        // Apply All goes straight on: the review before it is the main window test's.
        setReviewBeforeApply(settings, false);
        window.show();
        window.importAll(false);
        settle();
    }

    // qFatal ends the test program, so a missing name never returns null and every caller may
    // dereference the result directly.
    template <typename T> T* find(const char* name) {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget named %s", name);
        return w;
    }
    // A line edit of that name is read first, then a label; if neither exists, find stops the run.
    QString text(const char* name) {
        if (auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return find<QLabel>(name)->text();
    }
    void page(int index) { find<QTabWidget>("Onglets")->setCurrentIndex(index); }
    // A person picks an entry of a list.
    void choose(const char* name, int index) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to reach the handlers connected to it.
        auto* c = find<QComboBox>(name);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // A person types over the text of a field.
    void type(const char* name, const QString& text) {
        // Focus and select-all, then Backspace to clear the selection, then one key event per
        // character, so that handlers reacting to keystrokes run as they would for a typist.
        auto* e = find<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    void click(const char* name) {
        // settle after the click so the refreshes the click queued have run before the caller
        // checks any widget.
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        settle();
    }
    void trigger(const char* name) {
        // As with click, settle so the action's coalesced refreshes are done before the next
        // check.
        find<QAction>(name)->trigger();
        settle();
    }
    // Answers are queued on the fake dialogs, so one must be pushed before each action that opens
    // a file dialog; filterIndex picks the file type, and index 2 gives the .g4p save further
    // down.
    void answerFile(const fs::path& path, int filterIndex = 1) {
        dialogs.fileAnswers.push_back(FileChoice{path.string(), filterIndex});
    }
    // The window's coalesced refreshes run on the next event-loop turn.
    static void settle() { QCoreApplication::processEvents(); }
    // PageOperations is the child that owns the save-selection dialog the team-file tests inspect.
    PageOperations& pages() { return *find<PageOperations>("PageOperations"); }
    fs::path images() const { return dir / "MenuData/PC/GP2001/images"; }

    // Members are built in declaration order: dir before the constructor body uses it, settings
    // and dialogs before the Editor that takes them, the Editor before the Form and the Form
    // before the MainWindow, so moving a declaration breaks construction.
    fs::path dir;
    MemorySettingsStore settings;
    test::FakeDialogs dialogs;
    Editor editor{settings, dialogs};
    Form form{editor};
    MainWindow window{form, dialogs};
};

// The QImage is built over the Picture's own buffer with a stride of width * 3 bytes; copy() gives
// it its own pixels before the local Picture is destroyed.
QImage gpiImage(const Bytes& bytes, int width, int height) {
    const Picture picture = *decodeGpiPicture(bytes, width, height, "").picture;
    return QImage(picture.bytes.data(), width, height, width * 3, QImage::Format_RGB888).copy();
}

// Converted to RGB888, the format gpiImage produces, so that the two images can be compared
// directly.
QImage shown(QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
}

// What an import of the game's files shows now.
TeamSet importedAgain(const fs::path& dir) {
    // A separate settings store, dialogs and Editor read the folder afresh, so the result shows
    // only what reached the files, not what the session's editor holds in memory.
    MemorySettingsStore settings;
    settings.writeInstallDir(dir.string());
    test::FakeDialogs dialogs;
    Editor editor(settings, dialogs);
    if (Import(editor) != ImportResult::Done)
        qFatal("the game could not be imported again");
    return editor.set;
}

} // namespace

class PagesTest : public QObject {
    Q_OBJECT

private slots:
    void teamSwapOnTheCarshapesPageReachesTheGame_data();
    void teamSwapOnTheCarshapesPageReachesTheGame();
    void performanceFileThroughTheMenu();
    void teamFileSavedWithASelectionLoadsIntoAFreshGame();
    void theSaveSelectionKeepsItsTicksWhileItIsOpen();
    void pictureSwapFollowsOnThePageAndLandsInTheFiles();
    void driversOperationsAndDrops();
    void deletingACarshapeAsksAndReplacesIt();

private:
    // A fresh temporary folder for each test function, made in init and removed in cleanup;
    // folder() names paths inside it so that sessions in one test do not share a game.
    std::unique_ptr<test::TempDir> m_tmp;
    fs::path folder(const char* name) { return m_tmp->path() / name; }

private slots:
    void initTestCase() {
        // Windows shown here must reach the screen: without a native window
        // a dialog's own loop would wait for a click that cannot come.
        QWidget probe;
        // Runs once before all the tests and fails the whole run early if a plain widget cannot be
        // shown.
        QVERIFY2(showOnScreen(probe), "no native window: the desktop has no usable display");
    }
    // Qt Test calls init before and cleanup after each test function, so every test starts from an
    // empty folder.
    void init() { m_tmp = std::make_unique<test::TempDir>(); }
    void cleanup() { m_tmp.reset(); }
};

// The swap test runs once per row, with demo games of build 102 and build 0.
void PagesTest::teamSwapOnTheCarshapesPageReachesTheGame_data() {
    QTest::addColumn<int>("build");
    QTest::newRow("build 102") << 102;
    QTest::newRow("build 0") << 0;
}

void PagesTest::teamSwapOnTheCarshapesPageReachesTheGame() {
    QFETCH(int, build);
    Session s(folder("game"), build);
    s.page(kCarshapesPage);
    const TeamSet before = s.editor.set;
    const Bytes grid2 = readWholeFile(s.images() / "182.gpi");
    const Bytes grid5 = readWholeFile(s.images() / "186.gpi");

    // Operation 0 labels its first team "from"; operation 1, the swap used below, labels the pair
    // "between" and "and".
    s.choose("LMDTeamOp", 0);
    QCOMPARE(s.text("Label1"), QStringLiteral("from"));
    s.choose("LMDTeamOp", 1);
    QCOMPARE(s.text("Label1"), QStringLiteral("between"));
    QCOMPARE(s.text("Label2"), QStringLiteral("and"));
    s.choose("LMDTeam1", 2);
    s.choose("LMDTeam2", 5);
    // After Apply, the second team's fields show team 5's name and slot and Undo is enabled, while
    // the files are still untouched until Export.
    s.click("LMDApply");
    QCOMPARE(s.text("LMDTN2").toStdString(), before.teams[5].TN);
    QCOMPARE(s.find<QComboBox>("LMDSlot2")->currentText().toStdString(), before.teams[5].Slot);
    QVERIFY(s.find<QAction>("Undo1")->isEnabled());

    s.click("ExportButton");
    QCOMPARE(s.text("Status"), QString::fromLatin1(kStatusApplyDone));
    // The checks below compare a fresh import with the values recorded before the swap: names,
    // slots (except on build 0) and PQ are crossed between teams 2 and 5.
    const TeamSet after = importedAgain(s.dir);
    QCOMPARE(after.teams[2].TN, before.teams[5].TN);
    QCOMPARE(after.teams[5].TN, before.teams[2].TN);
    if (build != 0) // the old build's executable holds no carshape names
        QCOMPARE(after.teams[2].Slot, before.teams[5].Slot);
    QCOMPARE(after.teams[2].PQ, before.teams[5].PQ);
    // The two image files have exchanged contents, each now holding the bytes read from the other
    // before Apply.
    QVERIFY(readWholeFile(s.images() / "182.gpi") == grid5);
    QVERIFY(readWholeFile(s.images() / "186.gpi") == grid2);
}

void PagesTest::performanceFileThroughTheMenu() {
    Session s(folder("game"));
    // season is a copy: the editor's set stays as imported until the file is loaded through the
    // menu.
    TeamSet season = s.editor.set;
    season.teams[3].PQ = 901;
    season.drivers[0].NB = 44;
    const fs::path file = folder("season.txt");
    QVERIFY(savePerformanceFile(file, PerfFormat::Text, season, s.dialogs));

    s.answerFile(file);
    s.trigger("LoadPerformanceFile1");
    QCOMPARE(s.dialogs.fileRequests.back().title, std::string("Choose a Performance file"));
    // The loaded values show in their fields, and the text of LMDNB0 is coloured red.
    QCOMPARE(s.text("LMDPQ3"), QStringLiteral("901"));
    QCOMPARE(s.text("LMDNB0"), QStringLiteral("44"));
    QCOMPARE(s.find<QLineEdit>("LMDNB0")->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(s.text("Status"), QString::fromLatin1(kStatusPerfLoaded));

    // The calculator beside the table: 22 rows, sorted by the header clicked.
    s.page(kDriversPage);
    s.click("PerfsButton");
    auto* list = s.find<QTreeWidget>("LMDPerflist");
    QCOMPARE(list->topLevelItemCount(), 22);
    QHeaderView* header = list->header();
    // Clicks the header halfway down, 5 pixels inside section 2, so the click lands on column 2's
    // header; the sort chooser then reads index 1 and the perf list's sort mode is kSortByRace.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    Session::settle();
    QCOMPARE(s.find<QComboBox>("LMDSort")->currentIndex(), 1);
    QCOMPARE(s.editor.perfList.sortMode, int(kSortByRace));
    const QString first = list->topLevelItem(0)->text(2);
    QCOMPARE(first, QStringLiteral("0.000"));
    for (int i = 0; i < 22; ++i)
        QVERIFY(!list->topLevelItem(i)->text(1).startsWith('-'));

    // Copied as text: the 22 rows as shown.
    s.find<QAction>("CopyPerflist")->trigger();
    // One newline per row, 22 in all; the first line joins columns 0, 1 and 2 of the first item
    // with tabs.
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied.count('\n'), 22);
    QVERIFY(copied.startsWith(list->topLevelItem(0)->text(0) + '\t' +
                              list->topLevelItem(0)->text(1) + '\t' + first + '\n'));

    // Saved through the menu, the file type chosen gives the format.
    s.answerFile(folder("saved"), 2);
    s.trigger("SavePerformanceFile1");
    QVERIFY(fs::exists(folder("saved.g4p")));
    QCOMPARE(s.text("Status"), QString::fromLatin1(kStatusPerfSaved));
}

void PagesTest::teamFileSavedWithASelectionLoadsIntoAFreshGame() {
    Session a(folder("a"));
    a.page(1); // Positions
    // Two helmet fields are changed in session a; only LMDHP23 is expected to carry its value into
    // session b.
    a.type("LMDHP23", QStringLiteral("-7"));
    a.type("LMDHP24", QStringLiteral("9"));

    a.trigger("SaveTeamFile1");
    SaveSelectionDialog& dialog = a.pages().saveSelection();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Datas to Save"));
    QCOMPARE(dialog.toggleButton()->text(), QStringLiteral("Unselect ALL"));
    QVERIFY(dialog.box(QStringLiteral("CBA31"))->isChecked());
    // Every box starts ticked; the toggle unticks them all and relabels itself "Select ALL", after
    // which CB32 is the only box ticked.
    QTest::mouseClick(dialog.toggleButton(), Qt::LeftButton);
    QCOMPARE(dialog.toggleButton()->text(), QStringLiteral("Select ALL"));
    QVERIFY(!dialog.box(QStringLiteral("CBCam14"))->isChecked());
    dialog.box(QStringLiteral("CB32"))->click(); // team 3's helmet
    QVERIFY(dialog.box(QStringLiteral("CB32"))->isChecked());
    QVERIFY(!dialog.box(QStringLiteral("CBA31"))->isChecked());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label4"))->text().toStdString(),
             titleCase(a.editor.set.teams[3].TN));

    const fs::path file = folder("helmet.car");
    a.answerFile(file);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    Session::settle();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(a.dialogs.fileRequests.back().title, std::string("Save CamSet"));
    // The saved file's size is fixed at 20 + 8 bytes for this selection.
    QCOMPARE(fileSizeOf(file), std::uint64_t{20 + 8});
    QCOMPARE(a.text("Status"), QString::fromLatin1(kStatusTeamSaved));

    Session b(folder("b"));
    const QString otherHelmet = b.text("LMDHP24");
    b.page(4); // the load selects team 0 whatever the page
    // carRefresh(6) previews team 6 first, so the later check that team 0 is previewed shows that
    // the load itself moved the preview.
    b.form.carRefresh(6);
    b.answerFile(file);
    b.trigger("LoadTeamFile1");
    QCOMPARE(b.text("LMDHP23"), QStringLiteral("-7"));
    // LMDHP24 keeps b's own value despite the 9 typed in session a.
    QCOMPARE(b.text("LMDHP24"), otherHelmet);
    QCOMPARE(b.form.previewedTeam(), 0);
    QCOMPARE(b.text("Status"), QString::fromLatin1(kStatusTeamLoaded));
}

// Import All marks the dialog to tick everything at its next showing; a
// menu choice while it is still open only brings it to the front.
void PagesTest::theSaveSelectionKeepsItsTicksWhileItIsOpen() {
    Session s(folder("game"));
    s.trigger("SaveTeamFile1");
    SaveSelectionDialog& dialog = s.pages().saveSelection();
    QVERIFY(dialog.isVisible());
    // The dialog is left open with only CB32 ticked while Import runs underneath it.
    QTest::mouseClick(dialog.toggleButton(), Qt::LeftButton);
    dialog.box(QStringLiteral("CB32"))->click();
    s.click("ImportButton");
    QCOMPARE(s.form.status(), std::string("Import Done"));
    // A second menu choice while the dialog is open keeps the ticks made before the import.
    s.trigger("SaveTeamFile1");
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.box(QStringLiteral("CB32"))->isChecked());
    QVERIFY(!dialog.box(QStringLiteral("CBA31"))->isChecked());
    QVERIFY(!dialog.box(QStringLiteral("CBCam14"))->isChecked());
    QCOMPARE(dialog.toggleButton()->text(), QStringLiteral("Select ALL"));

    // Once closed, the next showing ticks everything, as after every import.
    dialog.close();
    // After close, the next showing ticks every box again and resets the toggle's label.
    s.trigger("SaveTeamFile1");
    QVERIFY(dialog.box(QStringLiteral("CBCam14"))->isChecked());
    QCOMPARE(dialog.toggleButton()->text(), QStringLiteral("Unselect ALL"));
}

void PagesTest::pictureSwapFollowsOnThePageAndLandsInTheFiles() {
    Session s(folder("game"));
    s.page(kImagesPage);
    const Bytes first0 = readWholeFile(s.images() / "33.gpi");
    const Bytes first1 = readWholeFile(s.images() / "193.gpi");
    auto* portrait = s.find<QLabel>("FirstDriverImage");
    QCOMPARE(shown(portrait), gpiImage(first0, kPortraitWidth, kPortraitHeight));
    QVERIFY(s.text("FirstDriverCaption").startsWith(QStringLiteral("1st Driver :\n")));

    // Teams 0 and 1 are chosen and LMDButton11 applies; the portrait changes at once while 33.gpi
    // keeps its bytes until Export.
    s.choose("LMDImgTeam1", 0);
    s.choose("LMDImgTeam2", 1);
    s.click("LMDButton11");
    QCOMPARE(shown(portrait), gpiImage(first1, kPortraitWidth, kPortraitHeight));
    QVERIFY(readWholeFile(s.images() / "33.gpi") == first0); // nothing written yet

    // A click on a team's caption shows that team's pictures.
    QTest::mouseClick(s.find<QLabel>("Panel116"), Qt::LeftButton);
    Session::settle();
    // The previewed team is now 1, whose portrait shows the picture first read from 33.gpi.
    QCOMPARE(s.form.previewedTeam(), 1);
    QCOMPARE(shown(portrait), gpiImage(first0, kPortraitWidth, kPortraitHeight));
    // Panel115 is clicked before Export; the last check after Export again expects first1 in the
    // portrait.
    QTest::mouseClick(s.find<QLabel>("Panel115"), Qt::LeftButton);
    Session::settle();

    s.click("ExportButton");
    QVERIFY(readWholeFile(s.images() / "33.gpi") == first1);
    QVERIFY(readWholeFile(s.images() / "193.gpi") == first0);
    // The same picture, now read from its final file.
    QCOMPARE(shown(portrait), gpiImage(first1, kPortraitWidth, kPortraitHeight));

    // "Change Images Path": another folder's pictures are shown.
    const fs::path other = folder("other");
    // The other folder gets copies of every image, and its 33.gpi then gets the bytes of 63.gpi,
    // so a match with 63.gpi's picture shows the portrait was read from the other folder.
    fs::create_directories(other);
    for (const auto& entry : fs::directory_iterator(s.images()))
        fs::copy_file(entry.path(), other / entry.path().filename());
    // Replaced through the program's own copy: the C++ library's copy_file
    // cannot overwrite on Windows.
    copyFileAtomically(s.images() / "63.gpi", other / "33.gpi");
    s.answerFile(other / "33.gpi");
    s.trigger("ChangeImagesPath1");
    QCOMPARE(shown(portrait),
             gpiImage(readWholeFile(s.images() / "63.gpi"), kPortraitWidth, kPortraitHeight));
}

void PagesTest::driversOperationsAndDrops() {
    Session s(folder("game"));
    s.page(kDriversPage);
    s.click("PerfsButton");
    const QString name0 = s.text("LMDDN0"), name3 = s.text("LMDDN3");
    // The number typed for driver 3 is expected to follow him through the swap into row 0.
    s.type("LMDNB3", QStringLiteral("77"));
    s.choose("LMDSwapDriver1", 3);
    s.choose("LMDSwapDriver2", 0);
    s.click("SwapDriversButton");
    QCOMPARE(s.text("LMDDN0"), name3);
    QCOMPARE(s.text("LMDDN3"), name0);
    QCOMPARE(s.text("LMDNB0"), QStringLiteral("77")); // the typed number went with him

    // Ability raised by 100 for event Both; Undo must bring driver 7's value back to what it was.
    const int qa7 = s.text("LMDQA7").toInt();
    s.choose("LMDChangeItem", 0);  // Ability
    s.choose("LMDChangeEvent", 2); // Both
    s.type("LMDChangeAmount", QStringLiteral("100"));
    s.click("LMDButton14");
    QCOMPARE(s.text("LMDQA7").toInt(), qa7 + 100);
    s.find<QAction>("Undo1")->trigger();
    QCOMPARE(s.text("LMDQA7").toInt(), qa7);

    // A tyre set dropped onto a field loads; the field keeps its text.
    const fs::path tyres = folder("all_bridgestone.tyr");
    // The dropped file holds 22 zero bytes; after the drop, team 1's TT is expected to be 0.
    saveFileAtomically(tyres, Bytes(22, 0));
    auto* target = s.find<QLineEdit>("LMDDN5");
    const QString before = target->text();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(tyres.string()))});
    // sendEvent delivers the drop whether or not the enter was accepted, so the isAccepted check
    // is what proves the field takes the drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    Session::settle();
    QCOMPARE(target->text(), before);
    QCOMPARE(s.editor.set.teams[1].TT, 0);
    QCOMPARE(s.text("Status"), QString::fromLatin1(kStatusTyreSetLoaded));
}

void PagesTest::deletingACarshapeAsksAndReplacesIt() {
    Session s(folder("game"));
    s.page(kCarshapesPage);
    auto* chooser = s.find<QComboBox>("LMDDelTeam");
    // The deletion targets the carshape found by name in LMDDelTeam; the test needs that entry to
    // be present.
    const int ferrari = chooser->findText(QStringLiteral("Ferrari"));
    QVERIFY(ferrari >= 0);
    s.choose("LMDDelTeam", ferrari);
    // One scripted answer per question: declining leaves slot 0's carshape unchanged after exactly
    // one question.
    s.dialogs.yesAnswers = {false};
    s.click("LMDButton15");
    QCOMPARE(s.dialogs.questions.size(), std::size_t{1});
    QCOMPARE(s.find<QComboBox>("LMDSlot0")->currentText(), QStringLiteral("Ferrari"));

    // The entry is chosen again before the second click, this time answered Yes.
    s.choose("LMDDelTeam", ferrari);
    s.dialogs.yesAnswers = {true};
    s.click("LMDButton15");
    // The carshape at kReplacementCarshape in the archive's list takes the deleted carshape's
    // place in slot 0.
    const QString replacement =
        QString::fromStdString(s.editor.archive.CarshapeList()[kReplacementCarshape]);
    QCOMPARE(s.find<QComboBox>("LMDSlot0")->currentText(), replacement);
    QCOMPARE(chooser->currentIndex(), 0);
    QVERIFY(chooser->findText(QStringLiteral("Ferrari")) < 0);
    QCOMPARE(s.text("Status"), QString::fromLatin1(kStatusTeamFilesDeleted));
    // After a deletion, Undo is not available.
    QVERIFY(!s.find<QAction>("Undo1")->isEnabled());
}

// QTEST_MAIN provides main, creating the application and running the private slots in turn; the
// .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PagesTest)
#include "test_pages.moc"
