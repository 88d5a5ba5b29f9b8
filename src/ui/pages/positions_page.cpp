/*
 * Builds the Positions page as three groups stacked in one column: a cockpit grid, a per-team grid
 * of external positions, and a wheel grid around a car picture. Every value is an edit that the
 * page's field set hands out for a field code and an index. Each group ends with buttons that
 * restore its defaults.
 */
#include "pages/positions_page.h"

#include "menu_icons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace pitwright {

PositionsPage::PositionsPage(const PageContext& context) : FieldPage(context, "PagePositions") {
    // 150 is the same base that the misc grid's row captions use below, Panel 150 + t.
    setTeamCaptions(150);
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
    // The button spans the label column and the three value columns, four in all, and stays at the
    // left.
    cockpit->addWidget(defaultButton("DefaultWheelButton", "Default Cockpit", "Default cockpit"), 3,
                       0, 1, 4, Qt::AlignLeft);

    QGridLayout* misc = grid();
    const char* groups[] = {"T-Cam", "Helmets", "St. Wheel"};
    const char* codes[] = {"LMDTC", "LMDHP", "LMDEW"};
    for (int k = 0; k < 3; ++k) {
        // Group k takes columns 1 + 2k and 2 + 2k, so T-Cam sits over columns 1–2, Helmets over
        // 3–4 and St. Wheel over 5–6, with the team captions in column 0.
        misc->addWidget(header(QString::fromLatin1(groups[k])), 0, 1 + 2 * k, 1, 2);
        misc->addWidget(header(QStringLiteral("Y")), 1, 1 + 2 * k);
        misc->addWidget(header(QStringLiteral("Z")), 1, 2 + 2 * k);
    }
    for (int t = 0; t < kTeamCount; ++t) {
        misc->addWidget(m_fields->caption(num("Panel", 150 + t), true), t + 2, 0);
        for (int k = 0; k < 3; ++k) {
            misc->addWidget(m_fields->edit(num(codes[k], t), 39), t + 2, 1 + 2 * k);
            // Y uses index t and Z uses index t + 20 of the same code: for team 3, T-Cam reads
            // LMDTC 3 and LMDTC 23.
            misc->addWidget(m_fields->edit(num(codes[k], t + 20), 39), t + 2, 2 + 2 * k);
        }
    }
    auto* miscButtons = new QWidget;
    miscButtons->setLayout(
        row({defaultButton("DefaultTC", "Default T-Cam", "Default T-Cam positions"),
             defaultButton("LMDButton5", "Default Helmet", "Default helmet positions"),
             defaultButton("LMDButton6", "Default Wheel",
                           "Default external steering wheel positions")}));
    // The caption column plus the six value columns make the span of 7.
    misc->addWidget(miscButtons, kTeamCount + 2, 0, 1, 7);

    QGridLayout* wheels = grid();
    for (int c = 0; c < 3; ++c) {
        wheels->addWidget(header(QString::fromLatin1(xyz[c])), 0, c);
        wheels->addWidget(header(QString::fromLatin1(xyz[c])), 0, c + 4);
    }
    // Left of the picture the wheels 2 and 4, right of it 1 and 3.
    const int lineStarts[2][2] = {{4, 1}, {10, 7}};
    // Each wheel takes three consecutive LMDTP numbers for X, Y and Z. Row 1 holds 4–6 in columns
    // 0–2 and 1–3 in columns 4–6, and row 2 holds 10–12 and 7–9.
    for (int line = 0; line < 2; ++line)
        for (int side = 0; side < 2; ++side)
            for (int c = 0; c < 3; ++c)
                wheels->addWidget(m_fields->edit(num("LMDTP", lineStarts[line][side] + c), 39),
                                  line + 1, c + 4 * side);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAccessibleName(QStringLiteral("Car seen from above"));
    picture->setPixmap(carPicture(48));
    // The fixed size matches the 48-pixel picture asked for on the line above.
    picture->setFixedSize(48, 48);
    // Column 3, between the two sets of X/Y/Z headers, is left free for the picture, which spans
    // both rows of edits.
    wheels->addWidget(picture, 1, 3, 2, 1, Qt::AlignCenter);
    wheels->addWidget(defaultButton("DefaultTP", "Default", "Default wheel positions"), 3, 0, 1, 7,
                      Qt::AlignLeft);

    setWidget(column({group("Cockpit Positions", cockpit), group("Misc. External Positions", misc),
                      group("Wheel Positions", wheels)}));
}

} // namespace pitwright
