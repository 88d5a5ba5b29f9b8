#include "main_window.h"

#include "error_handler.h"
#include "menu_icons.h"
#include "page_operations.h"
#include "preview_view.h"
#include "qt_user_dialogs.h"
#include "review_changes_dialog.h"
#include "small_dialogs.h"
#include "text_boundary.h"

#include "app/installation.h"
#include "game/originals.h"
#include "model/team_set.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pitwright {

namespace {

std::string num(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

QLabel* header(const QString& text) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QGroupBox* group(const char* title, QLayout* inner) {
    auto* g = new QGroupBox(QString::fromLatin1(title));
    if (!qobject_cast<QGridLayout*>(inner)) // grids bring their own
        inner->setContentsMargins(4, 3, 4, 3);
    g->setLayout(inner);
    return g;
}

QGridLayout* grid() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    g->setContentsMargins(2, 1, 2, 1);
    return g;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true) {
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(4);
    for (QWidget* w : widgets)
        r->addWidget(w);
    if (stretchAtEnd)
        r->addStretch(1);
    return r;
}

// A list that takes the room its row leaves, so long names show whole.
QWidget* widening(QWidget* list) {
    list->setSizePolicy(QSizePolicy::Expanding, list->sizePolicy().verticalPolicy());
    return list;
}

// A page: its groups one below the other, scrolling where the screen's scale
// makes them taller than the window.
QScrollArea* scrollPage(QWidget* content, const char* name) {
    auto* area = new QScrollArea;
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

QWidget* column(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(1, 0, 1, 0);
    l->setSpacing(2);
    for (QWidget* child : widgets)
        l->addWidget(child);
    l->addStretch(1);
    return w;
}

// What the page control's frame and the window's margins take beside and
// above and below a page.
constexpr int kPageFrameWidth = 4;
constexpr int kPageFrameHeight = 6;

// Tabs with the padding beside their captions set by the window, so that
// every visible tab fits the page control's width.
class TabPaddingStyle : public QProxyStyle {
public:
    int padding = -1; // the style's own while negative
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace && padding >= 0)
            return padding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// HighSelCam's order of the 14 row captions, by their panel numbers.
constexpr std::array<int, 14> kRowCaptionPanels = {32, 24, 15, 16, 17, 18, 19,
                                                   20, 21, 22, 23, 25, 14, 67};
// The four caption sets of a team: Teams, Positions, Images, Carshapes pages.
constexpr std::array<int, 4> kTeamCaptionBases = {46, 150, 115, 72};

constexpr std::array<const char*, 15> kQuickCaptions = {"C", "T", "1", "2",  "3", "4", "5", "6",
                                                        "7", "8", "9", "10", "R", "F", "V"};
constexpr std::array<const char*, 15> kQuickNames = {
    "Cockpit",  "T-Cam",     "Camera 1",          "Camera 2",           "Camera 3",
    "Camera 4", "Camera 5",  "Camera 6",          "Camera 7",           "Camera 8",
    "Camera 9", "Camera 10", "Rear chase camera", "Front chase camera", "Virtual camera"};

// Rows of the camera grid: caption panel, row caption, base field number.
struct CameraRow {
    int panel;
    const char* caption;
    int base;
};
constexpr CameraRow kCameraRows[] = {
    {25, "Cockpit", 105},     {14, "T-Cam", 106},      {15, "Camera 1", 2},  {16, "Camera 2", 3},
    {17, "Camera 3", 4},      {18, "Camera 4", 5},     {19, "Camera 5", 6},  {20, "Camera 6", 7},
    {21, "Camera 7", 8},      {22, "Camera 8", 9},     {23, "Camera 9", 10}, {24, "Camera 10", 1},
    {32, "Chase Cameras", 0}, {67, "Virtual Cam", 104}};

} // namespace

QSize previewPanelSize(int windowWidth, int windowHeight, int pageWidth) {
    int width = windowWidth - (pageWidth + 14);
    int height = width * 3 / 4;
    if (windowHeight - 140 < height) {
        height = windowHeight - 140;
        width = height * 4 / 3;
    }
    return {std::max(width, 0), std::max(height, 0)};
}

MainWindow::MainWindow(Form& form, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_form(form), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("TForm1"));
    // "[*]": the platform's mark of edits not yet applied to the game.
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral("[*]"));
    // The layout's sizes are those of an 8 point font; the screen's scale
    // enlarges both alike.
    const QFont small = layoutFont(font());
    setFont(small);
    m_fields = new FieldWidgets(
        form, [this](const std::function<void()>& action) { guard(action); }, small, this);

    buildMenu();

    // A child of the window from the start: its pages are measured in the
    // window's font.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Onglets"));
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    m_pages->addTab(buildCamerasPage(), QStringLiteral("Cameras"));
    m_pages->addTab(buildPositionsPage(), QStringLiteral("Positions"));
    m_pages->addTab(buildTeamsPage(), QStringLiteral("Teams"));
    m_pages->addTab(buildDriversPage(), QStringLiteral("Drivers"));
    m_pages->addTab(buildImagesPage(), QStringLiteral("Images"));
    m_pages->addTab(buildDetailsPage(), QStringLiteral("Details"));
    m_pages->addTab(buildCarshapesPage(), QStringLiteral("Carshapes"));
    m_pages->setTabVisible(5, false); // the detail values are kept, not edited
    m_pages->setCurrentIndex(0);
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int page) { guard([&] { m_form.pageChanged(page); }); });

    // The pages are 340 wide at scale 1; larger fonts widen them rather
    // than clip their captions. A page taller than the room the window
    // leaves at its minimum size scrolls, and needs room for the scroll bar.
    const int room = 560 - menuBar()->sizeHint().height() - m_pages->tabBar()->sizeHint().height() -
                     kPageFrameHeight;
    for (int i = 0; i < m_pages->count(); ++i) {
        auto* area = qobject_cast<QScrollArea*>(m_pages->widget(i));
        QWidget* content = area->widget();
        QWidget* narrow =
            i == 3 ? content->findChild<QWidget*>(QStringLiteral("DriverDatas")) : content;
        const QSize hint = narrow->sizeHint();
        const int scrollBar =
            hint.height() > room ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        const int needed = hint.width() + scrollBar + kPageFrameWidth;
        m_pageWidth = std::max(m_pageWidth, needed);
    }
    fitTabs();

    m_previewPanel = new QFrame;
    m_previewPanel->setObjectName(QStringLiteral("PanelGL"));
    m_previewPanel->setFrameShape(QFrame::Panel);
    m_previewPanel->setFrameShadow(QFrame::Sunken);
    m_previewPanel->setLineWidth(1);
    m_glView = createPreviewView(m_form, m_dialogs);
    auto* panelLayout = new QVBoxLayout(m_previewPanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(m_glView);

    m_commandPanel = buildCommandPanel();
    m_rightColumn = new QWidget;
    auto* right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    right->addWidget(m_commandPanel);
    right->addWidget(m_previewPanel, 0, Qt::AlignLeft | Qt::AlignTop);
    right->addStretch(1);

    auto* central = new QWidget;
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(4);
    h->addWidget(m_pages);
    h->addWidget(m_rightColumn, 1);
    setCentralWidget(central);

    m_credits = new CreditsDialog(this);
    m_missing = new MissingTexturesDialog(this);
    // Windows of their own: they take the window's font only when told.
    m_credits->setFont(small);
    m_missing->setFont(small);
    m_review = new ReviewChangesDialog(form.editor().settings, this);
    m_review->setFont(small);
    m_review->onShowField = [this](const std::string& name) { guard([&] { showField(name); }); };

    setMinimumSize(780, 560);
    resize(780, 560);
    m_fields->refreshAll();
    m_form.addObserver(this);
    stateChanged();
    new PageOperations(*this, form, dialogs);
}

