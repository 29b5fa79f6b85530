#include "raster/circle.h"

#include <algorithm>
#include <cmath>

#include "raster/thin_line.h"

namespace horodisk::raster {

namespace {

struct Pt {
    double x, y;
};

// The circle's quarter as a cubic: control points at this fraction of the radius.
constexpr double kKappa = 0.5522847498;
// Halvings of a quarter at most: 32 pieces.
constexpr int kMaxLevel = 5;

// De Casteljau at one half: c[0..3] becomes c[0..3] (first half) and c[3..6] (second).
void Split(Pt* c) {
    c[6] = c[3];
    const Pt b = c[1], d = c[2];
    c[1] = {(c[0].x + b.x) / 2, (c[0].y + b.y) / 2};
    c[5] = {(c[6].x + d.x) / 2, (c[6].y + d.y) / 2};
    const Pt m = {(b.x + d.x) / 2, (b.y + d.y) / 2};
    c[2] = {(c[1].x + m.x) / 2, (c[1].y + m.y) / 2};
    c[4] = {(c[5].x + m.x) / 2, (c[5].y + m.y) / 2};
    c[3] = {(c[2].x + c[4].x) / 2, (c[2].y + c[4].y) / 2};
}

// Pieces until both control points lie within about a quarter pixel of the chord.
void Flatten(ThinStroker& s, Pt c0, Pt c1, Pt c2, Pt c3, int level, int caps) {
    if (level > 0) {
        const double dx = c3.x - c0.x, dy = c3.y - c0.y;
        const double len = 0.25 * (std::fabs(dx) + std::fabs(dy));
        if (std::fabs(dx * (c0.y - c1.y) - dy * (c0.x - c1.x)) >= len ||
            std::fabs(dx * (c0.y - c2.y) - dy * (c0.x - c2.x)) >= len) {
            Pt c[7] = {c0, c1, c2, c3};
            Split(c);
            Flatten(s, c[0], c[1], c[2], c[3], level - 1, caps & ThinStroker::kCapBegin);
            Flatten(s, c[3], c[4], c[5], c[6], level - 1, caps & ThinStroker::kCapEnd);
            return;
        }
    }
    s.Line(c0.x, c0.y, c3.x, c3.y, caps);
}

void ThinEllipse(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx,
                 double ry) {
    ThinStroker s(canvas, pixel);
    s.Begin();
    const double kx = rx * kKappa, ky = ry * kKappa;
    // From the right, through the bottom, left and top (y grows downward).
    const Pt q[13] = {
        {cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},
        {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky},
        {cx - kx, cy - ry}, {cx, cy - ry},      {cx + kx, cy - ry}, {cx + rx, cy - ky},
        {cx + rx, cy},
    };
    for (int k = 0; k < 4; ++k) {
        // A closed outline has no caps.
        Flatten(s, q[3 * k], q[3 * k + 1], q[3 * k + 2], q[3 * k + 3], kMaxLevel,
                ThinStroker::kNoCaps);
    }
}

// Pixels whose centre's distance from the ellipse is at most half the width; for an
// ellipse that is not a circle the distance is approximated by the radial one, scaled.
void WideEllipse(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx,
                 double ry, double width) {
    const double h = width / 2;
    const double outerX = rx + h, outerY = ry + h;
    // Positions are clamped to a little beyond the canvas before they become integers, so
    // that a huge ring stays defined.
    const auto pixelAt = [](double v, int end) {
        return static_cast<std::int64_t>(std::clamp(v, -1.0, end + 1.0));
    };
    const std::int64_t y0 =
        std::max<std::int64_t>(canvas.top, pixelAt(std::floor(cy - outerY), canvas.height));
    const std::int64_t y1 =
        std::min<std::int64_t>(canvas.height, pixelAt(std::ceil(cy + outerY) + 1, canvas.height));
    for (std::int64_t y = y0; y < y1; ++y) {
        const double py = y + 0.5 - cy;
        // The row's pixels within the outer ellipse and outside the inner one.
        const double ox2 = 1 - (py * py) / (outerY * outerY);
        if (ox2 < 0) continue;
        const double ox = outerX * std::sqrt(ox2);
        const double ix = rx - h, iy = ry - h;
        double inner = -1;
        if (ix > 0 && iy > 0) {
            const double ix2 = 1 - (py * py) / (iy * iy);
            if (ix2 > 0) inner = ix * std::sqrt(ix2);
        }
        // Centres x + 0.5 - cx in [-ox, -inner) and (inner, ox].
        const auto first = [&](double a) { return pixelAt(std::ceil(cx + a - 0.5), canvas.width); };
        const auto last = [&](double b) {
            return pixelAt(std::ceil(cx + b - 0.5), canvas.width) - 1;
        };
        std::uint32_t* row = canvas.Row(static_cast<int>(y));
        const auto span = [&](std::int64_t a, std::int64_t b) {
            a = std::max<std::int64_t>(a, canvas.left);
            b = std::min<std::int64_t>(b, canvas.width - 1);
            for (std::int64_t x = a; x <= b; ++x) row[x] = pixel;
        };
        if (inner < 0) {
            span(first(-ox), last(ox));
        } else {
            span(first(-ox), last(-inner));
            span(first(inner), last(ox));
        }
    }
}

}  // namespace

void StrokeEllipse(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx,
                   double ry, double width) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry))
        return;
    if (width <= 1) {
        ThinEllipse(canvas, pixel, cx, cy, rx, ry);
    } else {
        WideEllipse(canvas, pixel, cx, cy, rx, ry, width);
    }
}

}  // namespace horodisk::raster
