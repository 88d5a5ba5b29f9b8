/*
 * Builds the editor's main window over a Form: the menu, seven pages in a tab control, and a right
 * column holding the command panel and the preview. It also creates three dialogs and then
 * registers itself as the form's observer. Every user action is wrapped in guard and forwarded to
 * the form. The form answers through fieldChanged, stateChanged and redrawWanted, which refresh
 * widgets, undo and redo texts, highlights and geometry. The page width is measured once in the
 * constructor and drives both the tab padding and the preview's size. m_abandoned lets a close
 * skip the discard question and the settings save when no game was found.
 */
#include "main_window.h"

#include "command_panel.h"
#include "error_handler.h"
#include "menu_icons.h"
#include "page_operations.h"
#include "pages/cameras_page.h"
#include "pages/carshapes_page.h"
#include "pages/details_page.h"
#include "pages/drivers_page.h"
#include "pages/images_page.h"
#include "pages/positions_page.h"
#include "pages/teams_page.h"
#include "preview_view.h"
#include "qt_user_dialogs.h"
#include "review_changes_dialog.h"
#include "small_dialogs.h"
#include "text_boundary.h"
#include "window_placement.h"

#include "app/installation.h"
#include "game/originals.h"
#include "model/team_set.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pitwright {

namespace {

// What the page control's frame and the window's margins take beside and
// above and below a page.
constexpr int kPageFrameWidth = 4;
constexpr int kPageFrameHeight = 6;

// Tabs with the padding beside their captions set by the window, so that
// every visible tab fits the page control's width.
class TabPaddingStyle : public QProxyStyle {
public:
    // Stays at -1 until fitTabs sets it.
    int padding = -1; // the style's own while negative
    // Only the horizontal space beside tab captions is overridden. Every other metric, and this
    // one while padding is unset, comes from the proxied style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace && padding >= 0)
            return padding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// Worked case: a 780 x 560 window with pages 340 wide gives width 780 - 354 = 426 and height 426 *
// 3 / 4 = 319. That fits under 560 - 140 = 420, so the result is 426 x 319.
QSize previewPanelSize(int windowWidth, int windowHeight, int pageWidth) {
    int width = windowWidth - (pageWidth + 14);
    int height = width * 3 / 4;
    // Height-bound case: a 1200 x 560 window gives width 846 and height 634, which exceeds 420.
    // The height becomes 420 and the width 420 * 4 / 3 = 560, so the 4:3 ratio is kept.
    if (windowHeight - 140 < height) {
        height = windowHeight - 140;
        width = height * 4 / 3;
    }
    // A window narrower than the pages plus 14, or lower than 140, gives negative sides, which are
    // clamped to 0.
    return {std::max(width, 0), std::max(height, 0)};
}

// Order matters here. The font is set before any child exists, so FieldWidgets and the pages
// measure in it. The menu is built before room is computed, since its height is subtracted.
// m_pageWidth is final before fitTabs runs and before stateChanged reaches applyGeometry.
MainWindow::MainWindow(Form& form, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_form(form), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("TForm1"));
    // "[*]": the platform's mark of edits not yet applied to the game.
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral("[*]"));
    // The layout's sizes are those of an 8 point font; the screen's scale
    // enlarges both alike.
    const QFont small = layoutFont(font());
    setFont(small);
    // Field widgets get guard as their callback, so edits made in them run through runGuarded like
    // the menu's actions.
    m_fields = new FieldWidgets(
        form, [this](const std::function<void()>& action) { guard(action); }, small, this);

    buildMenu();

    // A child of the window from the start: its pages are measured in the
    // window's font.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Onglets"));
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // One context shared by every page: the form, the field widgets, the same guard and the
    // window's font.
    const PageContext context{
        form, *m_fields, [this](const std::function<void()>& action) { guard(action); }, font()};
    m_camerasPage = new CamerasPage(context);
    m_driversPage = new DriversPage(context);
    // showField uses a field's page number directly as a tab index, so this order is what those
    // numbers refer to.
    const std::pair<FieldPage*, const char*> pages[] = {{m_camerasPage, "Cameras"},
                                                        {new PositionsPage(context), "Positions"},
                                                        {new TeamsPage(context), "Teams"},
                                                        {m_driversPage, "Drivers"},
                                                        {new ImagesPage(context), "Images"},
                                                        {new DetailsPage(context), "Details"},
                                                        {new CarshapesPage(context), "Carshapes"}};
    for (const auto& [page, caption] : pages) {
        m_pages->addTab(page, QString::fromLatin1(caption));
        m_pageList.push_back(page);
    }
    // Index 5 is Details. Hiding it removes its caption from fitTabs' share-out, and showField
    // will not switch to it.
    m_pages->setTabVisible(5, false); // the detail values are kept, not edited
    m_pages->setCurrentIndex(0);
    // The form receives the new tab index and is told of each change of page.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int page) { guard([&] { m_form.pageChanged(page); }); });