MainWindow::~MainWindow() {
    m_form.removeObserver(this);
}

void MainWindow::fitTabs() {
    QTabBar* tabs = m_pages->tabBar();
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

void MainWindow::guard(const std::function<void()>& action) {
    runGuarded(m_dialogs, action);
}

QPushButton* MainWindow::button(const char* name, const char* caption, const char* accessibleName) {
    auto* b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(accessibleName));
    const QString tip = QString::fromLatin1(accessibleName) + " [" + b->objectName() + ']';
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    b->setAutoDefault(false);
    // As wide as its caption needs, not the style's usual minimum, and as
    // high as a row of fields and a little more.
    b->setFont(font());
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 18);
    b->setFixedHeight(rowHeight(font()) + 2);
    return b;
}

QPushButton* MainWindow::defaultButton(const char* name, const char* caption,
                                       const char* accessibleName) {
    QPushButton* b = button(name, caption, accessibleName);
    const std::string n = name;
    connect(b, &QPushButton::clicked, this, [this, n] { guard([&] { m_form.defaultButton(n); }); });
    return b;
}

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
    connect(review, &QAction::triggered, this, [this] { guard([&] { reviewChanges(); }); });
    edit->addSeparator();
    QAction* all = add(edit, "DefaultAll1", "Default All (but images)", MenuIcon::DefaultAll);
    connect(all, &QAction::triggered, this, [this] { guard([&] { m_form.defaultAll(); }); });
    edit->addSeparator();
    QAction* missing = edit->addAction(QStringLiteral("Show Cars Wad Missing Textures"));
    missing->setObjectName(QStringLiteral("ShowMissingTextureList1"));
    connect(missing, &QAction::triggered, this,
            [this] { m_missing->showList(m_form.editor().archive.MissingTextureList()); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, "ChangeCarswad1", "Change Cars wad", MenuIcon::ChangeCarsWad)->setEnabled(false);
    QAction* gamePath = add(options, "ManualGP4Path1", "Change GP4 Path", MenuIcon::ChangeGamePath);
    connect(gamePath, &QAction::triggered, this, [this] { guard([&] { changeGamePath(); }); });
    add(options, "ChangeImagesPath1", "Change Images Path", MenuIcon::ChangeImagesPath)
        ->setEnabled(false);

    QMenu* about = menuBar()->addMenu(QStringLiteral("&About"));
    QAction* credits = add(about, "About1", "About Pitwright...", MenuIcon::About);
    connect(credits, &QAction::triggered, this, [this] {
        m_credits->show();
        m_credits->raise();
        m_credits->activateWindow();
    });
}

