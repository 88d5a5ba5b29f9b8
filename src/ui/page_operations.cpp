/*
 * Binds the Drivers, Carshapes and Images pages' buttons and the File menu's actions to the form's
 * page commands. Each command runs through the dialogs' guard, so a failure is reported instead of
 * escaping into Qt. As a form observer, every field, state or redraw notice only schedules one
 * zero-delay refresh. That refresh redraws the calculator list, the driver captions and pictures,
 * and the save selection's rows while that dialog is open. An application-wide event filter hands
 * local files dragged onto the main window to the form's drop handling.
 */
#include "page_operations.h"

#include "error_handler.h"
#include "main_window.h"
#include "preview_view.h"
#include "save_selection_dialog.h"
#include "small_dialogs.h"
#include "text_boundary.h"

#include "app/installation.h"
#include "editor/page_commands.h"
#include "perf/perf_calc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace pitwright {

namespace {

// The dialogs start in the program's working folder until a path is remembered.
std::string workingFolder() {
    return QDir::currentPath().toStdString() + '/';
}

// Only RGB pictures are shown; a missing picture or any other format gives an empty pixmap, which
// clears the label it is set on.
QPixmap pixmap(const std::optional<Picture>& picture) {
    if (!picture || picture->format != PixelFormat::Rgb)
        return {};
    // The image wraps the picture's own bytes at 3 bytes a pixel, so a 97-pixel-wide picture has
    // 291-byte rows; it owns nothing until copied.
    const QImage image(picture->bytes.data(), picture->width, picture->height, picture->width * 3,
                       QImage::Format_RGB888);
    return QPixmap::fromImage(image.copy()); // the bytes go with the picture
}

// Returns the dragged URLs as local paths, or nothing if there are no URLs or any one of them is
// not a local file, so a mixed drag is refused whole rather than loaded in part.
std::vector<QString> localFiles(const QMimeData* mime) {
    std::vector<QString> files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(url.toLocalFile());
    }
    return files;
}

} // namespace

// The widgets looked up by name are used without checks, so the pages must already be built in the
// window. The final refreshNow fills the list and pictures before any notice arrives.
PageOperations::PageOperations(MainWindow& window, Form& form, UserDialogs& dialogs)
    : QObject(&window), m_window(window), m_form(form), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("PageOperations"));

    // Drivers page.
    bindButton("SwapDriversButton", [this] { swapDriversClick(m_form); });
    bindButton("LMDButton14", [this] { changeDriversClick(m_form); });
    // The header's clickable sections pass the clicked column index to perfHeaderClick, which
    // orders the list.
    m_perfList = m_window.findChild<QTreeWidget*>(QStringLiteral("LMDPerflist"));
    m_perfList->header()->setSectionsClickable(true);
    m_perfList->header()->setStretchLastSection(false); // 120, 60 and 60 wide
    m_perfList->setColumnWidth(2, 60);
    m_perfList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_perfList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_perfList->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { guard([&] { perfHeaderClick(m_form, section); }); });
    // The shortcut has widget scope, so the Copy key copies the calculator only while the list has
    // focus; the actions context menu offers the same entry on right-click.
    auto* copy = new QAction(QStringLiteral("Copy"), m_perfList);
    copy->setObjectName(QStringLiteral("CopyPerflist"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copyCalculator(); });
    m_perfList->addAction(copy);
    m_perfList->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Carshapes page.
    bindButton("LMDApply", [this] { teamApplyClick(m_form); });
    bindButton("LMDButton15", [this] { deleteCarshapeClick(m_form); });
    bindAction("ChangeCarswad1", [this] {
        const ArchiveChange change = changeCarsWadClick(m_form);
        // The helmet is compiled at set-up only: a new archive brings it anew.
        if (auto* view = dynamic_cast<PreviewView*>(m_window.glView()); view && change.changed)
            view->archiveChanged();
    });

    // Images page.
    bindButton("LMDButton11", [this] { teamImageSwapClick(m_form); });
    bindButton("LMDButton12", [this] { driverImageSwapClick(m_form); });
    bindAction("ChangeImagesPath1", [this] {
        if (changeImagesPathClick(m_form))
            showPictures(true);
    });
    m_firstDriver = m_window.findChild<QLabel*>(QStringLiteral("FirstDriverImage"));
    m_secondDriver = m_window.findChild<QLabel*>(QStringLiteral("SecondDriverImage"));
    m_gridCar = m_window.findChild<QLabel*>(QStringLiteral("GridCarImage"));
    m_firstCaption = m_window.findChild<QLabel*>(QStringLiteral("FirstDriverCaption"));
    m_secondCaption = m_window.findChild<QLabel*>(QStringLiteral("SecondDriverCaption"));

    // File menu; files dropped anywhere on the window load the same way.
    bindAction("LoadTeamFile1", [this] { loadTeamFileClick(m_form, workingFolder()); });
    bindAction("SaveTeamFile1", [this] { openSaveSelection(); });
    bindAction("LoadPerformanceFile1",
               [this] { loadPerformanceFileClick(m_form, workingFolder()); });
    bindAction("SavePerformanceFile1",
               [this] { savePerformanceFileClick(m_form, workingFolder()); });
    m_window.setAcceptDrops(true);
    // Drag events go to the widget under the cursor rather than the window, so filtering the whole
    // application sees them over every child; eventFilter keeps only this window's.
    qApp->installEventFilter(this);

    // Made after the bindings: its buttons carry names the pages use too.
    m_save = new SaveSelectionDialog(m_form.editor().saveSelection, &m_window);
    m_save->onSave = [this] { guard([&] { saveTeamFileClick(m_form, workingFolder()); }); };

    // refreshNow reads m_save, so it must come after the dialog is made.
    m_form.addObserver(this);
    refreshNow();
}