    // The pages are 340 wide at scale 1; larger fonts widen them rather
    // than clip their captions. A page taller than the room the window
    // leaves at its minimum size scrolls, and needs room for the scroll bar.
    const int room = 560 - menuBar()->sizeHint().height() - m_pages->tabBar()->sizeHint().height() -
                     kPageFrameHeight;
    // m_pageWidth only grows from 340. Worked case: a page whose hint is 330 wide and taller than
    // room, with a 16-pixel scroll bar, needs 330 + 16 + 4 = 350 and raises it to 350.
    for (const FieldPage* page : m_pageList) {
        const QSize hint = page->measuredPart()->sizeHint();
        const int scrollBar =
            hint.height() > room ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        const int needed = hint.width() + scrollBar + kPageFrameWidth;
        m_pageWidth = std::max(m_pageWidth, needed);
    }
    // Runs after the widest page is known, since the padding shares out m_pageWidth.
    fitTabs();

    // Has no parent until the right column's layout takes it.
    m_previewPanel = new QFrame;
    m_previewPanel->setObjectName(QStringLiteral("PanelGL"));
    m_previewPanel->setFrameShape(QFrame::Panel);
    m_previewPanel->setFrameShadow(QFrame::Sunken);
    m_previewPanel->setLineWidth(1);
    m_glView = createPreviewView(m_form, m_dialogs);
    auto* panelLayout = new QVBoxLayout(m_previewPanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(m_glView);

    // Three callbacks in order: Import All, Apply All, and a quick-camera button given by its
    // number.
    m_commandPanel = new CommandPanel(
        font(), {[this] { guard([&] { importAll(); }); }, [this] { guard([&] { applyAll(); }); },
                 [this](int button) {
                     guard([&] { m_form.quickCamera(button); });
                     showHighlights(); // the click toggled it; the form says which is current
                 }});
    m_rightColumn = new QWidget;
    auto* right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    right->addWidget(m_commandPanel);
    // Aligned left and top so the fixed size set in applyGeometry is not stretched; the stretch
    // below takes the spare height.
    right->addWidget(m_previewPanel, 0, Qt::AlignLeft | Qt::AlignTop);
    right->addStretch(1);

    auto* central = new QWidget;
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(4);
    h->addWidget(m_pages);
    // Stretch factor 1 gives the right column all spare width, while the pages keep the fixed
    // width set in applyGeometry.
    h->addWidget(m_rightColumn, 1);
    setCentralWidget(central);

    // Parented to the window, so they are destroyed with it.
    m_credits = new CreditsDialog(this);
    m_missing = new MissingTexturesDialog(this);
    // Windows of their own: they take the window's font only when told.
    m_credits->setFont(small);
    m_missing->setFont(small);
    m_review = new ReviewChangesDialog(form, this);
    m_review->setFont(small);
    m_review->onShowField = [this](const std::string& name) { guard([&] { showField(name); }); };

    // The 560 here is the same height the page measurement above took as the window's least.
    setMinimumSize(780, 560);
    resize(780, 560);
    centreOnScreen(*this);
    // The widgets are filled before the window observes the form. stateChanged then sets the undo
    // and redo texts, the highlights and the geometry once, which needs m_undo, m_redo and every
    // panel to exist already.
    m_fields->refreshAll();
    m_form.addObserver(this);
    stateChanged();
    // Created last, once every widget and menu entry exists; the pointer is not kept here.
    new PageOperations(*this, form, dialogs);
}

// Unregisters so the form no longer calls into a destroyed window.
MainWindow::~MainWindow() {
    m_form.removeObserver(this);
}

// Shares out the width left after the visible captions as padding for each tab, kept between 6 and
// the style's usual value. Worked case: pages 340 wide and captions totalling 250 over six tabs
// give (340 - 4 - 250) / 6 = 14. With a usual value of 12, the padding is 12.
void MainWindow::fitTabs() {
    QTabBar* tabs = m_pages->tabBar();
    // A new style is made on each call and parented to the tab bar so it is freed with it, since
    // Qt's setStyle does not take ownership.
    auto* tight = new TabPaddingStyle;
    tight->setParent(tabs);
    int captions = 0, visible = 0;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) {
            captions += tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            ++visible;
        }
    const int usual = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    const int spare = m_pageWidth - kPageFrameWidth - captions;
    // Never so tight that captions touch; then the tabs scroll instead.
    tight->padding = std::clamp(visible > 0 ? spare / visible : usual, 6, usual);
    tabs->setStyle(tight);
}

