// Full redraw of a full sketch on the real drawing surface, side by side with the floor of
// the machine for the same strokes (a bare integer line drawer on a bare pixel buffer), and
// with the same strokes drawn by bare QPainter calls on an image of the same size.
#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/drawing_surface.h"
#include "bench_summary.h"
#include "engine/engine.h"
#include "full_sketch.h"
#include "null_surface.h"
#include "paired_timing.h"
#include "qt/qt_colors.h"
#include "support/engine_seam.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"

namespace horodisk::bench {

namespace {

using test::RecordingSurface;

// One stroke of a redraw in device pixels, ready for a bare QPainter call.
struct Stroke {
    enum Kind { Fill, Polyline, Ellipse, Text } kind;
    QColor color;
    int width = 1;
    std::vector<QPointF> points;  // the vertices; an ellipse's centre; a text's baseline start
    double rx = 0, ry = 0;
    QString text;
};

// The colour legend (in screen pixels) is the surface's own; the bare strokes leave it out.
constexpr QSize kLegend(160, 16);

class RedrawScene {
  public:
    explicit RedrawScene(int heightPx);

    // The redraw's strokes, recorded once, replayed with bare QPainter calls.
    void PaintBare();
    // The same strokes with a plain Bresenham line drawer and a midpoint circle drawer
    // (whole-pixel ends, no clipping, no joins) after clearing a bare buffer.
    void DrawFloor();
    // Pixels (outside the legend) where the surface's picture and the bare one differ.
    qint64 DifferingPixels() const;

    DrawingSurface surface;
    test::FakeHost host;
    Engine engine{surface, host};
    std::vector<Stroke> strokes;
    std::size_t vertices = 0;
    qint64 differing = 0;  // pixels where our picture and the bare painter's differ
    std::string error;

  private:
    void Record();