QWidget* MainWindow::buildCommandPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("CommandPanel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);

    QPushButton* import = button("ImportButton", "Import All", "Import All");
    connect(import, &QPushButton::clicked, this, [this] { guard([&] { importAll(); }); });
    QPushButton* apply = button("ExportButton", "Apply All", "Apply All");
    connect(apply, &QPushButton::clicked, this, [this] { guard([&] { applyAll(); }); });

    // A label, not a transient status-bar message: screen readers read it.
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setMinimumWidth(265);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setAccessibleDescription(QStringLiteral("The last operation's message [Status]"));
    showStatus({});

    auto* quickLabel = new QLabel(QStringLiteral("Quickcam :"));
    quickLabel->setObjectName(QStringLiteral("Label6"));
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("LMDButtonPanel1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(1);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 15; ++i) {
        auto* b = new QToolButton;
        b->setText(QString::fromLatin1(kQuickCaptions[i]));
        b->setObjectName(QStringLiteral("QuickCam%1").arg(i));
        b->setAccessibleName(QStringLiteral("Quick camera: ") + kQuickNames[i]);
        b->setToolTip(b->accessibleName());
        b->setFont(bold);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("10")) + 8);
        connect(b, &QToolButton::clicked, this, [this, i] {
            guard([&] { m_form.quickCamera(i); });
            showHighlights(); // the click toggled it; the form says which is current
        });
        barLayout->addWidget(b);
        m_quick[i] = b;
    }

    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(4);
    g->addWidget(import, 0, 0);
    g->addWidget(apply, 0, 1);
    g->addWidget(m_status, 0, 2, 1, 2);
    g->addWidget(quickLabel, 1, 0);
    g->addWidget(bar, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    return panel;
}

QWidget* MainWindow::buildCamerasPage() {
    QGridLayout* g = grid();
    const char* headers[] = {"X", "Y", "Z", "Dir.", "Pitch", "Roll"};
    for (int c = 0; c < 6; ++c)
        g->addWidget(header(QString::fromLatin1(headers[c])), 0, c + 1);
    int r = 1;
    for (const CameraRow& cam : kCameraRows) {
        CaptionLabel* caption = m_fields->caption(num("Panel", cam.panel), true);
        g->addWidget(caption, r, 0);
        auto width = [](int column) { return column < 3 ? 39 : 28; };
        if (cam.base == 0) { // chase cameras: two values and the side switch
            g->addWidget(m_fields->edit("LMDEdit101", 39), r, 2);
            g->addWidget(m_fields->edit("LMDEdit102", 39), r, 3);
            m_switch = button("Switch", "Rear Cam", "Chase camera side");
            m_switch->setMinimumWidth(0);
            m_switch->setMaximumWidth(QWIDGETSIZE_MAX);
            connect(m_switch, &QPushButton::clicked, this,
                    [this] { guard([&] { m_form.switchClick(); }); });
            g->addWidget(m_switch, r, 4, 1, 3);
        } else {
            for (int c = 0; c < 6; ++c) {
                if (cam.base == 106 && (c == 1 || c == 2)) {
                    if (c == 1) // the T-Cam's Y and Z are team 0's, on the Positions page
                    {
                        QLineEdit* elsewhere = m_fields->edit("LMDEdit103");
                        elsewhere->setMinimumWidth(
                            elsewhere->fontMetrics().horizontalAdvance(elsewhere->text()) + 14);
                        elsewhere->setAlignment(Qt::AlignCenter);
                        g->addWidget(elsewhere, r, 2, 1, 2);
                    }
                    continue;
                }
                g->addWidget(m_fields->edit(num("LMDEdit", cam.base + 10 * c), width(c)), r, c + 1);
            }
        }
        ++r;
    }
    auto* buttons = new QWidget;
    buttons->setLayout(row({defaultButton("DefaultButton", "Default", "Default cameras")}));
    g->addWidget(buttons, r, 0, 1, 7);
    return scrollPage(column({group("Camera Positions", g)}), "PageCameras");
}

