/*
 * Builds the Cameras page's grid, one row for each entry of kCameraRows. A normal row has X, Y, Z,
 * direction, pitch and roll fields. The chase row instead has two fields and the side switch, and
 * the T-Cam's Y and Z share one field. The switch and the Default button run form commands through
 * the guard; showState sets the switch caption and highlights each row caption.
 */
#include "pages/cameras_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace pitwright {

namespace {

// The camera-row highlight's order of the 14 row captions, by their panel numbers.
constexpr std::array<int, 14> kRowCaptionPanels = {32, 24, 15, 16, 17, 18, 19,
                                                   20, 21, 22, 23, 25, 14, 67};

} // namespace

CamerasPage::CamerasPage(const PageContext& context) : FieldPage(context, "PageCameras") {
    QGridLayout* g = grid();
    const char* headers[] = {"X", "Y", "Z", "Dir.", "Pitch", "Roll"};
    for (int c = 0; c < 6; ++c)
        g->addWidget(header(QString::fromLatin1(headers[c])), 0, c + 1);
    int r = 1;
    for (const CameraRow& cam : kCameraRows) {
        CaptionLabel* caption = m_fields->caption(num("Panel", cam.panel), true);
        g->addWidget(caption, r, 0);
        // Position columns X, Y and Z are 39 pixels wide, and the three angle columns 28.
        auto width = [](int column) { return column < 3 ? 39 : 28; };
        if (cam.base == 0) { // chase cameras: two values and the side switch
            g->addWidget(m_fields->edit("LMDEdit101", 39), r, 2);
            g->addWidget(m_fields->edit("LMDEdit102", 39), r, 3);
            // m_switch is set only on the chase row, which showState then relies on.
            m_switch = button("Switch", "Rear Cam", "Chase camera side");
            m_switch->setMinimumWidth(0);
            m_switch->setMaximumWidth(QWIDGETSIZE_MAX);
            connect(m_switch, &QPushButton::clicked, this,
                    [this] { guard([&] { m_form.switchClick(); }); });
            g->addWidget(m_switch, r, 4, 1, 3);
        } else {
            for (int c = 0; c < 6; ++c) {
                // For the T-Cam (base 106), column 1 places LMDEdit103 across the Y and Z columns,
                // sized to its text plus 14 pixels, and column 2 adds nothing.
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
                // Field numbers step by 10 per column: Camera 1, with base 2, gets LMDEdit2, 12,
                // 22, 32, 42 and 52.
                g->addWidget(m_fields->edit(num("LMDEdit", cam.base + 10 * c), width(c)), r, c + 1);
            }
        }
        ++r;
    }
    auto* buttons = new QWidget;
    buttons->setLayout(row({defaultButton("DefaultButton", "Default", "Default cameras")}));
    g->addWidget(buttons, r, 0, 1, 7);
    setWidget(column({group("Camera Positions", g)}));
}

void CamerasPage::showState() {
    FieldPage::showState();
    m_switch->setText(QString::fromStdString(m_form.switchCaption()));
    const Highlights& h = m_form.highlights();
    // The i-th camera highlight belongs to the i-th panel of kRowCaptionPanels, so both must keep
    // the same order.
    for (std::size_t i = 0; i < kRowCaptionPanels.size(); ++i)
        highlightCaption(kRowCaptionPanels[i], h.cameraRows[i]);
}

} // namespace pitwright
