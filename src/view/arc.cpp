#include "view/arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/surface.h"

namespace horodisk {

namespace {

// Every arc of a sketch lies in the closed disk; a damaged file may describe circles
// of any size anywhere, of which only what lies this near the disk is drawn.
constexpr double kClipRadius = 1.05;
constexpr double kTurn = 2 * std::numbers::pi;
// A full turn draws the whole circle; a longer sweep would only repeat its pixels.
constexpr double kMaxSweep = kTurn;
// Pieces of one visible stretch beyond its length in steps: the first point, the
// loop's rounding and the end point; at most two stretches per turn.
constexpr std::size_t kExtraPoints = 8;
constexpr std::size_t kMaxPieces = 1 << 20;
// Beyond this an angle has too few digits left for steps of a fraction of a degree.
constexpr double kFarAngle = 1e9;

// The angles about (xo, yo) at which the circle lies within kClipRadius of the disk's
// centre: all of them, none, or the window [mid - half, mid + half] and its turns.
struct Window {
    bool all = false;
    bool none = false;
    double mid = 0, half = 0;
};

Window VisibleWindow(double xo, double yo, double rr) {
    Window w;
    const double d = std::hypot(xo, yo);
    if (!std::isfinite(d) || !std::isfinite(rr)) {
        w.none = true;
    } else if (d + rr <= kClipRadius) {
        w.all = true;
    } else if (std::fabs(d - rr) > kClipRadius) {
        w.none = true;  // wholly outside, or around the disk
    } else {
        // |p|^2 = (d - rr)^2 + 2 rr d (1 - cos u), u the angle from the point nearest
        // the centre; |p| <= kClipRadius where 1 - cos u <= k, that is sin(u/2) <= sqrt(k/2).
        const double k = (kClipRadius * kClipRadius - (d - rr) * (d - rr)) / (2 * rr * d);
        w.mid = std::atan2(-yo, -xo);
        w.half = 2 * std::asin(std::sqrt(std::clamp(k / 2, 0.0, 1.0)));
    }
    return w;
}

struct ArcPainter {
    Surface& surface;
    const DrawConstants& dc;
    double xo, yo, rr, s;

    PointF At(double c, double sn) const {
        return PointF{static_cast<float>(dc.FNxx(rr * c + xo)),
                      static_cast<float>(dc.FNyy(rr * sn + yo))};
    }

    // One polyline from a to b: the first point, one per step, the end point.
    void Stretch(double a, double b) const {
        thread_local std::vector<PointF> pts;
        pts.clear();
        pts.push_back(At(std::cos(a), std::sin(a)));
        // Counted as well as compared: a step too small to move t must still end.
        const double steps = std::floor((b - a) / s) + 2;
        const std::size_t limit =
            steps < kMaxPieces ? static_cast<std::size_t>(steps) + 1 : kMaxPieces;
        // A sine and a cosine for every piece took a seventh of a full redraw: turn the
        // previous point by the step instead, afresh from the sine and cosine every 64
        // pieces, so that rounding stays far below what a float, let alone a pixel, would show.
        const double cs = std::cos(s), ss = std::sin(s);
        double c = 0, sn = 0;
        std::size_t k = 0;
        for (double t = a; t <= b && pts.size() < limit; t += s, ++k) {
            if (k % 64 == 0) {
                c = std::cos(t);
                sn = std::sin(t);
            } else {
                const double turned = c * cs - sn * ss;
                sn = sn * cs + c * ss;
                c = turned;
            }
            pts.push_back(At(c, sn));
        }
        pts.push_back(At(std::cos(b), std::sin(b)));
        surface.Polyline(pts.data(), pts.size());
    }
};

}  // namespace

std::size_t ArcPointBound(const DrawConstants& dc) {
    if (!(dc.ArcStep > 0)) return kExtraPoints;
    return static_cast<std::size_t>(std::ceil(kTurn * kClipRadius / dc.ArcStep)) + kExtraPoints;
}

void DrawArc(Surface& surface, const DrawConstants& dc, double xo, double yo, double rr,
             double& alpha, double& beta) {
    if (alpha > beta) std::swap(alpha, beta);
    const double s = dc.ArcStep / rr;
    if (!(s > 0) || !std::isfinite(s) || !(std::fabs(alpha) < kFarAngle) || std::isnan(beta))
        return;
    const ArcPainter paint{surface, dc, xo, yo, rr, s};
    const double end = std::fmin(beta, alpha + kMaxSweep);

    const Window w = VisibleWindow(xo, yo, rr);
    if (w.none) return;
    if (w.all) return paint.Stretch(alpha, end);
    // The turns of the window that meet [alpha, end]; an arc inside one of them is
    // drawn exactly as a whole arc is.
    // At most three turns of the window can meet a sweep of one turn.
    const double first = std::floor((alpha - (w.mid + w.half)) / kTurn);
    for (int n = 0; n < 3; ++n) {
        const double at = w.mid + (first + n) * kTurn;
        const double a = std::fmax(alpha, at - w.half), b = std::fmin(end, at + w.half);
        if (a <= b) paint.Stretch(a, b);
    }
}

}  // namespace horodisk