    QImage bare_;
    QPainter painter_;  // kept open, as the surface keeps its own
    QFont font_;
    std::vector<std::uint32_t> floor_;
    int floorWidth_ = 0, floorHeight_ = 0;
};

RedrawScene::RedrawScene(int heightPx) {
    // Wide enough for the left column and the whole disk.
    surface.resize(heightPx + 240, heightPx);
    surface.syncPicture();
    engine.Form_Load(surface.widthMm(), surface.heightMm());
    if (!BuildFullSketch(engine)) {
        error = "the sketch did not fill the tables";
        return;
    }
    // Strokes only: labels are the font engine's work, timed by none of these floors.
    if (engine.view().settings.ShowLabels) engine.MenuCommand("MenuLabel");
    // The labels' font is the one the surface's painter holds outside highlighting.
    engine.Form_Paint();
    font_ = surface.labelFont();
    bare_ = QImage(surface.image().size(), surface.image().format());
    painter_.begin(&bare_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    painter_.setFont(font_);
    Record();
    if (!error.empty()) return;
    PaintBare();
    differing = DifferingPixels();
    floorWidth_ = bare_.width();
    floorHeight_ = bare_.height();
    floor_.assign(static_cast<std::size_t>(floorWidth_) * floorHeight_, 0);
}

void RedrawScene::Record() {
    RecordingSurface rec;
    test::FakeHost recHost;
    Engine recorder(rec, recHost);
    // The same sketch and view in an engine of its own: copied past the entry points.
    EngineSeam::Tables(recorder) = engine.tables();
    Renderer& view = EngineSeam::View(recorder);
    view.settings = engine.view().settings;
    view.colors = engine.view().colors;
    view.dc = engine.view().dc;
    rec.SetBackColor(engine.view().colors.BackgroundColor);
    view.ReDrawEverything();

    const double kx = surface.devicePxPerMmX(), ky = surface.devicePxPerMmY();
    const double ascent = QFontMetricsF(font_, &bare_).ascent();
    const double ratio = surface.pictureRatio();
    for (const RecordingSurface::Call& c : rec.calls) {
        const int width = std::max(1, static_cast<int>(std::lround(c.width * ratio)));
        Stroke s{Stroke::Fill, ToQColor(c.color), width, {}, 0, 0, {}};
        switch (c.op) {
            case RecordingSurface::Op::Clear:
                break;
            case RecordingSurface::Op::Polyline:
                s.kind = Stroke::Polyline;
                for (const PointF& p : c.points) s.points.emplace_back(p.x * kx, p.y * ky);
                vertices += s.points.size();
                break;
            case RecordingSurface::Op::Circle:
                s.kind = Stroke::Ellipse;
                s.points.emplace_back(c.points[0].x * kx, c.points[0].y * ky);
                s.rx = std::abs(c.radius * kx);
                s.ry = std::abs(c.radius * ky);
                break;
            case RecordingSurface::Op::Print:
                if (c.bold) error = "a bold label in a full redraw";
                s.kind = Stroke::Text;
                s.points.emplace_back(c.points[0].x * kx, c.points[0].y * ky + ascent);
                s.text = QString::fromStdString(c.text);
                break;
            default:
                error = "a redraw stroke the bare painter does not replay";
                return;
        }
        strokes.push_back(std::move(s));
    }
}

void RedrawScene::PaintBare() {
    QColor color;
    int width = 0;
    const QRect all(QPoint(0, 0), bare_.size());
    for (const Stroke& s : strokes) {
        if (s.kind == Stroke::Fill) {
            painter_.fillRect(all, s.color);
            continue;
        }
        if (s.color != color || s.width != width) {
            color = s.color;
            width = s.width;
            QPen pen(color);
            pen.setWidthF(width);
            if (width > 1) {
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
            }
            painter_.setPen(pen);
        }
        switch (s.kind) {
            case Stroke::Polyline:
                painter_.drawPolyline(s.points.data(), static_cast<int>(s.points.size()));
                break;
            case Stroke::Ellipse:
                painter_.drawEllipse(s.points[0], s.rx, s.ry);
                break;
            case Stroke::Text:
                painter_.drawText(s.points[0], s.text);
                break;
            case Stroke::Fill:
                break;
        }
    }
}

void RedrawScene::DrawFloor() {
    std::fill(floor_.begin(), floor_.end(), 0xFF000000u);
    std::uint32_t* px = floor_.data();
    const int w = floorWidth_;
    const auto line = [&](int x0, int y0, int x1, int y1, std::uint32_t c) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            px[y0 * w + x0] = c;
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    };
    for (const Stroke& s : strokes) {
        const std::uint32_t c = s.color.rgb();
        if (s.kind == Stroke::Polyline) {
            int x = static_cast<int>(s.points[0].x()), y = static_cast<int>(s.points[0].y());
            for (std::size_t i = 1; i < s.points.size(); ++i) {
                const int x2 = static_cast<int>(s.points[i].x());
                const int y2 = static_cast<int>(s.points[i].y());
                line(x, y, x2, y2, c);
                x = x2, y = y2;
            }
        } else if (s.kind == Stroke::Ellipse) {
            const int cx = static_cast<int>(s.points[0].x()),
                      cy = static_cast<int>(s.points[0].y());
            const int r = static_cast<int>(std::lround(s.rx));
            int x = r, y = 0, err = 1 - r;
            while (x >= y) {
                for (auto [a, b] : {std::pair{x, y},
                                    {y, x},
                                    {-y, x},
                                    {-x, y},
                                    {-x, -y},
                                    {-y, -x},
                                    {y, -x},
                                    {x, -y}})
                    px[(cy + b) * w + cx + a] = c;
                ++y;
                if (err < 0) {
                    err += 2 * y + 1;
                } else {
                    --x;
                    err += 2 * (y - x) + 1;
                }
            }
        }
    }
    benchmark::DoNotOptimize(px);
    benchmark::ClobberMemory();
}

qint64 RedrawScene::DifferingPixels() const {
    const QImage& a = surface.image();
    const QRect legend(QPoint(0, 0), kLegend * surface.pictureRatio());
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(bare_.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x] && !legend.contains(x, y)) ++n;
    }
    return n;
}

