#include "view/arc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/surface.h"
#include "view/bounds.h"

namespace horodisk {

namespace {

// The drawing's sines and cosines are the C library's, not the portable ones that the
// geometry stores: only pixels depend on them, and those need not agree across targets
// to the last bit, while the portable functions would slow the redraw by a third.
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

// A double's bits and back (std::bit_cast is missing from Emscripten's library).
std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
double DoubleOf(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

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

// Pieces between fresh sines and cosines (see ArcPainter::Points).
constexpr std::size_t kBlock = 64;

// The points of the stretch being drawn, and the angles where its blocks of pieces begin;
// kept for the thread, so that an arc allocates nothing once they are large enough.
struct ArcBuffers {
    std::vector<PointF> points;
    std::vector<double> starts;
    const PointF* first = nullptr;  // the points handed on: first..first + count
    std::size_t count = 0;
};

struct ArcPainter {
    Surface& surface;
    const DrawConstants& dc;
    double xo, yo, rr, s;
    const BoxMm* clip;
    ArcBuffers& buf;
    // The turn by one step.
    double cs = std::cos(s), ss = std::sin(s);

    PointF At(double c, double sn) const {
        return PointF{static_cast<float>(dc.SurfaceX(rr * c + xo)),
                      static_cast<float>(dc.SurfaceY(rr * sn + yo))};
    }

    // One polyline from a to b: the first point, one per step, the end point. With a clip
    // box, only the stretches near it.
    void Stretch(double a, double b) const {
        if (!clip) {
            Points(a, b, 0, kMaxPieces + 1);
            return surface.Polyline(buf.first, buf.count);
        }
        // The angles about the centre at which the circle comes near the box, as a window
        // around the direction of the box's centre; its turns that meet [a, b].
        const double cx = dc.FNxscr((clip->x0 + clip->x1) / 2);
        const double cy = dc.FNyscr((clip->y0 + clip->y1) / 2);
        const double reach =
            (std::hypot(clip->Width(), clip->Height()) / 2 + kClipReach) / dc.DiskRadius +
            (kLeadPieces + 2) * dc.ArcStep;
        const double d = std::hypot(cx - xo, cy - yo);
        const double q = (rr * rr + d * d - reach * reach) / (2 * rr * d);
        if (!(q <= 1)) return;  // nowhere near (or no number)
        if (q <= -1 || !(d > 0)) {
            Points(a, b, 0, kMaxPieces + 1);
            return Clipped();
        }
        const double mid = std::atan2(cy - yo, cx - xo), half = std::acos(q);
        const double first = std::floor((a - (mid + half)) / kTurn);
        for (int n = 0; n < 3; ++n) {
            const double at = mid + (first + n) * kTurn;
            const double wa = std::fmax(a, at - half), wb = std::fmin(b, at + half);
            if (wa > wb) continue;
            // Point j is the j-th of the whole stretch's (0: its start, j: step j - 1).
            const double from = std::floor((wa - a) / s) - 1, to = std::ceil((wb - a) / s) + 2;
            Points(a, b, from > 0 ? static_cast<std::size_t>(from) : 0,
                   to < kMaxPieces ? static_cast<std::size_t>(to) : kMaxPieces + 1);
            Clipped();
        }
    }

    // t + s, kBlock times over, in one go where every sum stays within t's binade (with t's
    // sign): there each adds s rounded to t's spacing, the same amount every time, unless s
    // lies halfway between two multiples of the spacing (then the rounding to even
    // alternates). The sums one by one were a chain of dependent additions, a fifth of the
    // arcs' work.
    bool Leap(double t, double& u) const {
        const auto bits = BitsOf(t);
        const std::uint64_t e = (bits >> 52) & 0x7ff;
        if (e <= 53 || e == 0x7ff) return false;          // near 0, or no number
        const double low = DoubleOf(e << 52);             // 2^exponent
        const double spacing = DoubleOf((e - 52) << 52);  // between neighbours
        const double d = (t + s) - t;  // exact: both on the spacing's grid, and near
        const double r = s - d;        // exact too
        if (r == spacing / 2 || r == -spacing / 2) return false;
        u = t + static_cast<double>(kBlock) * d;  // exact where it passes the test below
        return t > 0 ? u < 2 * low : u < -low;
    }

    // The steps of the stretch from a to b: step k at the angle t_k (t_0 = a, each the last
    // plus s, rounded as that sum is) is taken while t_k <= b and k < cap. Keeps the angle at
    // every kBlock-th step in buf.starts and returns the number of steps.
    std::size_t Steps(double a, double b, std::size_t cap) const {
        if (buf.starts.size() < cap / kBlock + 1) buf.starts.resize(cap / kBlock + 1);
        double* starts = buf.starts.data();
        starts[0] = a;
        double t = a;
        std::size_t k = 0;
        // A block at a time while its last angle is still in: the angle never decreases.
        while (k + kBlock <= cap) {
            double u;
            if (!Leap(t, u)) {
                u = t;
                for (std::size_t i = 0; i < kBlock; ++i) u += s;
            }
            if (!(u <= b)) break;
            t = u;
            k += kBlock;
            starts[k / kBlock] = t;
        }
        while (k < cap && t <= b) {
            t += s;
            ++k;
            if (k % kBlock == 0) starts[k / kBlock] = t;
        }
        return k;
    }

    // The points of one block, n of them from its start angle, at out: one chain of rounding.
    void Block(double start, std::size_t n, PointF* out) const {
        double c = std::cos(start), sn = std::sin(start);
        out[0] = At(c, sn);
        for (std::size_t i = 1; i < n; ++i) {
            const double turned = c * cs - sn * ss;
            sn = sn * cs + c * ss;
            c = turned;
            out[i] = At(c, sn);
        }
    }

#if defined(__GNUC__)
    // Two blocks side by side in the lanes of a vector register.
    using Lanes = double __attribute__((vector_size(16)));

    // The points of 2 * pairs whole blocks at once, block l's at out + l * kBlock, each to
    // the bit as Block has it: the same operations, one chain of rounding per block, while
    // the blocks' independent chains and the vector lanes keep the processor busy.
    template <int Pairs>
    void Blocks(const double* starts, PointF* out) const {
        Lanes c[Pairs], sn[Pairs];
        for (int p = 0; p < Pairs; ++p) {
            for (int l = 0; l < 2; ++l) {
                c[p][l] = std::cos(starts[2 * p + l]);
                sn[p][l] = std::sin(starts[2 * p + l]);
            }
            Put(c[p], sn[p], out + 2 * p * kBlock);
        }
        for (std::size_t i = 1; i < kBlock; ++i) {
            for (int p = 0; p < Pairs; ++p) {
                const Lanes turned = c[p] * cs - sn[p] * ss;
                sn[p] = sn[p] * cs + c[p] * ss;
                c[p] = turned;
                Put(c[p], sn[p], out + 2 * p * kBlock + i);
            }
        }
    }
    // At for both lanes: the first's point at out, the second's a block further on.
    void Put(Lanes c, Lanes sn, PointF* out) const {
        const Lanes x = dc.SurfaceX(rr * c + xo), y = dc.SurfaceY(rr * sn + yo);
        out[0] = PointF{static_cast<float>(x[0]), static_cast<float>(y[0])};
        out[kBlock] = PointF{static_cast<float>(x[1]), static_cast<float>(y[1])};
    }
#else
    template <int Pairs>
    void Blocks(const double* starts, PointF* out) const {
        for (int l = 0; l < 2 * Pairs; ++l) Block(starts[l], kBlock, out + l * kBlock);
    }
#endif

    // The points j0..j1 of the stretch from a to b, exactly as the whole stretch has them,
    // as buf.first, buf.count.
    void Points(double a, double b, std::size_t j0, std::size_t j1) const {
        // Counted as well as compared: a step too small to move t must still end.
        const double steps = std::floor((b - a) / s) + 2;
        const std::size_t limit =
            steps < kMaxPieces ? static_cast<std::size_t>(steps) + 1 : kMaxPieces;
        // Step k gives point k + 1; steps beyond point j1 would give none that is wanted.
        const std::size_t taken = Steps(a, b, std::min(limit - 1, j1 + 1));
        // Points 1..taken are the steps', point taken + 1 the end.
        const std::size_t p0 = std::max<std::size_t>(j0, 1), p1 = std::min(j1, taken);
        const bool withEnd = taken + 1 >= j0 && taken + 1 <= j1;
        // A sine and a cosine for every piece took a seventh of a full redraw: turn the
        // previous point by the step instead, afresh from the sine and cosine every kBlock
        // pieces, so that rounding stays far below what a float, let alone a pixel, would
        // show.
        const bool hasSteps = p0 <= p1;
        const std::size_t firstBlock = hasSteps ? (p0 - 1) / kBlock : 0;
        const std::size_t lastBlock = hasSteps ? (p1 - 1) / kBlock : 0;
        // The points present before the end point: from..to - 1.
        const std::size_t from = j0 == 0 ? 0 : p0;
        const std::size_t to = hasSteps ? p1 + 1 : (j0 == 0 ? 1 : p0);
        // Point j goes to slot j - base. Blocks are computed whole: the slots before j0 in
        // the first block and after the last point in the last one are scratch.
        const std::size_t base = hasSteps ? firstBlock * kBlock : from;
        const std::size_t room = hasSteps ? (lastBlock + 2 - firstBlock) * kBlock + 2 : 2;
        if (buf.points.size() < room) buf.points.resize(room);
        PointF* slots = buf.points.data();
        if (j0 == 0) slots[0] = At(std::cos(a), std::sin(a));
        if (hasSteps) {
            const double* starts = buf.starts.data();
            const auto at = [&](std::size_t block) { return slots + block * kBlock + 1 - base; };
            // Every block but the last is whole; the last one joins the lanes of the blocks
            // before it (a fourth lane, when there would be three, computes a copy of the
            // third into the room after the last block), or goes alone with only the
            // points it has.
            std::size_t m = firstBlock;
            for (; m + 4 <= lastBlock; m += 4) Blocks<2>(starts + m, at(m));
            switch (lastBlock - m) {
                case 3:
                    Blocks<2>(starts + m, at(m));
                    break;
                case 2: {
                    const double four[4] = {starts[m], starts[m + 1], starts[m + 2], starts[m + 2]};
                    Blocks<2>(four, at(m));
                    break;
                }
                case 1:
                    Blocks<1>(starts + m, at(m));
                    break;
                default:
                    Block(starts[m], p1 - lastBlock * kBlock, at(m));
                    break;
            }
        }
        std::size_t count = to - from;
        if (withEnd) slots[to - base] = At(std::cos(b), std::sin(b)), ++count;
        buf.first = slots + (from - base);
        buf.count = count;
    }

    // The runs of pieces that come near the clip box, each with its lead pieces.
    void Clipped() const {
        StrokeRunsNear(surface, buf.first, buf.count, *clip);
    }
};

}  // namespace

void StrokeRunsNear(Surface& surface, const PointF* pts, std::size_t count, const BoxMm& clip) {
    if (count < 2) return;
    const BoxMm near = clip.Grown(kClipReach);
    const auto touches = [&](std::size_t i) {  // piece i: points i and i + 1
        BoxMm b;
        b.Add(pts[i].x, pts[i].y);
        b.Add(pts[i + 1].x, pts[i + 1].y);
        return b.Intersects(near);
    };
    const std::size_t pieces = count - 1;
    std::size_t i = 0;
    while (i < pieces) {
        if (!touches(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;  // one past the run's last piece
        while (end < pieces && touches(end)) ++end;
        const std::size_t from = i > kLeadPieces ? i - kLeadPieces : 0;
        const std::size_t to = std::min(pieces, end + kLeadPieces);
        surface.Polyline(pts + from, to - from + 1);
        i = to;
    }
}

std::size_t ArcPointBound(const DrawConstants& dc) {
    if (!(dc.ArcStep > 0)) return kExtraPoints;
    return static_cast<std::size_t>(std::ceil(kTurn * kClipRadius / dc.ArcStep)) + kExtraPoints;
}

void DrawArc(Surface& surface, const DrawConstants& dc, double xo, double yo, double rr,
             double& alpha, double& beta, const BoxMm* clip) {
    if (alpha > beta) std::swap(alpha, beta);
    const double s = dc.ArcStep / rr;
    if (!(s > 0) || !std::isfinite(s) || !(std::fabs(alpha) < kFarAngle) || std::isnan(beta))
        return;
    const double end = std::fmin(beta, alpha + kMaxSweep);

    const Window w = VisibleWindow(xo, yo, rr);
    if (w.none) return;
    thread_local ArcBuffers buffers;
    const ArcPainter paint{surface, dc, xo, yo, rr, s, clip, buffers};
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
