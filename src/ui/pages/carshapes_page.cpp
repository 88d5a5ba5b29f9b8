/*
 * Lays out the Carshapes page in three groups. The first holds the team operation lists and their
 * Apply button. The second is a grid of each team's slot caption, season caption and carshape list
 * under the year list, with the Default and Delete controls. The third holds the four high-quality
 * checks. Its team captions start at panel 72, so the base showState highlights the previewed
 * team's season caption.
 */
#include "pages/carshapes_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitwright {

CarshapesPage::CarshapesPage(const PageContext& context) : FieldPage(context, "PageCarshapes") {
    // Panels 72 to 72 + kTeamCount - 1 are the season captions made in the grid below.
    setTeamCaptions(72);
    auto* ops = new QVBoxLayout;
    // "between"/"and" or "from"/"to", as the operation chosen says.
    CaptionLabel* label1 = m_fields->caption("Label1");
    CaptionLabel* label2 = m_fields->caption("Label2");
    for (CaptionLabel* l : {label1, label2}) {
        l->setFrameShape(QFrame::NoFrame);
        l->setAutoFillBackground(false);
        l->setMinimumWidth(0);
    }
    // The button is created disabled; it is enabled only when PageOperations binds it by name.
    QPushButton* apply = button("LMDApply", "Apply", "Apply the team operation");
    apply->setEnabled(false);
    ops->addLayout(row({m_fields->list("LMDTeamOp")}));
    ops->addLayout(row({label1, m_fields->list("LMDTeam1"), label2, m_fields->list("LMDTeam2")}));
    ops->addLayout(row({apply}));

    QGridLayout* slotGrid = grid();
    slotGrid->addWidget(m_fields->list("LMDF1Year"), 0, 0, 1, 3, Qt::AlignLeft);
    for (int t = 0; t < kTeamCount; ++t) {
        // Slot captions are panels from 88 on and season captions from 72 on, so team 0 uses
        // Panel88 and Panel72.
        CaptionLabel* slotCaption = m_fields->caption(num("Panel", 88 + t), true);
        CaptionLabel* season = m_fields->caption(num("Panel", 72 + t), true);
        slotGrid->addWidget(slotCaption, t + 1, 0);
        slotGrid->addWidget(season, t + 1, 1);
        slotGrid->addWidget(m_fields->list(num("LMDSlot", t)), t + 1, 2);
    }
    // Column 2 takes the spare width, so the carshape lists widen with the page.
    slotGrid->setColumnStretch(2, 1);
    // Like Apply, this button stays disabled until PageOperations binds it.
    QPushButton* remove = button("LMDButton15", "Delete", "Delete the carshape's files");
    remove->setEnabled(false);
    auto* bottom = new QWidget;
    bottom->setLayout(row({defaultButton("LMDButton7", "Default", "Default carshapes"),
                           m_fields->list("LMDDelTeam"), remove}));
    slotGrid->addWidget(bottom, kTeamCount + 1, 0, 1, 3);

    auto* quality = new QVBoxLayout;
    for (const char* name : {"SWlod", "SWFtyre", "SWRtyre", "SWHelmet"})
        quality->addWidget(m_fields->check(name));

    setWidget(column({group("Viewsmith Team Datas Operations", ops),
                      group("Team Carshape Names", slotGrid),
                      group("High Quality Settings (Use lod0 only)", quality)}));
}

} // namespace pitwright
