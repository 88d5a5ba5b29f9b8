/*
 * Builds the Images page: the team captions, panels from 115 on, in a column beside the two driver
 * pictures and the grid car picture, and below them the team and driver swap rows. PageOperations
 * finds the picture and driver caption labels by their object names and sets their pixmaps and
 * text. The Apply buttons start disabled until it binds them.
 */
#include "pages/images_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitwright {

ImagesPage::ImagesPage(const PageContext& context) : FieldPage(context, "PageImages") {
    // Panels 115 to 115 + kTeamCount - 1 are the captions made just below, which showState
    // highlights.
    setTeamCaptions(115);
    auto* captions = new QVBoxLayout;
    captions->setSpacing(2);
    for (int t = 0; t < kTeamCount; ++t)
        captions->addWidget(m_fields->caption(num("Panel", 115 + t), true));
    captions->addStretch(1);

    // The sunken panel frame draws a one-pixel line on each side, so adding 2 keeps the inner area
    // at the given size. Scaled contents stretch any pixmap to fill it.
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
    // Driver pictures are 97 by 97 inside the frame, and the grid car is 200 by 49.
    pictures->addWidget(picture("FirstDriverImage", "First Driver", {97, 97}), 1, 0);
    pictures->addWidget(picture("SecondDriverImage", "Second Driver", {97, 97}), 1, 1);
    pictures->addWidget(new QLabel(QStringLiteral("Grid Car")), 2, 0, 1, 2);
    pictures->addWidget(picture("GridCarImage", "Grid Car", {200, 49}), 3, 0, 1, 2);
    // The stretch on the empty row 4 keeps the pictures at the top.
    pictures->setRowStretch(4, 1);

    auto* teamImages = new QHBoxLayout;
    teamImages->addLayout(captions);
    // The pictures take the width the captions leave.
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
    setWidget(column({group("Team Images", teamImages), group("Swap Images Operations", swaps)}));
}

} // namespace pitwright