// Both registrations are undone here, so neither the filter nor a form notice reaches a destroyed
// object.
PageOperations::~PageOperations() {
    qApp->removeEventFilter(this);
    m_form.removeObserver(this);
}

void PageOperations::guard(const std::function<void()>& action) {
    runGuarded(m_dialogs, action);
}

// Enabling happens here because the pages create their Apply and Delete buttons disabled. The
// action is copied into the connection, so the temporary passed by the constructor may go.
void PageOperations::bindButton(const char* name, const std::function<void()>& action) {
    auto* b = m_window.findChild<QPushButton*>(QString::fromLatin1(name));
    b->setEnabled(true);
    connect(b, &QPushButton::clicked, this, [this, action] { guard(action); });
}

void PageOperations::bindAction(const char* name, const std::function<void()>& action) {
    auto* a = m_window.findChild<QAction*>(QString::fromLatin1(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, action] { guard(action); });
}

void PageOperations::scheduleRefresh() {
    // Many changes in one event-loop turn give one refresh; reading the
    // pictures may show a message, which must not run inside a rule.
    if (m_refreshPending)
        return;
    // The flag is cleared before the refresh runs, so a change made during the refresh schedules a
    // fresh one.
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        guard([&] { refreshNow(); });
    });
}

// The save selection's rows are redrawn only while it is open; openSaveSelection refreshes them
// itself when it opens.
void PageOperations::refreshNow() {
    showCalculator();
    showPictures(false);
    if (m_save->isVisible())
        m_save->refresh(saveSelectionLabels(m_form.editor().set));
}

// The list is rebuilt from scratch on each refresh. perfRowColumns splits each row into a name and
// two percentages, and the percentages are right-aligned like their headers.
void PageOperations::showCalculator() {
    const std::vector<std::string>& rows = m_form.editor().perfList.rows;
    m_perfList->clear();
    QList<QTreeWidgetItem*> items;
    for (const std::string& row : rows) {
        const auto columns = perfRowColumns(row);
        auto* item = new QTreeWidgetItem({fieldToQt(columns[0]), QString::fromStdString(columns[1]),
                                          QString::fromStdString(columns[2])});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    m_perfList->addTopLevelItems(items);
}

// Captions are set on every call, but the pictures are reread only when the key changes or force
// is set. For example, team 2 with image names 5 and 7 gives the key "2|folder|status|5,7,".
void PageOperations::showPictures(bool force) {
    const Editor& e = m_form.editor();
    const int team = m_form.previewedTeam();
    std::string key = std::to_string(team) + '|' + gpiFolder(e.settings, e.installation).string() +
                      '|' + m_form.status() + '|';
    for (int name : e.images.names)
        key += std::to_string(name) + ',';
    const auto captions = driverImageCaptions(e.set, team);
    m_firstCaption->setText(fieldToQt(captions[0]));
    m_secondCaption->setText(fieldToQt(captions[1]));
    if (!force && key == m_picturesShown)
        return;
    m_picturesShown = key;
    // When there are no pictures at all, all three labels are cleared.
    const auto pictures = previewedTeamPictures(m_form);
    m_firstDriver->setPixmap(pixmap(pictures ? pictures->firstDriver : std::nullopt));
    m_secondDriver->setPixmap(pixmap(pictures ? pictures->secondDriver : std::nullopt));
    m_gridCar->setPixmap(pixmap(pictures ? pictures->gridCar : std::nullopt));
}

// saveTeamFileMenu runs before the labels are read, so the rows show the state it leaves.
void PageOperations::openSaveSelection() {
    // Already open: its ticks are the user's, whatever happened meanwhile.
    if (m_save->isVisible()) {
        m_save->raise();
        m_save->activateWindow();
        return;
    }
    saveTeamFileMenu(m_form);
    m_save->refresh(saveSelectionLabels(m_form.editor().set));
    m_save->adjustSize();
    // Centres the dialog on the screen's available area; with no screen it keeps its last
    // position.
    if (const QScreen* screen = m_window.screen())
        m_save->move(screen->availableGeometry().center() - m_save->rect().center());
    m_save->show();
    m_save->raise();
    m_save->activateWindow();
}

QString PageOperations::calculatorText() const {
    return fieldToQt(perfListText(m_form.editor().perfList));
}

void PageOperations::copyCalculator() const {
    QGuiApplication::clipboard()->setText(calculatorText());
}

void PageOperations::dropFile(const QString& path) {
    guard([&] { pitwright::dropFile(m_form, fs::path(path.toStdString())); });
}

// Returning false passes other events, and drags with no local files, on to their widget.
// Accepting DragEnter and DragMove is what lets Qt deliver the Drop, and only the Drop loads the
// files, in the order they were dragged.
bool PageOperations::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drags over other top-level windows, such as the save selection dialog, are left alone.
    if (!widget || widget->window() != &m_window)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<QString> files = localFiles(drop->mimeData());
    if (files.empty())
        return false; // text dragged between fields stays the fields' own
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        for (const QString& file : files)
            dropFile(file);
    return true;
}

} // namespace pitwright
