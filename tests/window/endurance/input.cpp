// The session's random inputs: where the pointer goes, what is typed, and how it
// reaches the window.
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "session.h"

namespace horodisk::soak {

namespace {

// A pixel of the window's surface from the model.
QPoint ModelPx(const QWidget* s, const DrawConstants& dc, double x, double y) {
    // The model transform's results count as millimetres here: 25.4 of them make an inch, so 50.8
    // at 96 dpi lands on pixel 192. Each axis uses its own resolution.
    return QPoint(qRound(dc.FNxx(x) * s->logicalDpiX() / 25.4),
                  qRound(dc.FNyy(y) * s->logicalDpiY() / 25.4));
}

}  // namespace

// Draws a kind of place first, then a pixel of that kind, and names the place in where for the
// trace. A kind that has nothing to aim at falls out of the switch to the plain draw over the
// whole surface, so the caller gets a pixel and a description either way.
QPoint Session::RandomSurfacePx(std::string& where) {
    const QWidget* s = form_->surface();
    const int w = s->width(), h = s->height();
    const DrawConstants& dc = E().view().dc;
    const SketchTables& t = E().tables();
    // The inner max keeps the upper bound from dropping below 0 on a surface of no width or
    // height, since std::clamp needs its bounds in order.
    const auto clamp = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, std::max(0, w - 1)),
                      std::clamp(p.y(), 0, std::max(0, h - 1)));
    };
    // Half the aimed pixels are exact; the others are off by up to 3 pixels on each axis, to try
    // near misses as well as hits.
    const auto jitter = [&](QPoint p) { return Chance(0.5) ? p : p + QPoint(I(-3, 3), I(-3, 3)); };
    const auto polar = [&](double r) {
        const double a = U(0, 2 * std::numbers::pi);
        return ModelPx(s, dc, r * std::cos(a), r * std::sin(a));
    };
    // Without a disk there is no model to aim at, so kind 0 goes straight to the default case.
    // With one, the paired cases below take two of the ten numbers each.
    int kind = dc.HasDisk() ? I(0, 9) : 0;
    // A run of constructions mostly joins existing points; a run of plotting fills the disk.
    if (burstLeft > 0 && dc.HasDisk())
        kind = burstTool == Tool::PlotPointMouse ? 1 : (Chance(0.8) ? 5 : 1);
    switch (kind) {
        case 1:
        case 2:
            where = "inside";
            // The square root spreads the points evenly by area instead of crowding the centre: a
            // draw of 0.25 gives radius 0.5, the circle that holds a quarter of the disk. The
            // factor keeps them just short of the rim at radius 1.
            return clamp(polar(0.999 * std::sqrt(U(0, 1))));
        case 3:
            where = "near the edge";
            return clamp(polar(U(0.99, 1.02)));
        case 4:
            where = "outside";
            // On a surface that ends close to the disk, the clamp pulls such a point back to the
            // surface's border.
            return clamp(polar(U(1.0, 1.8)));
        case 5:
        case 6: {
            std::vector<Slot> live;
            t.ForEachPoint([&](Slot i) { live.push_back(i); });
            // An empty sketch has no point to hit, so even a burst of constructions starts with
            // clicks anywhere.
            if (live.empty()) break;
            const Slot p = live[I(0, static_cast<int>(live.size()) - 1)];
            where = "on point " + t.Label(p);
            return clamp(jitter(ModelPx(s, dc, t.PointX[p], t.PointY[p])));
        }
        case 7:
        case 8: {
            std::vector<Slot> live;
            t.ForEachObject([&](Slot i) { live.push_back(i); });
            if (live.empty()) break;
            const Slot o = live[I(0, static_cast<int>(live.size()) - 1)];
            double lo = t.ObjAlpha[o], hi = t.ObjBeta[o];
            // A circle is drawn over the full turn, whatever its stored angles are; other objects
            // stay between their two end angles.
            if (t.ObjKind[o] == ObjectKind::Circle) lo = 0, hi = 2 * std::numbers::pi;
            // The end angles may be stored in either order, and the draw below gets them
            // ascending: 2.5 and 0.5 become 0.5 to 2.5.
            if (lo > hi) std::swap(lo, hi);
            const double a = lo == hi ? lo : U(lo, hi);
            where = "on object " + std::to_string(o);
            return clamp(jitter(ModelPx(s, dc, t.ObjXo[o] + t.ObjRR[o] * std::cos(a),
                                        t.ObjYo[o] + t.ObjRR[o] * std::sin(a))));
        }
        case 9:
            where = "at the centre";
            return clamp(jitter(ModelPx(s, dc, 0, 0)));
        default:
            break;
    }
    where = "anywhere";
    return QPoint(I(0, std::max(0, w - 1)), I(0, std::max(0, h - 1)));
}

