/*
 * Builds the Teams page as two groups in one column: a colours-and-tyres grid and a team-data
 * grid. Each grid has one row per team from row 2 and ends with a row of default buttons across
 * all seven columns. Colour cells are swatches, brand and gear cells are sunken captions with an
 * up-down control beside them, and names, powers and failure rates are edits from the page's field
 * set.
 */
#include "pages/teams_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace pitwright {

TeamsPage::TeamsPage(const PageContext& context) : FieldPage(context, "PageTeams") {
    // 46 is the same base that the colour grid's row captions use, Panel 46 + t.
    setTeamCaptions(46);
    QGridLayout* colours = grid();
    colours->addWidget(header(QStringLiteral("Arm Colors")), 0, 1, 1, 2);
    colours->addWidget(header(QStringLiteral("Rim Colors")), 0, 3, 1, 2);
    colours->addWidget(header(QStringLiteral("Brand Types")), 0, 5, 1, 2);
    for (int k = 0; k < 2; ++k) {
        // Only arms and rims split into Car 1 and Car 2; brand types have a single column plus its
        // up-down.
        colours->addWidget(header(QStringLiteral("Car 1")), 1, 1 + 2 * k);
        colours->addWidget(header(QStringLiteral("Car 2")), 1, 2 + 2 * k);
    }
    // The loop fills all seven cells of each team row, which the height loop below relies on,
    // since itemAtPosition gives null for an empty cell.
    for (int t = 0; t < kTeamCount; ++t) {
        const int r = t + 2;
        colours->addWidget(m_fields->caption(num("Panel", 46 + t), true), r, 0);
        colours->addWidget(m_fields->swatch(num("PanelAC", t)), r, 1);
        // Car 1 reads index t and car 2 reads index t + 20, so team 2's arm colours are PanelAC 2
        // and PanelAC 22.
        colours->addWidget(m_fields->swatch(num("PanelAC", t + 20)), r, 2);
        colours->addWidget(m_fields->swatch(num("PanelRC", t)), r, 3);
        colours->addWidget(m_fields->swatch(num("PanelRC", t + 20)), r, 4);
        CaptionLabel* brand = m_fields->caption(num("PanelTT", t + 21));
        brand->setFrameShadow(QFrame::Sunken);
        colours->addWidget(brand, r, 5);
        // The second team's up-down (t == 1) gets 2 as its last argument, where every other team
        // gets 1.
        colours->addWidget(m_fields->upDown(num("UpDown", t + 1), 0, t == 1 ? 2 : 1), r, 6);
    }
    // Rows of captions and swatches hold no text to edit: a little lower
    // than rows of fields, so the page's two tables fit the window.
    for (int r = 2; r < kTeamCount + 2; ++r)
        for (int c = 0; c < 7; ++c)
            colours->itemAtPosition(r, c)->widget()->setFixedHeight(rowHeight(m_font) - 2);
    // The brand column takes the spare width, so the swatch and up-down columns keep their size.
    colours->setColumnStretch(5, 1);
    auto* colourButtons = new QWidget;
    colourButtons->setLayout(
        row({defaultButton("LMDButton2", "Default Arms", "Default arm colours"),
             defaultButton("LMDButton3", "Default Rims", "Default rim colours"),
             defaultButton("LMDButton1", "Default Brands", "Default tyre brands")}));
    // Seven columns: captions, four swatches, brand and its up-down.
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
        // Team names and engine names each take at most 13 characters.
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
        // The width of "00" plus 8 pixels of margin, so a two-digit gear count fits without being
        // cut.
        gears->setMinimumWidth(gears->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
        data->addWidget(gears, r, 5);
        // Up-down numbers in this grid start at 12; the colour grid's start at 1.
        data->addWidget(m_fields->upDown(num("UpDown", t + 12), 6, 7), r, 6);
    }
    auto* dataButtons = new QWidget;
    dataButtons->setLayout(
        row({defaultButton("LMDButton4", "Default Names", "Default team and engine names"),
             defaultButton("LMDButton8", "Default Datas", "Default team data")}));
    data->addWidget(dataButtons, kTeamCount + 2, 0, 1, 7);

    setWidget(column({group("Colors and Tyres", colours), group("Team Datas", data)}));
}

} // namespace pitwright
