#include "view/model_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sketch/tables.h"
#include "view/model_layout.h"

namespace horodisk {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Pieces of 0.4 mm, as the disk's arcs have; no one image takes more than this many.
constexpr double kStepMm = 0.4;
constexpr std::size_t kMaxPoints = 1 << 18;
// A circle through three image points this much larger than the square is drawn as the
// line it all but is: within the square the two differ by far less than a pixel.
constexpr double kLineRatio = 1e7;
constexpr double kFresh = 64;

bool Finite(XY p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Builds runs from a chain of points, each piece clipped to the rectangle (Liang-Barsky):
// a run ends where the chain leaves the rectangle and a new one begins where it comes back.
struct Chain {
    ImageCurve& out;
    const BoxMm& rect;
    bool open = false;  // the last point of `out` ends the current run
    bool started = false;
    XY prev{};

    void Push(XY p) {
        out.points.push_back(p);
        out.box.Add(p.x, p.y);
    }
    void Close() {
        if (open) out.runEnds.push_back(out.points.size());
        open = false;
    }
    void To(XY p) {
        if (!Finite(p)) {
            Close();
            started = false;
            return;
        }
        if (!started) {
            started = true;
            prev = p;
            if (Inside(p)) {
                Push(p);
                open = true;
            }
            return;
        }
        double t0 = 0, t1 = 1;
        const double dx = p.x - prev.x, dy = p.y - prev.y;
        const bool hit = Clip(-dx, prev.x - rect.x0, t0, t1) &&
                         Clip(dx, rect.x1 - prev.x, t0, t1) &&
                         Clip(-dy, prev.y - rect.y0, t0, t1) && Clip(dy, rect.y1 - prev.y, t0, t1);
        if (!hit) {
            Close();
        } else {
            if (t0 > 0 || !open) {
                Close();
                Push(t0 > 0 ? XY{prev.x + t0 * dx, prev.y + t0 * dy} : prev);
                open = true;
            }
            Push(t1 < 1 ? XY{prev.x + t1 * dx, prev.y + t1 * dy} : p);
            if (t1 < 1) Close();
        }
        prev = p;
    }
    void End() {
        Close();
        started = false;
    }
    bool Inside(XY p) const {
        return p.x >= rect.x0 && p.x <= rect.x1 && p.y >= rect.y0 && p.y <= rect.y1;
    }
    static bool Clip(double den, double num, double& t0, double& t1) {
        if (den == 0) return num >= 0;
        const double t = num / den;
        if (den < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    }
};

// The circle through three points, or none when they are (all but) on a line.
struct Circumcircle {
    bool circle = false;
    XY c{};
    double rho = 0;
};
Circumcircle Through(XY p, XY q, XY r, double size) {
    Circumcircle cc;
    const double bx = q.x - p.x, by = q.y - p.y, cx = r.x - p.x, cy = r.y - p.y;
    const double d = 2 * (bx * cy - by * cx);
    if (!(d != 0)) return cc;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const XY c{p.x + (cy * b2 - by * c2) / d, p.y + (bx * c2 - cx * b2) / d};
    const double rho = std::hypot(q.x - c.x, q.y - c.y);
    if (!Finite(c) || !std::isfinite(rho) || !(rho < kLineRatio * size)) return cc;
    cc.circle = true;
    cc.c = c;
    cc.rho = rho;
    return cc;
}

double Size(const BoxMm& rect) {
    return std::hypot(rect.Width(), rect.Height());
}

// Far enough along direction (dx, dy) from p to have left the rectangle.
XY Beyond(const BoxMm& rect, XY p, double dx, double dy) {
    const double len = std::hypot(dx, dy);
    const double cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    const double far = 2 * (std::hypot(p.x - cx, p.y - cy) + Size(rect));
    return {p.x + dx / len * far, p.y + dy / len * far};
}

// The image of the disk's arc whose ends and middle map to a, m, b, in a Möbius image (the
// half-plane): a circle's arc from a through m to b, or on a line, the segment or the two
// rays through infinity (an end at infinity: the ray from the other through m).
void MoebiusArc(ImageCurve& out, const BoxMm& rect, XY a, XY m, XY b) {
    if (!Finite(m)) return;
    if (Finite(a) && Finite(b)) {
        const Circumcircle cc = Through(a, m, b, Size(rect));
        if (cc.circle) {
            const double ta = std::atan2(a.y - cc.c.y, a.x - cc.c.x);
            double tm = std::atan2(m.y - cc.c.y, m.x - cc.c.x);
            double tb = std::atan2(b.y - cc.c.y, b.x - cc.c.x);
            while (tm < ta) tm += kTurn;
            while (tb < ta) tb += kTurn;
            if (tm < tb) return AddCircleArc(out, rect, cc.c, cc.rho, ta, tb);
            return AddCircleArc(out, rect, cc.c, cc.rho, tb, ta + kTurn);
        }
        if ((m.x - a.x) * (m.x - b.x) + (m.y - a.y) * (m.y - b.y) <= 0)
            return AddSegment(out, rect, a, b);
        AddSegment(out, rect, a, Beyond(rect, a, a.x - b.x, a.y - b.y));
        return AddSegment(out, rect, b, Beyond(rect, b, b.x - a.x, b.y - a.y));
    }
    const XY f = Finite(a) ? a : b;
    if (!Finite(f) || (f.x == m.x && f.y == m.y)) return;
    AddSegment(out, rect, f, Beyond(rect, f, m.x - f.x, m.y - f.y));
}

// A whole circle of the disk in the half-plane: the circle through three of its images, or
// the line they lie on (a circle through the ideal point 1).
void MoebiusCircle(ImageCurve& out, const BoxMm& rect, XY p, XY q, XY r) {
    const Circumcircle cc = Through(p, q, r, Size(rect));
    if (cc.circle) return AddCircleArc(out, rect, cc.c, cc.rho, 0, kTurn);
    // Two of the points that are apart, whichever one may lie at infinity.
    XY pts[3] = {p, q, r};
    XY u{}, v{};
    int n = 0;
    for (const XY& s : pts)
        if (Finite(s) && n < 2 && !(n == 1 && s.x == u.x && s.y == u.y)) (n == 0 ? u : v) = s, ++n;
    if (n < 2) return;
    AddSegment(out, rect, Beyond(rect, u, u.x - v.x, u.y - v.y),
               Beyond(rect, u, v.x - u.x, v.y - u.y));
}

// The Klein image of a hyperbolic circle drawn as the Euclidean circle (xo, yo, rr) of the
// disk: an ellipse with one axis along the line through the disk's centre and the circle's.
// Its points on that line are the images of the circle's nearest and farthest points, and
// with rho its hyperbolic radius and s its centre's distance from the disk's centre, the
// other half-axis is sinh rho / sqrt(sinh^2 s + cosh^2 rho).
void KleinEllipse(ImageCurve& out, const ModelPanel& panel, double xo, double yo, double rr) {
    const BoxMm rect = panel.Square();
    const double d = std::hypot(xo, yo);
    const double ux = d > 0 ? xo / d : 1, uy = d > 0 ? yo / d : 0;
    const double p1 = d - rr, p2 = d + rr;
    if (!(rr > 0) || !(p2 < 1) || !(p1 > -1)) {
        // No hyperbolic circle (a damaged file): its points' images, one by one.
        if (!(rr > 0) || !std::isfinite(rr) || !std::isfinite(d)) return;
        // No more points than a circle around the disk takes, however large the circle.
        const double step = std::max(panel.dc.ArcStep / rr, panel.dc.ArcStep);
        Chain chain{out, rect};
        for (double t = 0; t < kTurn; t += step)
            chain.To(panel.MmFromDisk({xo + rr * std::cos(t), yo + rr * std::sin(t)}));
        chain.To(panel.MmFromDisk({xo + rr, yo}));
        return chain.End();
    }
    const double k1 = 2 * p1 / (1 + p1 * p1), k2 = 2 * p2 / (1 + p2 * p2);
    const double rho = std::atanh(p2) - std::atanh(p1), s = std::atanh(p2) + std::atanh(p1);
    const double a = (k2 - k1) / 2, e = (k1 + k2) / 2;
    const double sh = std::sinh(s), ch = std::cosh(rho);
    const double b = std::sinh(rho) / std::sqrt(sh * sh + ch * ch);
    const double scale = panel.Scale();
    const double step = std::max(kStepMm / (std::max(a, b) * scale), kTurn / kMaxPoints);
    Chain chain{out, rect};
    const auto at = [&](double t) {
        const double c = std::cos(t) * a, sn = std::sin(t) * b;
        return panel.MmFromModel({e * ux + c * ux - sn * uy, e * uy + c * uy + sn * ux});
    };
    for (double t = 0; t < kTurn; t += step) chain.To(at(t));
    chain.To(at(0));
    chain.End();
}

}  // namespace

void AddSegment(ImageCurve& out, const BoxMm& rect, XY p, XY q) {
    Chain chain{out, rect};
    chain.To(p);
    chain.To(q);
    chain.End();
}

void AddCircleArc(ImageCurve& out, const BoxMm& rect, XY c, double rho, double a, double b) {
    if (!(rho > 0) || !(a <= b)) return;
    // Only the angles at which the circle comes near the square are drawn: a circle of the
    // half-plane may be far larger than its frame.
    const double qx = (rect.x0 + rect.x1) / 2, qy = (rect.y0 + rect.y1) / 2;
    const double reach = Size(rect) / 2 + 1;
    const double d = std::hypot(qx - c.x, qy - c.y);
    const double step = kStepMm / rho;
    Chain chain{out, rect};
    const auto stretch = [&](double from, double to) {
        const double n = std::ceil((to - from) / step);
        const double count = std::min(n, static_cast<double>(kMaxPoints));
        // Each point the last one turned by the step, afresh from a sine and cosine every
        // kFresh points: the trigonometry per point was most of a half-plane redraw.
        const double dt = (to - from) / count, cd = std::cos(dt), sd = std::sin(dt);
        double cs = 1, sn = 0;
        for (double k = 0; k < count; ++k) {
            if (std::fmod(k, kFresh) == 0) {
                const double t = from + (to - from) * (k / count);
                cs = std::cos(t), sn = std::sin(t);
            }
            chain.To({c.x + rho * cs, c.y + rho * sn});
            const double turned = cs * cd - sn * sd;
            sn = sn * cd + cs * sd;
            cs = turned;
        }
        chain.To({c.x + rho * std::cos(to), c.y + rho * std::sin(to)});
        chain.End();
    };
    if (d + rho <= reach) return stretch(a, b);
    if (std::fabs(d - rho) > reach) return;
    const double k = (reach * reach - (d - rho) * (d - rho)) / (2 * rho * d);
    const double mid = std::atan2(qy - c.y, qx - c.x);
    const double half = 2 * std::asin(std::sqrt(std::clamp(k / 2, 0.0, 1.0)));
    const double first = std::floor((a - (mid + half)) / kTurn);
    for (int n = 0; n < 3; ++n) {
        const double at = mid + (first + n) * kTurn;
        const double wa = std::fmax(a, at - half), wb = std::fmin(b, at + half);
        if (wa <= wb) stretch(wa, wb);
    }
}

void BoundaryImage(const ModelPanel& panel, ImageCurve& out) {
    out.Clear();
    if (panel.model != Model::HalfPlane) return;
    const BoxMm sq = panel.Square();
    const double y = panel.MmFromModel({0, 0}).y;
    AddSegment(out, sq, {sq.x0, y}, {sq.x1, y});
}

void ObjectImage(const ModelPanel& panel, const SketchTables& t, Slot i, ImageCurve& out) {
    ShapeImage(panel, t.Object(i), out);
}

void ShapeImage(const ModelPanel& panel, const StoredObject& o, ImageCurve& out) {
    out.Clear();
    const double xo = o.xo, yo = o.yo, rr = o.rr;
    const BoxMm rect = panel.Square();
    if (o.IsCircle()) {
        if (panel.model == Model::Klein) return KleinEllipse(out, panel, xo, yo, rr);
        const auto on = [&](double a) {
            return panel.MmFromDisk({xo + rr * std::cos(a), yo + rr * std::sin(a)});
        };
        return MoebiusCircle(out, rect, on(0), on(kTurn / 3), on(2 * kTurn / 3));
    }
    double alpha = o.alpha, beta = o.beta;
    if (alpha > beta) std::swap(alpha, beta);
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return;
    beta = std::fmin(beta, alpha + kTurn);
    const auto on = [&](double a) {
        return panel.MmFromDisk({xo + rr * std::cos(a), yo + rr * std::sin(a)});
    };
    // A geodesic's Klein image is the chord between its ends' images.
    if (panel.model == Model::Klein) return AddSegment(out, rect, on(alpha), on(beta));
    MoebiusArc(out, rect, on(alpha), on((alpha + beta) / 2), on(beta));
}

}  // namespace horodisk