// Scenes are built once per size and live until the application goes.
RedrawScene& Scene(int heightPx) {
    static std::map<int, std::unique_ptr<RedrawScene>> scenes;
    if (scenes.empty()) AtExit([] { scenes.clear(); });
    auto& s = scenes[heightPx];
    if (!s) s = std::make_unique<RedrawScene>(heightPx);
    return *s;
}

void Counters(benchmark::State& state, const RedrawScene& s) {
    state.counters["strokes"] = static_cast<double>(s.strokes.size());
    state.counters["vertices"] = static_cast<double>(s.vertices);
}

// The redraw through the engine, timed by turns with `baseline` drawing the same strokes.
template <class Baseline>
RedrawScene* TimeRedrawAgainst(benchmark::State& state, Baseline baseline) {
    RedrawScene& s = Scene(static_cast<int>(state.range(0)));
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return nullptr;
    }
    TimePaired(
        state,
        [&] {
            return Seconds([&] {
                EngineSeam::View(s.engine).ReDrawEverything();
                s.surface.flush();
            });
        },
        [&] { return Seconds([&] { baseline(s); }); });
    Counters(state, s);
    return &s;
}

// Against the floor: a plain line drawer over the same segments.
void Redraw(benchmark::State& state) {
    TimeRedrawAgainst(state, [](RedrawScene& s) { s.DrawFloor(); });
}

// Against the strokes drawn by bare QPainter calls.
void RedrawVsPainter(benchmark::State& state) {
    RedrawScene* s = TimeRedrawAgainst(state, [](RedrawScene& r) { r.PaintBare(); });
    if (!s) return;
    state.counters["pixels_unlike_painter"] = static_cast<double>(s->differing);
}

// The same redraw onto a surface that paints nothing.
void RedrawGeometryOnly(benchmark::State& state) {
    RedrawScene& s = Scene(static_cast<int>(state.range(0)));
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    NullSurface null;
    test::FakeHost host;
    Engine engine(null, host);
    EngineSeam::Tables(engine) = s.engine.tables();
    Renderer& view = EngineSeam::View(engine);
    view.settings = s.engine.view().settings;
    view.colors = s.engine.view().colors;
    view.dc = s.engine.view().dc;
    for (auto _ : state) view.ReDrawEverything();
}

BENCHMARK(Redraw)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
// Not a target: what the rasteriser gained over the painter.
BENCHMARK(RedrawVsPainter)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);
// Not a target: how much of the redraw is the engine's work (mostly arc geometry) rather
// than painting.
BENCHMARK(RedrawGeometryOnly)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply(WithMinMax);

[[maybe_unused]] const bool kTargets[] = {
    AddTarget(Target::PairedRatio, "strokes of a full redraw 1000 px / Bresenham", "Redraw/1000",
              1.5),
    AddTarget(Target::PairedRatio, "strokes of a full redraw 2000 px / Bresenham", "Redraw/2000",
              1.5),
    AddTarget(Target::PairedRatio, "strokes of a full redraw 4000 px / Bresenham", "Redraw/4000",
              1.5),
    AddTarget(Target::PairedRatio, "  the same 1000 px / bare QPainter", "RedrawVsPainter/1000"),
    AddTarget(Target::PairedRatio, "  the same 2000 px / bare QPainter", "RedrawVsPainter/2000"),
    AddTarget(Target::PairedRatio, "  the same 4000 px / bare QPainter", "RedrawVsPainter/4000"),
    AddTarget(Target::Median, "  of which the engine's own work, 1000 px",
              "RedrawGeometryOnly/1000"),
    AddTarget(Target::Median, "  of which the engine's own work, 2000 px",
              "RedrawGeometryOnly/2000"),
    AddTarget(Target::Median, "  of which the engine's own work, 4000 px",
              "RedrawGeometryOnly/4000"),
};

}  // namespace

}  // namespace horodisk::bench