QWidget* MainWindow::buildPositionsPage() {
    const char* xyz[] = {"X", "Y", "Z"};
    QGridLayout* cockpit = grid();
    for (int c = 0; c < 3; ++c)
        cockpit->addWidget(header(QString::fromLatin1(xyz[c])), 0, c + 1);
    cockpit->addWidget(new QLabel(QStringLiteral("Steering Wheel")), 1, 0);
    cockpit->addWidget(new QLabel(QStringLiteral("Dash Boards")), 2, 0);
    // Created in reading order, which is the tab order.
    for (int c = 0; c < 3; ++c)
        cockpit->addWidget(m_fields->edit(num("LMDSW", c), 39), 1, c + 1);
    for (int c = 0; c < 3; ++c)
        cockpit->addWidget(m_fields->edit(num("LMDDB", c), 39), 2, c + 1);
    cockpit->addWidget(defaultButton("DefaultWheelButton", "Default Cockpit", "Default cockpit"), 3,
                       0, 1, 4, Qt::AlignLeft);

    QGridLayout* misc = grid();
    const char* groups[] = {"T-Cam", "Helmets", "St. Wheel"};
    const char* codes[] = {"LMDTC", "LMDHP", "LMDEW"};
    for (int k = 0; k < 3; ++k) {
        misc->addWidget(header(QString::fromLatin1(groups[k])), 0, 1 + 2 * k, 1, 2);
        misc->addWidget(header(QStringLiteral("Y")), 1, 1 + 2 * k);
        misc->addWidget(header(QStringLiteral("Z")), 1, 2 + 2 * k);
    }
    for (int t = 0; t < kTeamCount; ++t) {
        misc->addWidget(m_fields->caption(num("Panel", 150 + t), true), t + 2, 0);
        for (int k = 0; k < 3; ++k) {
            misc->addWidget(m_fields->edit(num(codes[k], t), 39), t + 2, 1 + 2 * k);
            misc->addWidget(m_fields->edit(num(codes[k], t + 20), 39), t + 2, 2 + 2 * k);
        }
    }
    auto* miscButtons = new QWidget;
    miscButtons->setLayout(
        row({defaultButton("DefaultTC", "Default T-Cam", "Default T-Cam positions"),
             defaultButton("LMDButton5", "Default Helmet", "Default helmet positions"),
             defaultButton("LMDButton6", "Default Wheel",
                           "Default external steering wheel positions")}));
    misc->addWidget(miscButtons, kTeamCount + 2, 0, 1, 7);

    QGridLayout* wheels = grid();
    for (int c = 0; c < 3; ++c) {
        wheels->addWidget(header(QString::fromLatin1(xyz[c])), 0, c);
        wheels->addWidget(header(QString::fromLatin1(xyz[c])), 0, c + 4);
    }
    // Left of the picture the wheels 2 and 4, right of it 1 and 3.
    const int lineStarts[2][2] = {{4, 1}, {10, 7}};
    for (int line = 0; line < 2; ++line)
        for (int side = 0; side < 2; ++side)
            for (int c = 0; c < 3; ++c)
                wheels->addWidget(m_fields->edit(num("LMDTP", lineStarts[line][side] + c), 39),
                                  line + 1, c + 4 * side);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAccessibleName(QStringLiteral("Car seen from above"));
    picture->setPixmap(carPicture(48));
    picture->setFixedSize(48, 48);
    wheels->addWidget(picture, 1, 3, 2, 1, Qt::AlignCenter);
    wheels->addWidget(defaultButton("DefaultTP", "Default", "Default wheel positions"), 3, 0, 1, 7,
                      Qt::AlignLeft);

    return scrollPage(
        column({group("Cockpit Positions", cockpit), group("Misc. External Positions", misc),
                group("Wheel Positions", wheels)}),
        "PagePositions");
}

