/*
 * Builds the hidden Details page: four values per camera, car rear and front then wheel rear and
 * front, for each row of kCameraRows except the chase and virtual cameras. Field numbers are base
 * + 60 + 10 per column, so the Cockpit (base 105) gets LMDEdit165, 175, 185 and 195.
 */
#include "pages/details_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace pitwright {

DetailsPage::DetailsPage(const PageContext& context) : FieldPage(context, "PageDetails") {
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
    setWidget(column({group("Details", g)}));
}

} // namespace pitwright
