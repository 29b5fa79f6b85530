// The drawing surface's own rasteriser against QPainter: the same sketch drawn both ways,
// the strokes with aliased QPainter calls and the pens the surface used to set, must give
// the same picture up to a few pixels that a stroke puts one pixel over.
//
// Which pixels may differ: a one-pixel stroke takes the painter's pixel rules exactly, but
// at a sharp bend of pieces shorter than a pixel the painter sometimes adds or drops a
// pixel, and a 0.5 mm circle may close one pixel apart. Wide strokes (marks) fill every
// pixel within half the width of the path; the painter's outline of round joins and rings
// is a curve approximation, so pixels at its edge (a centre about 1.5 pixels from the path)
// may go either way, and the painter's ring of a point's mark may leave its centre pixel
// open. So every differing pixel has one picture's colour within one pixel in the other
// picture, or is such an open centre; and they are few: at most 0.2 % of the stroke pixels
// of a full sketch, 2 % of a random sketch with marks (measured: 0.05-0.08 % and up to 1 %).
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/drawing_surface.h"
#include "geometry/coordinates.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "platform/surface.h"
#include "qt/qt_colors.h"
#include "view/arc.h"

namespace horodisk {
namespace {

// The strokes as aliased QPainter calls in device pixels, with the pens the drawing
// surface set before it drew them itself: width 1 the default pen, wider ones round.
class PainterSurface final : public Surface {
  public:
    explicit PainterSurface(DrawingSurface& twin) : twin_(twin) {
        image_ = QImage(twin.image().size(), twin.image().format());
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setBrush(Qt::NoBrush);
        applyPen();
    }
    const QImage& image() const { return image_; }

    void Clear() override { painter_.fillRect(image_.rect(), ToQColor(back_)); }
    void SetBackColor(Color c) override { back_ = c; }
    void SetForeColor(Color c) override {
        fore_ = c;
        applyPen();
    }
    void SetDrawWidth(int w) override {
        width_ = w;
        applyPen();
    }
    void SetFontBold(bool) override {}
    void PSet(float x, float y) override {
        const QPointF p = twin_.mmToDevice(x, y);
        painter_.fillRect(QRect(qFloor(p.x()), qFloor(p.y()), width_, width_), ToQColor(fore_));
        cur_ = {x, y};
    }
    void LineTo(float x, float y) override {
        painter_.drawLine(twin_.mmToDevice(cur_.x, cur_.y), twin_.mmToDevice(x, y));
        cur_ = {x, y};
    }
    void Polyline(const PointF* pts, std::size_t n) override {
        std::vector<QPointF> q;
        for (std::size_t i = 0; i < n; ++i) q.push_back(twin_.mmToDevice(pts[i].x, pts[i].y));
        painter_.drawPolyline(q.data(), static_cast<int>(q.size()));
        cur_ = pts[n - 1];
    }
    void Circle(float cx, float cy, float r) override {
        painter_.drawEllipse(twin_.mmToDevice(cx, cy), r * twin_.devicePxPerMmX(),
                             r * twin_.devicePxPerMmY());
    }
    void SetCurrentXY(float x, float y) override { cur_ = {x, y}; }
    void Print(std::string_view text) override {
        // The surface's own label font, as it stands now.
        const QFont f = twin_.labelFont();
        painter_.setFont(f);
        const QPointF p = twin_.mmToDevice(cur_.x, cur_.y);
        painter_.drawText(QPointF(p.x(), p.y() + QFontMetricsF(f, &image_).ascent()),
                          ToQString(text));
    }

  private:
    void applyPen() {
        QPen pen(ToQColor(fore_));
        pen.setWidthF(width_);
        if (width_ > 1) {
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        painter_.setPen(pen);
    }

    DrawingSurface& twin_;
    QImage image_;
    QPainter painter_;
    Color back_ = 0, fore_ = RGB(255, 255, 255);
    int width_ = 1;
    PointF cur_{0, 0};
};

// Every call to both surfaces.
class BothSurfaces final : public Surface {
  public:
    BothSurfaces(Surface& a, Surface& b) : a_(a), b_(b) {}
    void Clear() override { a_.Clear(), b_.Clear(); }
    void SetBackColor(Color c) override { a_.SetBackColor(c), b_.SetBackColor(c); }
    void SetForeColor(Color c) override { a_.SetForeColor(c), b_.SetForeColor(c); }
    void SetDrawWidth(int w) override { a_.SetDrawWidth(w), b_.SetDrawWidth(w); }
    void SetFontBold(bool v) override { a_.SetFontBold(v), b_.SetFontBold(v); }
    void PSet(float x, float y) override { a_.PSet(x, y), b_.PSet(x, y); }
    void LineTo(float x, float y) override { a_.LineTo(x, y), b_.LineTo(x, y); }
    void Polyline(const PointF* p, std::size_t n) override { a_.Polyline(p, n), b_.Polyline(p, n); }
    void Circle(float x, float y, float r) override { a_.Circle(x, y, r), b_.Circle(x, y, r); }
    void SetCurrentXY(float x, float y) override { a_.SetCurrentXY(x, y), b_.SetCurrentXY(x, y); }
    void Print(std::string_view t) override { a_.Print(t), b_.Print(t); }