QWidget* MainWindow::buildTeamsPage() {
    QGridLayout* colours = grid();
    colours->addWidget(header(QStringLiteral("Arm Colors")), 0, 1, 1, 2);
    colours->addWidget(header(QStringLiteral("Rim Colors")), 0, 3, 1, 2);
    colours->addWidget(header(QStringLiteral("Brand Types")), 0, 5, 1, 2);
    for (int k = 0; k < 2; ++k) {
        colours->addWidget(header(QStringLiteral("Car 1")), 1, 1 + 2 * k);
        colours->addWidget(header(QStringLiteral("Car 2")), 1, 2 + 2 * k);
    }
    for (int t = 0; t < kTeamCount; ++t) {
        const int r = t + 2;
        colours->addWidget(m_fields->caption(num("Panel", 46 + t), true), r, 0);
        colours->addWidget(m_fields->swatch(num("PanelAC", t)), r, 1);
        colours->addWidget(m_fields->swatch(num("PanelAC", t + 20)), r, 2);
        colours->addWidget(m_fields->swatch(num("PanelRC", t)), r, 3);
        colours->addWidget(m_fields->swatch(num("PanelRC", t + 20)), r, 4);
        CaptionLabel* brand = m_fields->caption(num("PanelTT", t + 21));
        brand->setFrameShadow(QFrame::Sunken);
        colours->addWidget(brand, r, 5);
        colours->addWidget(m_fields->upDown(num("UpDown", t + 1), 0, t == 1 ? 2 : 1), r, 6);
    }
    // Rows of captions and swatches hold no text to edit: a little lower
    // than rows of fields, so the page's two tables fit the window.
    for (int r = 2; r < kTeamCount + 2; ++r)
        for (int c = 0; c < 7; ++c)
            colours->itemAtPosition(r, c)->widget()->setFixedHeight(rowHeight(font()) - 2);
    colours->setColumnStretch(5, 1);
    auto* colourButtons = new QWidget;
    colourButtons->setLayout(
        row({defaultButton("LMDButton2", "Default Arms", "Default arm colours"),
             defaultButton("LMDButton3", "Default Rims", "Default rim colours"),
             defaultButton("LMDButton1", "Default Brands", "Default tyre brands")}));
    colours->addWidget(colourButtons, kTeamCount + 2, 0, 1, 7);

    QGridLayout* data = grid();
    data->addWidget(header(QStringLiteral("Team Names")), 1, 0);
    data->addWidget(header(QStringLiteral("Engine Names")), 1, 1);
    data->addWidget(header(QStringLiteral("Power(BHP)")), 0, 2, 1, 2);
    data->addWidget(header(QStringLiteral("Qual.")), 1, 2);
    data->addWidget(header(QStringLiteral("Race")), 1, 3);
    data->addWidget(header(QStringLiteral("Failure")), 0, 4);
    data->addWidget(header(QStringLiteral("%")), 1, 4);
    data->addWidget(header(QStringLiteral("CC")), 0, 5, 1, 2);
    data->addWidget(header(QStringLiteral("Gear")), 1, 5, 1, 2);
    for (int t = 0; t < kTeamCount; ++t) {
        const int r = t + 2;
        QLineEdit* name = m_fields->edit(num("LMDTN", t));
        name->setMaxLength(13);
        QLineEdit* engine = m_fields->edit(num("LMDEN", t));
        engine->setMaxLength(13);
        data->addWidget(name, r, 0);
        data->addWidget(engine, r, 1);
        data->addWidget(m_fields->edit(num("LMDPQ", t), 34), r, 2);
        data->addWidget(m_fields->edit(num("LMDPR", t), 34), r, 3);
        data->addWidget(m_fields->edit(num("LMDFA", t), 34), r, 4);
        CaptionLabel* gears = m_fields->caption(num("PanelCG", t));
        gears->setFrameShadow(QFrame::Sunken);
        gears->setAlignment(Qt::AlignCenter);
        gears->setMinimumWidth(gears->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
        data->addWidget(gears, r, 5);
        data->addWidget(m_fields->upDown(num("UpDown", t + 12), 6, 7), r, 6);
    }
    auto* dataButtons = new QWidget;
    dataButtons->setLayout(
        row({defaultButton("LMDButton4", "Default Names", "Default team and engine names"),
             defaultButton("LMDButton8", "Default Datas", "Default team data")}));
    data->addWidget(dataButtons, kTeamCount + 2, 0, 1, 7);

    return scrollPage(column({group("Colors and Tyres", colours), group("Team Datas", data)}),
                      "PageTeams");
}

QWidget* MainWindow::buildDriversPage() {
    QGridLayout* g = grid();
    g->addWidget(header(QStringLiteral("Nb")), 1, 0);
    g->addWidget(header(QStringLiteral("Driver Names")), 1, 1);
    g->addWidget(header(QStringLiteral("Qualify")), 0, 2, 1, 2);
    g->addWidget(header(QStringLiteral("Race")), 0, 4, 1, 2);
    for (int k = 0; k < 2; ++k) {
        g->addWidget(header(QStringLiteral("Ability")), 1, 2 + 2 * k);
        g->addWidget(header(QStringLiteral("Var.")), 1, 3 + 2 * k);
    }
    for (int d = 0; d < kDriverCount; ++d) {
        const int r = d + 2;
        g->addWidget(m_fields->edit(num("LMDNB", d), 24), r, 0);
        QLineEdit* name = m_fields->edit(num("LMDDN", d));
        // Names take the width the page leaves: a long one shows whole.
        name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 17 + 8);
        name->setMaximumWidth(QWIDGETSIZE_MAX);
        g->addWidget(name, r, 1);
        g->addWidget(m_fields->edit(num("LMDQA", d), 39), r, 2);
        g->addWidget(m_fields->edit(num("LMDQV", d), 34), r, 3);
        g->addWidget(m_fields->edit(num("LMDRA", d), 39), r, 4);
        g->addWidget(m_fields->edit(num("LMDRV", d), 34), r, 5);
    }
    g->setColumnStretch(1, 1);
    auto* buttons = new QWidget;
    buttons->setLayout(row({defaultButton("LMDButton9", "Default Names", "Default driver names"),
                            defaultButton("LMDButton10", "Default Datas", "Default driver data")}));
    g->addWidget(buttons, kDriverCount + 2, 0, 1, 6);
    QGroupBox* driverDatas = group("Driver Datas", g);

    m_perfsButton =
        button("PerfsButton", "Hide Performance Calculator <<", "Performance calculator");
    connect(m_perfsButton, &QPushButton::clicked, this,
            [this] { guard([&] { m_form.perfsButtonClick(); }); });
    QWidget* narrow = column({driverDatas, m_perfsButton});
    narrow->setObjectName(QStringLiteral("DriverDatas"));

    // Seen only while the calculator is shown; the operations are bound with
    // the calculator.
    auto* ops = new QVBoxLayout;
    auto* swap = new QLabel(QStringLiteral("Swap"));
    auto* and1 = new QLabel(QStringLiteral("and"));
    QPushButton* swapApply = button("SwapDriversButton", "Apply", "Apply the driver swap");
    swapApply->setEnabled(false);
    ops->addLayout(row({swap, widening(m_fields->list("LMDSwapDriver1")), and1,
                        widening(m_fields->list("LMDSwapDriver2")), swapApply},
                       false));
    QPushButton* changeApply = button("LMDButton14", "Apply", "Apply the driver change");
    changeApply->setEnabled(false);
    ops->addLayout(
        row({new QLabel(QStringLiteral("Change")), widening(m_fields->list("LMDChangeItem")),
             new QLabel(QStringLiteral("for")), widening(m_fields->list("LMDChangeEvent")),
             new QLabel(QStringLiteral("by")), m_fields->edit("LMDChangeAmount", 39), changeApply},
            false));

    auto* calc = new QVBoxLayout;
    calc->addLayout(
        row({new QLabel(QStringLiteral("Ratio BHP/Ability :")), m_fields->edit("LMDEdit107", 60),
             defaultButton("LMDButton13", "Default", "Default ratio")}));
    calc->addLayout(row({new QLabel(QStringLiteral("Sort by")), m_fields->list("LMDSort")}));
    auto* perfList = new QTreeWidget;
    perfList->setObjectName(QStringLiteral("LMDPerflist"));
    perfList->setAccessibleName(QStringLiteral("Performance of the drivers"));
    perfList->setRootIsDecorated(false);
    perfList->setHeaderLabels(
        {QStringLiteral("Driver"), QStringLiteral("Qualify %"), QStringLiteral("Race %")});
    perfList->setColumnWidth(0, 120);
    perfList->setColumnWidth(1, 60);
    perfList->setColumnWidth(2, 60);
    calc->addWidget(perfList, 1);

    // The list takes the height the operations leave.
    m_calculatorPart = new QWidget;
    auto* calcColumn = new QVBoxLayout(m_calculatorPart);
    calcColumn->setContentsMargins(1, 0, 1, 0);
    calcColumn->setSpacing(2);
    calcColumn->addWidget(group("Drivers Operations", ops));
    calcColumn->addWidget(group("Performance Calculator", calc), 1);
    m_calculatorPart->setObjectName(QStringLiteral("CalculatorPart"));
    m_calculatorPart->hide();

    auto* content = new QWidget;
    auto* h = new QHBoxLayout(content);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(narrow);
    h->addWidget(m_calculatorPart, 1);
    return scrollPage(content, "PageDrivers");
}

