/*
 * Builds two modeless dialogs: a credits panel with the application title and a wrapped text, and
 * a two-column list of missing textures with the carshape each belongs to. Both use okButton,
 * which hides the dialog instead of destroying it, so the same object can be shown again. The
 * credits dialog grows to fit its wrapped text when shown. showList replaces the rows and brings
 * its dialog to the front.
 */
#include "small_dialogs.h"

#include "qt_user_dialogs.h"
#include "text_boundary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pitwright {

namespace {

// The default button, so Enter presses it. Its accessible name adds the window title, for example
// "Credits OK", and atScale1 gives its minimum size.
QPushButton* okButton(QDialog* dialog, QSize atScale1) {
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("LMDButton1"));
    ok->setAccessibleName(dialog->windowTitle() + QStringLiteral(" OK"));
    ok->setMinimumSize(atScale1);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::hide);
    return ok;
}

} // namespace

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Credits"));
    setModal(false);
    resize(264, 195);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumSize(241, 121);
    auto* title = new QLabel(QString::fromLatin1(kApplicationTitle));
    title->setAlignment(Qt::AlignCenter);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setFixedWidth(120);
    auto* text = new QLabel(QStringLiteral(
        "An editor for the team data of GP4: cameras, positions, colours, teams, "
        "drivers and carshapes.\n\nThanks to everyone who shared what they found out "
        "about the game's files, and to the players who tried every version."));
    text->setObjectName(QStringLiteral("CreditsText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(title);
    inner->addWidget(rule, 0, Qt::AlignHCenter);
    inner->addWidget(text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addWidget(okButton(this, {73, 19}), 0, Qt::AlignHCenter);
}

void CreditsDialog::showEvent(QShowEvent* event) {
    // This is the layout's height for the current width, wrapped text included. The dialog only
    // grows: at width 264, a need of 230 becomes 264 by 230, while a need of 180 leaves the height
    // at 195.
    const int needed = layout()->heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
    QDialog::showEvent(event);
}

MissingTexturesDialog::MissingTexturesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormMissingTex"));
    setWindowTitle(QStringLiteral("Cars wad missing textures"));
    setModal(false);
    resize(270, 355);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("MissingTextureList"));
    m_list->setAccessibleName(QStringLiteral("Missing textures"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Missing Texture Name"), QStringLiteral("Related Carshape")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 100);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 3, 0, 3);
    strip->addWidget(okButton(this, {121, 19}), 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the list fills the dialog edge to edge; only the button strip
    // keeps 3 pixels above and below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    layout->addLayout(strip);
}

void MissingTexturesDialog::showList(const std::vector<MissingTextureRow>& rows) {
    // Old rows are dropped first, so an empty vector leaves an empty list.
    m_list->clear();
    for (const MissingTextureRow& row : rows)
        m_list->addTopLevelItem(
            new QTreeWidgetItem({fieldToQt(row.texture), fieldToQt(row.carshape)}));
    show();
    // Brings the dialog forward even when it was already open behind another window.
    raise();
    activateWindow();
}

} // namespace pitwright