  private:
    Surface& a_;
    Surface& b_;
};

struct Object {
    char kind;  // 'L' a segment, 'I' a line, 'C' a circle
    double xo, yo, rr, alpha, beta;
    Color color;
};

struct Sketch {
    std::vector<XY> points;
    std::vector<Object> objects;
    std::vector<int> markedObjects, markedPoints, unmarkedObjects, unmarkedPoints;
};

constexpr Color kRamp[] = {RGB(255, 0, 0),   RGB(255, 170, 0), RGB(200, 255, 0),
                           RGB(0, 255, 100), RGB(0, 210, 255), RGB(0, 0, 255)};
constexpr Color kHighlight = RGB(255, 0, 150), kWhite = RGB(255, 255, 255), kBlack = 0;

Object LineThrough(XY p, XY q, bool segment, Color color) {
    const Geodesic g = FindLine(p, q);
    const ArcAngles a =
        segment ? FindAlphaBeta(p, q, g.xo, g.yo) : FindAlphaBeta(g.A, g.B, g.xo, g.yo);
    return {segment ? 'L' : 'I', g.xo, g.yo, g.rr, a.alpha, a.beta, color};
}

// The tables' worth: 199 points spread by the golden angle, 199 lines through pairs.
Sketch FullSketch() {
    Sketch s;
    constexpr int kCount = 199;
    for (int i = 0; i < kCount; ++i) {
        const double r = 0.1 + 0.8 * std::sqrt((i + 0.5) / kCount);
        s.points.push_back(
            {r * std::cos(i * 2.399963229728653), r * std::sin(i * 2.399963229728653)});
    }
    for (int i = 0; i < kCount; ++i)
        s.objects.push_back(LineThrough(s.points[i], s.points[(i + 61) % kCount], false, kRamp[5]));
    return s;
}

Sketch RandomSketch(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Sketch s;
    const int points = 3 + static_cast<int>(u(rng) * 40);
    for (int i = 0; i < points; ++i) {
        const double r = 0.97 * std::sqrt(u(rng)), t = u(rng) * 6.283185307;
        s.points.push_back({r * std::cos(t), r * std::sin(t)});
    }
    const auto pick = [&] { return static_cast<int>(u(rng) * points) % points; };
    const int objects = static_cast<int>(u(rng) * 30);
    for (int i = 0; i < objects; ++i) {
        const Color color = kRamp[static_cast<int>(u(rng) * 6) % 6];
        const int p = pick(), q = pick();
        const double kind = u(rng);
        if (kind < 0.25) {
            const EuclideanCircle c = FindCircle(s.points[p], 0.1 + 2 * u(rng));
            s.objects.push_back({'C', c.xo, c.yo, c.rr, 0, 0, color});
        } else if (p != q) {
            s.objects.push_back(LineThrough(s.points[p], s.points[q], kind < 0.7, color));
        }
    }
    for (int i = 0; i < 3 && !s.objects.empty(); ++i)
        s.markedObjects.push_back(static_cast<int>(u(rng) * s.objects.size()) % s.objects.size());
    for (int i = 0; i < 4; ++i) s.markedPoints.push_back(pick());
    // Some marks come off again: background at width 3, then the entry at width 1.
    if (!s.markedObjects.empty()) s.unmarkedObjects.push_back(s.markedObjects.back());
    s.unmarkedPoints.push_back(s.markedPoints.back());
    return s;
}

// The sketch as the program draws it: boundary, objects, points with labels, then marks.
void Draw(Surface& surface, const DrawConstants& dc, const Sketch& s) {
    const auto x = [&](double v) { return static_cast<float>(dc.FNxx(v)); };
    const auto y = [&](double v) { return static_cast<float>(dc.FNyy(v)); };
    const auto object = [&](const Object& o) {
        if (o.kind == 'C') {
            surface.Circle(x(o.xo), y(o.yo), static_cast<float>(o.rr * dc.DiskRadius));
        } else {
            double a = o.alpha, b = o.beta;
            DrawArc(surface, dc, o.xo, o.yo, o.rr, a, b);
        }
    };
    const auto point = [&](int i, Color c, bool thick) {
        surface.SetForeColor(c);
        surface.SetDrawWidth(thick ? 3 : 1);
        surface.SetFontBold(thick);
        surface.Circle(x(s.points[i].x), y(s.points[i].y), 0.5f);
        surface.SetCurrentXY(x(s.points[i].x) + 0.7f, y(s.points[i].y) + 0.5f);
        const char label[] = {static_cast<char>('A' + i % 26), static_cast<char>('a' + i / 26), 0};
        surface.Print(label);
        surface.SetDrawWidth(1);
        surface.SetFontBold(false);
    };
    surface.SetBackColor(kBlack);
    surface.Clear();
    surface.SetForeColor(kWhite);
    surface.Circle(x(0), y(0), static_cast<float>(dc.DiskRadius));
    for (const Object& o : s.objects) {
        surface.SetForeColor(o.color);
        object(o);
    }
    for (std::size_t i = 0; i < s.points.size(); ++i) point(static_cast<int>(i), kWhite, false);
    surface.SetDrawWidth(3);
    for (int i : s.markedObjects) {
        surface.SetForeColor(kHighlight);
        object(s.objects[i]);
    }
    for (int i : s.unmarkedObjects) {
        surface.SetForeColor(kBlack);
        object(s.objects[i]);
        surface.SetDrawWidth(1);
        surface.SetForeColor(s.objects[i].color);
        object(s.objects[i]);
        surface.SetDrawWidth(3);
    }
    surface.SetDrawWidth(1);
    for (int i : s.markedPoints) point(i, kHighlight, true);
    for (int i : s.unmarkedPoints) {
        point(i, kBlack, true);
        point(i, kWhite, false);
    }
}

struct Difference {
    qint64 differing = 0;    // pixels where the pictures differ
    qint64 unexplained = 0;  // of those, pixels whose colour is nowhere near in the other
    qint64 strokes = 0;      // pixels of the painter's picture that are not background
};

bool ColourNear(const QImage& img, int x, int y, QRgb c) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() &&
                img.pixel(px, py) == c)
                return true;
        }
    return false;
}

