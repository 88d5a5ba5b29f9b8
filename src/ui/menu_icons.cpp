/*
 * Paints the menu's icons at run time onto 18-pixel transparent pixmaps with antialiasing. Each
 * icon is composed from a few helpers (folder, disk, bar chart, curved arrow) that draw their
 * fills with the pen the caller left set. carPicture draws a car on a 48-unit grid scaled to any
 * size and is reused for one icon. Every call paints a new pixmap; nothing is kept between calls.
 */
#include "menu_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pitwright {

namespace {

constexpr int kSize = 18;

// The folder's body with a small tab above its left end.
void folder(QPainter& p) {
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(2, 5, 13, 9);
    p.drawRect(2, 3, 6, 2);
}

// A square with white blocks at its top and bottom.
void disk(QPainter& p) {
    p.setBrush(QColor(70, 110, 180));
    p.drawRect(2, 2, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(5, 2, 7, 5);
    p.drawRect(4, 10, 9, 5);
}

// Three rising bars, drawn over a folder or disk for the performance entries.
void bars(QPainter& p) {
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(7, 10, 2, 4);
    p.drawRect(10, 8, 2, 6);
    p.drawRect(13, 6, 2, 8);
}

// A half-circle of radius 5 centred at (9, 10), running over the top from one side to the other,
// with a downward head at the end. Forward ends on the right at x 14, backward on the left at x 4.
// It leaves the pen off, so shapes drawn after it have no outline, like the DefaultAll dot.
void arrow(QPainter& p, bool forward) {
    QPainterPath path;
    path.moveTo(forward ? 4 : 14, 11);
    path.arcTo(QRectF(4, 5, 10, 10), forward ? 180 : 0, forward ? -180 : 180);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 90, 160), 2));
    p.drawPath(path);
    p.setBrush(QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    const int x = forward ? 14 : 4;
    p.drawPolygon(QPolygon({QPoint(x - 3, 9), QPoint(x + 3, 9), QPoint(x, 13)}));
}

} // namespace

// Drawn in 48-unit coordinates scaled to the size asked; size 18 gives a factor of 0.375. No pen
// is used, so there are no outlines.
QPixmap carPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (QRect wheel :
         {QRect(9, 8, 7, 11), QRect(32, 8, 7, 11), QRect(8, 30, 8, 12), QRect(32, 30, 8, 12)})
        p.drawRoundedRect(wheel, 2, 2);
    p.setBrush(QColor(200, 30, 30));
    p.drawRoundedRect(QRect(18, 4, 12, 40), 5, 5);
    p.drawRect(12, 4, 24, 4);
    p.drawRect(11, 40, 26, 5);
    p.setBrush(QColor(250, 220, 60));
    p.drawEllipse(QRect(20, 22, 8, 8));
    return pm;
}

QIcon menuIcon(MenuIcon which) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline used for shapes unless a case changes the pen.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    switch (which) {
    case MenuIcon::LoadTeam:
        folder(p);
        break;
    case MenuIcon::SaveTeam:
        disk(p);
        break;
    case MenuIcon::LoadPerformance:
        folder(p);
        bars(p);
        break;
    case MenuIcon::SavePerformance:
        disk(p);
        bars(p);
        break;
    case MenuIcon::Quit:
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(3, 2, 8, 14);
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(9, 9, 16, 9);
        p.drawLine(13, 6, 16, 9);
        p.drawLine(13, 12, 16, 9);
        break;
    case MenuIcon::DefaultAll:
        arrow(p, false);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRect(7, 8, 4, 4));
        break;
    case MenuIcon::ChangeCarsWad:
        // Drawn by its own painter, so this painter's outline pen does not apply to the car.
        p.drawPixmap(0, 0, carPicture(kSize));
        break;
    case MenuIcon::ChangeGamePath:
        folder(p);
        p.setBrush(QColor(40, 160, 60));
        p.drawEllipse(QRect(9, 8, 7, 7));
        break;
    case MenuIcon::ChangeImagesPath:
        p.setBrush(QColor(120, 180, 230));
        p.drawRect(2, 3, 14, 12);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(8, 8), QPoint(12, 14)}));
        p.setBrush(QColor(250, 220, 60));
        p.drawEllipse(QRect(11, 5, 3, 3));
        break;
    case MenuIcon::About:
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(QRect(2, 2, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawPoint(9, 5);
        p.drawLine(9, 8, 9, 13);
        break;
    case MenuIcon::Undo:
        arrow(p, false);
        break;
    case MenuIcon::Redo:
        arrow(p, true);
        break;
    // The arrow is drawn last because it turns the pen off.
    case MenuIcon::RestoreOriginals: // a page with a turning-back arrow
        p.setBrush(Qt::white);
        p.drawRect(5, 1, 10, 14);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(7, 4, 13, 4);
        p.drawLine(7, 6, 13, 6);
        arrow(p, false);
        break;
    }
    return QIcon(pm);
}

} // namespace pitwright