QWidget* MainWindow::buildImagesPage() {
    auto* captions = new QVBoxLayout;
    captions->setSpacing(2);
    for (int t = 0; t < kTeamCount; ++t)
        captions->addWidget(m_fields->caption(num("Panel", 115 + t), true));
    captions->addStretch(1);

    auto picture = [](const char* name, const char* accessible, QSize size) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(QString::fromLatin1(accessible));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setFixedSize(size + QSize(2, 2));
        l->setScaledContents(true);
        return l;
    };
    auto* first = new QLabel(QStringLiteral("1st Driver :"));
    first->setObjectName(QStringLiteral("FirstDriverCaption"));
    auto* second = new QLabel(QStringLiteral("2nd Driver :"));
    second->setObjectName(QStringLiteral("SecondDriverCaption"));
    auto* pictures = new QGridLayout;
    pictures->addWidget(first, 0, 0);
    pictures->addWidget(second, 0, 1);
    pictures->addWidget(picture("FirstDriverImage", "First Driver", {97, 97}), 1, 0);
    pictures->addWidget(picture("SecondDriverImage", "Second Driver", {97, 97}), 1, 1);
    pictures->addWidget(new QLabel(QStringLiteral("Grid Car")), 2, 0, 1, 2);
    pictures->addWidget(picture("GridCarImage", "Grid Car", {200, 49}), 3, 0, 1, 2);
    pictures->setRowStretch(4, 1);

    auto* teamImages = new QHBoxLayout;
    teamImages->addLayout(captions);
    teamImages->addLayout(pictures, 1);

    auto* swaps = new QVBoxLayout;
    QPushButton* teamApply = button("LMDButton11", "Apply", "Apply the team image swap");
    teamApply->setEnabled(false);
    swaps->addLayout(
        row({new QLabel(QStringLiteral("Swap")), widening(m_fields->list("LMDImgTeam1")),
             new QLabel(QStringLiteral("and")), widening(m_fields->list("LMDImgTeam2")), teamApply},
            false));
    QPushButton* driverApply = button("LMDButton12", "Apply", "Apply the driver image swap");
    driverApply->setEnabled(false);
    swaps->addLayout(row(
        {new QLabel(QStringLiteral("Swap")), widening(m_fields->list("LMDImgDriver1")),
         new QLabel(QStringLiteral("and")), widening(m_fields->list("LMDImgDriver2")), driverApply},
        false));
    return scrollPage(
        column({group("Team Images", teamImages), group("Swap Images Operations", swaps)}),
        "PageImages");
}

