#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace horodisk {

namespace {

// The arc of the circle orthogonal to the unit circle through the ideal points at
// angles a and b (degrees), in a disk of radius r about c.
void DrawGeodesic(QPainter& p, QPointF c, double r, double a, double b, const QColor& color) {
    const double pi = std::acos(-1.0);
    const double half = (b - a) / 2 * pi / 180, mid = (a + b) / 2 * pi / 180;
    const double dist = r / std::cos(half), radius = r * std::tan(half);
    const QPointF centre(c.x() + dist * std::cos(mid), c.y() - dist * std::sin(mid));
    p.setPen(QPen(color, 2));
    p.drawEllipse(centre, radius, radius);
}

}  // namespace

QIcon AppIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(16, 16);
    const double r = 15;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(c, r, r);
    QPainterPath disk;
    disk.addEllipse(c, r - 1, r - 1);
    p.setClipPath(disk);
    p.setBrush(Qt::NoBrush);
    DrawGeodesic(p, c, r, 100, 220, QColor(255, 0, 0));
    DrawGeodesic(p, c, r, 200, 340, QColor(0, 255, 0));
    DrawGeodesic(p, c, r, 320, 460, QColor(0, 0, 255));
    p.end();
    return QIcon(pm);
}

}  // namespace horodisk