// The centre of a 0.5 mm mark's ring may be open in either picture: a pixel whose eight
// neighbours all have one other colour.
bool RingHole(const QImage& img, int x, int y) {
    if (x < 1 || y < 1 || x + 1 >= img.width() || y + 1 >= img.height()) return false;
    const QRgb ring = img.pixel(x - 1, y - 1);
    if (ring == img.pixel(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && img.pixel(x + dx, y + dy) != ring) return false;
    return true;
}

Difference Compare(const QImage& ours, const QImage& theirs, QRect skip) {
    Difference d;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            if (skip.contains(x, y)) continue;
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            if (qRgb(0, 0, 0) != b) ++d.strokes;
            if (a == b) continue;
            ++d.differing;
            if (!ColourNear(theirs, x, y, a) && !ColourNear(ours, x, y, b) &&
                !RingHole(theirs, x, y) && !RingHole(ours, x, y))
                ++d.unexplained;
        }
    return d;
}

}  // namespace

class RasterCompareTest : public QObject {
    Q_OBJECT
  private slots:
    void samePicture_data();
    void samePicture();
};

void RasterCompareTest::samePicture_data() {
    QTest::addColumn<int>("heightPx");
    QTest::addColumn<int>("seed");      // 0: the full sketch
    QTest::addColumn<double>("share");  // differing pixels, at most, of the stroke pixels
    QTest::newRow("full sketch, 600 px") << 600 << 0 << 0.002;
    QTest::newRow("full sketch, 1000 px") << 1000 << 0 << 0.002;
    for (int seed = 1; seed <= 24; ++seed)
        QTest::newRow(("random sketch " + std::to_string(seed)).c_str())
            << (400 + 97 * seed % 700) << seed << 0.02;
}

void RasterCompareTest::samePicture() {
    QFETCH(int, heightPx);
    QFETCH(int, seed);
    QFETCH(double, share);
    DrawingSurface surface;
    surface.resize(heightPx + 240, heightPx);
    surface.syncPicture();
    QCOMPARE(surface.pictureRatio(), 1.0);
    const DrawConstants dc = ComputeDrawConstants(surface.heightMm(), 55);
    PainterSurface painter(surface);
    BothSurfaces both(surface, painter);
    const Sketch sketch = seed == 0 ? FullSketch() : RandomSketch(static_cast<unsigned>(seed));
    Draw(both, dc, sketch);

    // The colour legend is the surface's own.
    const Difference d = Compare(surface.image(), painter.image(), QRect(0, 0, 160, 16));
    qInfo("%lld of %lld stroke pixels differ", d.differing, d.strokes);
    QVERIFY(d.strokes > 1000);
    QCOMPARE(d.unexplained, 0);
    QVERIFY2(d.differing <= share * d.strokes, qPrintable(QString::number(d.differing)));
}

}  // namespace horodisk

QTEST_MAIN(horodisk::RasterCompareTest)
#include "raster_compare_test.moc"