QWidget* MainWindow::buildDetailsPage() {
    QGridLayout* g = grid();
    g->addWidget(header(QStringLiteral("Car Details")), 0, 1, 1, 2);
    g->addWidget(header(QStringLiteral("Wheels Details")), 0, 3, 1, 2);
    const char* sides[] = {"Rear", "Front", "Rear", "Front"};
    for (int c = 0; c < 4; ++c)
        g->addWidget(header(QString::fromLatin1(sides[c])), 1, c + 1);
    int r = 2;
    for (const CameraRow& cam : kCameraRows) {
        if (cam.base == 0 || cam.base == 104)
            continue; // the chase and virtual cameras have no details
        g->addWidget(new QLabel(QString::fromLatin1(cam.caption)), r, 0);
        for (int c = 0; c < 4; ++c)
            g->addWidget(m_fields->edit(num("LMDEdit", cam.base + 60 + 10 * c), 39), r, c + 1);
        ++r;
    }
    return scrollPage(column({group("Details", g)}), "PageDetails");
}

QWidget* MainWindow::buildCarshapesPage() {
    auto* ops = new QVBoxLayout;
    // "between"/"and" or "from"/"to", as the operation chosen says.
    CaptionLabel* label1 = m_fields->caption("Label1");
    CaptionLabel* label2 = m_fields->caption("Label2");
    for (CaptionLabel* l : {label1, label2}) {
        l->setFrameShape(QFrame::NoFrame);
        l->setAutoFillBackground(false);
        l->setMinimumWidth(0);
    }
    QPushButton* apply = button("LMDApply", "Apply", "Apply the team operation");
    apply->setEnabled(false);
    ops->addLayout(row({m_fields->list("LMDTeamOp")}));
    ops->addLayout(row({label1, m_fields->list("LMDTeam1"), label2, m_fields->list("LMDTeam2")}));
    ops->addLayout(row({apply}));

    QGridLayout* slotGrid = grid();
    slotGrid->addWidget(m_fields->list("LMDF1Year"), 0, 0, 1, 3, Qt::AlignLeft);
    for (int t = 0; t < kTeamCount; ++t) {
        CaptionLabel* slotCaption = m_fields->caption(num("Panel", 88 + t), true);
        CaptionLabel* season = m_fields->caption(num("Panel", 72 + t), true);
        slotGrid->addWidget(slotCaption, t + 1, 0);
        slotGrid->addWidget(season, t + 1, 1);
        slotGrid->addWidget(m_fields->list(num("LMDSlot", t)), t + 1, 2);
    }
    slotGrid->setColumnStretch(2, 1);
    QPushButton* remove = button("LMDButton15", "Delete", "Delete the carshape's files");
    remove->setEnabled(false);
    auto* bottom = new QWidget;
    bottom->setLayout(row({defaultButton("LMDButton7", "Default", "Default carshapes"),
                           m_fields->list("LMDDelTeam"), remove}));
    slotGrid->addWidget(bottom, kTeamCount + 1, 0, 1, 3);

    auto* quality = new QVBoxLayout;
    for (const char* name : {"SWlod", "SWFtyre", "SWRtyre", "SWHelmet"})
        quality->addWidget(m_fields->check(name));

    return scrollPage(column({group("Viewsmith Team Datas Operations", ops),
                              group("Team Carshape Names", slotGrid),
                              group("High Quality Settings (Use lod0 only)", quality)}),
                      "PageCarshapes");
}

