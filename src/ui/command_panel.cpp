/*
 * Builds the command panel and routes its buttons to the caller's Actions. Import and Apply call
 * their actions directly. Each of the 15 checkable quick-camera buttons reports its index to
 * actions.quickCamera, and showQuickCamera later marks one index as current by colour and checked
 * state. The grid puts the two buttons and the status label, which spans two columns, in row 0.
 * The caption and the button bar, which spans three columns, go in row 1, and column 3 takes any
 * spare width.
 */
#include "command_panel.h"

#include "text_boundary.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace pitwright {

namespace {

// The two arrays match by index with each other and with m_quick. Index i is both the value passed
// to quickCamera and the number in the object name "QuickCam<i>".
constexpr std::array<const char*, 15> kQuickCaptions = {"C", "T", "1", "2",  "3", "4", "5", "6",
                                                        "7", "8", "9", "10", "R", "F", "V"};
constexpr std::array<const char*, 15> kQuickNames = {
    "Cockpit",  "T-Cam",     "Camera 1",          "Camera 2",           "Camera 3",
    "Camera 4", "Camera 5",  "Camera 6",          "Camera 7",           "Camera 8",
    "Camera 9", "Camera 10", "Rear chase camera", "Front chase camera", "Virtual camera"};

} // namespace

CommandPanel::CommandPanel(const QFont& font, Actions actions, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CommandPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);

    QPushButton* import = makeButton("ImportButton", "Import All", "Import All", font);
    connect(import, &QPushButton::clicked, this, actions.importAll);
    QPushButton* apply = makeButton("ExportButton", "Apply All", "Apply All", font);
    connect(apply, &QPushButton::clicked, this, actions.applyAll);

    // A label, not a transient status-bar message: screen readers read it.
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setMinimumWidth(265);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setAccessibleDescription(QStringLiteral("The last operation's message [Status]"));
    // Starting with an empty message still sets the accessible name to "Status: ", so the label is
    // named before the first operation.
    showStatus({});

    auto* quickLabel = new QLabel(QStringLiteral("Quickcam :"));
    quickLabel->setObjectName(QStringLiteral("Label6"));
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("LMDButtonPanel1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(1);
    QFont bold = font;
    bold.setBold(true);
    // The 15 here must match the size of both caption arrays and of m_quick.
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
        // Each button is at least as wide as its widest caption, "10", plus 8 px.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("10")) + 8);
        connect(b, &QToolButton::clicked, this,
                [quickCamera = actions.quickCamera, i] { quickCamera(i); });
        barLayout->addWidget(b);
        m_quick[i] = b;
    }

    // Passing this installs the grid as the panel's own layout.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(4);
    g->addWidget(import, 0, 0);
    g->addWidget(apply, 0, 1);
    g->addWidget(m_status, 0, 2, 1, 2);
    g->addWidget(quickLabel, 1, 0);
    g->addWidget(bar, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
}

void CommandPanel::showStatus(const std::string& text) {
    const QString s = messageToQt(text);
    m_status->setText(s);
    // The accessible name repeats the message so that a screen reader announces it with the label.
    m_status->setAccessibleName(QStringLiteral("Status: ") + s);
}

// The click has already toggled a button's checked state; this method sets every button's state
// again from the index it is given. An index outside 0..14, such as -1, dims and unchecks every
// button.
void CommandPanel::showQuickCamera(int current) {
    // The current button in the button-text colour, the others in the shadow colour.
    for (int i = 0; i < 15; ++i) {
        // Each pass starts from the application palette, so an earlier dimming does not carry
        // over.
        QPalette p = QApplication::palette(m_quick[i]);
        p.setColor(QPalette::ButtonText,
                   i == current ? p.color(QPalette::ButtonText) : p.color(QPalette::Dark));
        m_quick[i]->setPalette(p);
        m_quick[i]->setChecked(i == current);
    }
}

} // namespace pitwright