// The single path every user-triggered action takes, whether from a menu, a button, a page or a
// dialog.
void MainWindow::guard(const std::function<void()>& action) {
    runGuarded(m_dialogs, action);
}

// The add helper gives each entry its drawn icon, its caption and an object name. Entries created
// disabled here are enabled elsewhere by their pages' operations.
void MainWindow::buildMenu() {
    auto add = [this](QMenu* menu, const char* name, const char* text, MenuIcon icon) {
        QAction* a = menu->addAction(menuIcon(icon), QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The team and performance files are bound with their pages' operations.
    add(file, "LoadTeamFile1", "Load Team File", MenuIcon::LoadTeam)->setEnabled(false);
    add(file, "SaveTeamFile1", "Save Team File", MenuIcon::SaveTeam)->setEnabled(false);
    file->addSeparator();
    add(file, "LoadPerformanceFile1", "Load Performance File", MenuIcon::LoadPerformance)
        ->setEnabled(false);
    add(file, "SavePerformanceFile1", "Save Performance file", MenuIcon::SavePerformance)
        ->setEnabled(false);
    file->addSeparator();
    QAction* restore =
        add(file, "RestoreOriginals1", "Restore Original Files", MenuIcon::RestoreOriginals);
    connect(restore, &QAction::triggered, this, [this] { guard([&] { restoreOriginalFiles(); }); });
    file->addSeparator();
    QAction* quit = add(file, "Quit1", "Quit", MenuIcon::Quit);
    quit->setShortcut(QKeySequence::Quit);
    // Quit goes through close(), so closeEvent's discard question still applies.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_undo = add(edit, "Undo1", "Undo", MenuIcon::Undo);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_undo, &QAction::triggered, this, [this] { guard([&] { m_form.undo(); }); });
    m_redo = add(edit, "Redo1", "Redo", MenuIcon::Redo);
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(m_redo, &QAction::triggered, this, [this] { guard([&] { m_form.redo(); }); });
    edit->addSeparator();
    QAction* review = edit->addAction(QStringLiteral("Review Changes..."));
    review->setObjectName(QStringLiteral("ReviewChanges1"));
    connect(review, &QAction::triggered, this,
            [this] { guard([&] { m_review->openList(m_dialogs); }); });
    edit->addSeparator();
    QAction* all = add(edit, "DefaultAll1", "Default All (but images)", MenuIcon::DefaultAll);
    connect(all, &QAction::triggered, this, [this] { guard([&] { m_form.defaultAll(); }); });
    edit->addSeparator();
    QAction* missing = edit->addAction(QStringLiteral("Show Cars Wad Missing Textures"));
    missing->setObjectName(QStringLiteral("ShowMissingTextureList1"));
    connect(missing, &QAction::triggered, this, [this] { missingTexturesWanted(); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, "ChangeCarswad1", "Change Cars wad", MenuIcon::ChangeCarsWad)->setEnabled(false);
    QAction* gamePath = add(options, "ManualGP4Path1", "Change GP4 Path", MenuIcon::ChangeGamePath);
    connect(gamePath, &QAction::triggered, this, [this] { guard([&] { changeGamePath(); }); });
    add(options, "ChangeImagesPath1", "Change Images Path", MenuIcon::ChangeImagesPath)
        ->setEnabled(false);

    QMenu* about = menuBar()->addMenu(QStringLiteral("&About"));
    QAction* credits = add(about, "About1", "About Pitwright...", MenuIcon::About);
    // The credits dialog is modeless. show, raise and activate bring an already open one forward
    // rather than open a second.
    connect(credits, &QAction::triggered, this, [this] {
        m_credits->show();
        m_credits->raise();
        m_credits->activateWindow();
    });
}

// Refreshes only the widget of the field named, not the whole page.
void MainWindow::fieldChanged(const std::string& name) {
    m_fields->refresh(name);
}

// Called by the form after any change of state. It updates the status, the undo and redo entries,
// the highlights, the layout, the modified mark and the review list.
void MainWindow::stateChanged() {
    showStatus(m_form.status());
    // Worked case: an undo name of "Team colour" gives "Undo Team colour"; an empty name gives
    // plain "Undo".
    auto step = [](const char* verb, const std::string& what) {
        return what.empty() ? QString::fromLatin1(verb)
                            : QString::fromLatin1(verb) + ' ' + messageToQt(what);
    };
    m_undo->setEnabled(m_form.canUndo());
    m_undo->setText(step("Undo", m_form.canUndo() ? m_form.undoName() : std::string()));
    m_redo->setEnabled(m_form.canRedo());
    m_redo->setText(step("Redo", m_form.canRedo() ? m_form.redoName() : std::string()));
    showHighlights();
    // calculatorWide may have flipped, which switches the whole layout.
    applyGeometry();
    setWindowModified(m_form.hasUnappliedEdits());
    m_review->followEdits();
}

void MainWindow::redrawWanted() {
    // Many rule runs in one event-loop turn give one picture.
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // A zero-delay timer runs after the current turn's events. The flag is cleared before update,
    // so a request made during the redraw schedules another.
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        m_glView->update();
    });
}

void MainWindow::missingTexturesWanted() {
    m_missing->showList(missingTextureRows(m_form.editor().archive.MissingTextureList()));
}

void MainWindow::showHighlights() {
    for (FieldPage* page : m_pageList)
        page->showState();
    m_commandPanel->showQuickCamera(m_form.highlights().quickCamera);
}

// Can run from resizeEvent before the constructor has made the pages, hence the null check. In
// wide mode the drivers page shows its calculator, the right column is hidden and the pages may
// take any width.
void MainWindow::applyGeometry() {
    if (!m_pages)
        return;
    const bool wide = m_form.calculatorWide();
    m_driversPage->setCalculatorShown(wide);
    m_rightColumn->setVisible(!wide);
    if (wide) {
        m_pages->setMinimumWidth(0);
        m_pages->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    m_pages->setFixedWidth(m_pageWidth);
    QSize panel = previewPanelSize(width(), height(), m_pageWidth);
    // Never taller than the space the command panel leaves.
    const int room = centralWidget()->height() - m_commandPanel->sizeHint().height() - 10;
    if (room > 0 && panel.height() > room)
        panel = QSize(room * 4 / 3, room);
    m_previewPanel->setFixedSize(panel);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyGeometry();
}

void MainWindow::showStatus(const std::string& text) {
    m_commandPanel->showStatus(text);
}

// Returning true when the user declines means the program carries on. m_abandoned is set before
// close so that closeEvent skips the discard question.
bool MainWindow::importAll(bool askFirst) {
    if (askFirst && !m_form.confirmDiscardEdits())
        return true;
    const ImportResult result = m_form.importAll();
    if (result == ImportResult::Abandoned && m_form.editor().installation.gameFolder.empty()) {
        m_abandoned = true;
        close();
        return false;
    }
    return true;
}

void MainWindow::applyAll() {
    if (m_review->confirmApply())
        m_form.applyAll();
}

// Does nothing when the name is unknown or has no widget. Edit fields are then pressed and
// swatches clicked, as a user's click would; other kinds only take focus.
void MainWindow::showField(const std::string& name) {
    const FieldInfo* info = findField(name);
    QWidget* w = m_fields->widget(name);
    if (!info || !w)
        return;
    const int page = static_cast<int>(info->page);
    if (m_pages->isTabVisible(page))
        m_pages->setCurrentIndex(page);
    if (auto* area = qobject_cast<QScrollArea*>(m_pages->widget(page)))
        area->ensureWidgetVisible(w);
    w->setFocus(Qt::OtherFocusReason);
    if (info->kind == FieldKind::Edit)
        m_form.press(name);
    else if (info->kind == FieldKind::Swatch)
        m_form.click(name);
}

// ChooseGP4Path is given a re-import to run once a path is chosen. A false result ends the program
// the same way a failed import does.
void MainWindow::changeGamePath() {
    if (!m_form.confirmDiscardEdits())
        return;
    Editor& editor = m_form.editor();
    if (!ChooseGP4Path(editor.settings, editor.dialogs, editor.installation,
                       [this] { m_form.importAll(); })) {
        m_abandoned = true;
        close();
    }
}

void MainWindow::restoreOriginalFiles() {
    m_form.restoreOriginalFiles();
}

// A close after abandoning skips both the question and the settings save. Every other close can be
// refused by the user. The dialogs are hidden before the window accepts.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_abandoned && !m_form.confirmDiscardEdits()) {
        event->ignore();
        return;
    }
    if (!m_abandoned)
        guard([&] { m_form.saveSettingsOnClose(); });
    m_credits->hide();
    m_missing->hide();
    m_review->hide();
    event->accept();
}

} // namespace pitwright