void MainWindow::fieldChanged(const std::string& name) {
    m_fields->refresh(name);
}

void MainWindow::stateChanged() {
    showStatus(m_form.status());
    if (m_switch)
        m_switch->setText(QString::fromStdString(m_form.switchCaption()));
    if (m_perfsButton)
        m_perfsButton->setText(QString::fromStdString(m_form.perfsButtonCaption()));
    auto step = [](const char* verb, const std::string& what) {
        return what.empty() ? QString::fromLatin1(verb)
                            : QString::fromLatin1(verb) + ' ' + messageToQt(what);
    };
    m_undo->setEnabled(m_form.canUndo());
    m_undo->setText(step("Undo", m_form.canUndo() ? m_form.undoName() : std::string()));
    m_redo->setEnabled(m_form.canRedo());
    m_redo->setText(step("Redo", m_form.canRedo() ? m_form.redoName() : std::string()));
    showHighlights();
    applyGeometry();
    setWindowModified(m_form.hasUnappliedEdits());
    if (m_review && m_review->isVisible() && !m_review->isModal() && !m_reviewPending) {
        m_reviewPending = true;
        QTimer::singleShot(0, this, [this] {
            m_reviewPending = false;
            refreshReview();
        });
    }
}

void MainWindow::refreshReview() {
    if (!m_review->isVisible() || m_review->isModal())
        return;
    try {
        m_review->showChanges(pitwright::reviewChanges(m_form), false);
    } catch (const std::exception& e) {
        m_review->showProblem(e.what());
    }
}

void MainWindow::redrawWanted() {
    // Many rule runs in one event-loop turn give one picture.
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        m_glView->update();
    });
}

void MainWindow::missingTexturesWanted() {
    m_missing->showList(m_form.editor().archive.MissingTextureList());
}

void MainWindow::showHighlights() {
    const Highlights& h = m_form.highlights();
    auto colour = [](QWidget* w, bool current) {
        if (!w)
            return;
        QPalette p = QApplication::palette(w);
        p.setColor(QPalette::Window, current ? p.color(QPalette::Button) : p.color(QPalette::Mid));
        w->setPalette(p);
    };
    for (std::size_t i = 0; i < kRowCaptionPanels.size(); ++i)
        colour(m_fields->widget(num("Panel", kRowCaptionPanels[i])), h.cameraRows[i]);
    for (int t = 0; t < kTeamCount; ++t)
        for (int base : kTeamCaptionBases)
            colour(m_fields->widget(num("Panel", base + t)), h.teams[t]);
    for (int i = 0; i < 15; ++i) {
        const bool current = i == h.quickCamera;
        QPalette p = QApplication::palette(m_quick[i]);
        p.setColor(QPalette::ButtonText,
                   current ? p.color(QPalette::ButtonText) : p.color(QPalette::Dark));
        m_quick[i]->setPalette(p);
        m_quick[i]->setChecked(current);
    }
}

void MainWindow::applyGeometry() {
    if (!m_pages)
        return;
    const bool wide = m_form.calculatorWide();
    m_calculatorPart->setVisible(wide);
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
    const QString s = messageToQt(text);
    m_status->setText(s);
    m_status->setAccessibleName(QStringLiteral("Status: ") + s);
}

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
    if (reviewBeforeApplyOn(m_form.editor().settings)) {
        ChangeList list;
        try {
            list = pitwright::reviewChanges(m_form);
        } catch (const std::exception&) {
            // A text that does not convert or a file that cannot be read:
            // Apply All's own checks report it.
        }
        // With nothing to write, Apply All says so itself.
        if (list.rows.size() > list.changedOutside().size()) {
            m_review->hide();
            m_review->showChanges(list, true);
            if (m_review->exec() != QDialog::Accepted)
                return;
        }
    }
    m_form.applyAll();
}

void MainWindow::reviewChanges() {
    ChangeList list;
    try {
        list = pitwright::reviewChanges(m_form);
    } catch (const std::exception& e) {
        // A text that does not convert, or what Apply All would refuse.
        m_dialogs.showMessage(e.what(), "");
        return;
    }
    m_review->showChanges(list, false);
    m_review->setModal(false); // Apply All's question left it modal
    m_review->show();
    m_review->raise();
    m_review->activateWindow();
}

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