QPoint Session::ToWindow(QPoint surfacePx) const {
    return form_->surface()->mapTo(form_.get(), surfacePx);
}

void Session::MoveTo(QPoint surfacePx) {
    const QPoint at = ToWindow(surfacePx);
    // The system reports no move to where the pointer already is.
    if (at == pointer) return;
    // The pointer is kept in window coordinates, as ToWindow returns them. Move makes the same
    // comparison before calling this to decide whether to expect a read-out, so the two tests must
    // stay alike.
    pointer = at;
    QTest::mouseMove(form_->windowHandle(), at);
}

// Records the position without sending a move of its own, so a later MoveTo to the same pixel
// sends nothing.
void Session::ClickAt(QPoint surfacePx) {
    pointer = ToWindow(surfacePx);
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, pointer);
}

QString Session::RandomNumberText() {
    // Besides plain numbers, the list holds values too large for a double such as 1e999, a
    // subnormal one, malformed numbers, an empty text and characters outside ASCII, hence the
    // UTF-8 conversion below.
    static const char* const fixed[] = {"1",
                                        "0",
                                        "8.5",
                                        "8.50001",
                                        "-1",
                                        "360",
                                        "-360",
                                        "720",
                                        "1e308",
                                        "-1e999",
                                        "1e999",
                                        "1e-320",
                                        "",
                                        "abc",
                                        "1.2.3",
                                        " 2",
                                        "nan",
                                        "inf",
                                        "0x10",
                                        "½",
                                        "٣",
                                        "ß",
                                        "1,5",
                                        "😀",
                                        ".",
                                        "-",
                                        "+3",
                                        "2e",
                                        "1d2",
                                        "10",
                                        "10.001",
                                        "0.00001",
                                        "-0",
                                        "00003",
                                        "  7 x",
                                        "1e5",
                                        "99999999999999999999999",
                                        "-32769",
                                        "32768",
                                        "4.9999999999999999"};
    switch (I(0, 3)) {
        case 0:
            return QString::fromUtf8(OneOf(fixed));
        case 1:
            return QString::number(U(-1, 11), 'f', I(0, 6));
        case 2:
            return QString::number(U(-400, 400), 'f', I(0, 3));
        default:
            return QString::number(I(0, 9));
    }
}

QString Session::RandomFileName() {
    static const char* const fixed[] = {"test",      "TEST",    "circle.txt",   "ABC12345",
                                        "abc123456", "my file", "a-b",          ".hdk",
                                        "",          "x",       "x.y.z",        "éé",
                                        "a/b",       "..",      "12345678.hdk", "toolongname",
                                        "Z9",        "a b",     "sketch",       "q\tq",
                                        "n.",        "😀"};
    // The other three in ten are built from 1 to 10 letters and digits; those of 9 or 10 break the
    // limit of 8 that AcceptedName checks.
    if (Chance(0.7)) return QString::fromUtf8(OneOf(fixed));
    static const char alnum[] = "abcXYZ0189";
    QString s;
    const int n = I(1, 10);
    // The bound 9 matches the ten characters of alnum and leaves out its terminating null; change
    // both together.
    for (int i = 0; i < n; ++i) s += QLatin1Char(alnum[I(0, 9)]);
    return s;
}

void TypeText(QWidget* w, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Printable ASCII goes as real key clicks. Anything else, such as the tab in one of the
        // file names, is sent as text under an unknown key, so it does not act as the Tab key.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(w, static_cast<char>(c.unicode()));
            continue;
        }
        // A character outside the basic plane, such as an emoji, takes two UTF-16 units. Both go
        // in one event, and the index then skips the second, so no half is sent alone.
        const int n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

}  // namespace horodisk::soak
