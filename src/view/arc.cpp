#include "view/arc.h"

#include <cmath>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/surface.h"

namespace horodisk {

namespace {
// A full turn and a little more draws the whole circle; sweeps beyond that (only
// possible from a damaged file) would repeat the same pixels for ever.
constexpr double kMaxSweep = 4 * 3.141592654 + 1;
constexpr std::size_t kMaxPieces = 1 << 20;
}  // namespace

void DrawArc(Surface& surface, const DrawConstants& dc, double xo, double yo, double rr,
             double& alpha, double& beta) {
    if (alpha > beta) std::swap(alpha, beta);
    const double s = dc.ArcStep / rr;
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(alpha) || !std::isfinite(beta)) return;

    const auto at = [&](double c, double sn) {
        return PointF{static_cast<float>(dc.FNxx(rr * c + xo)),
                      static_cast<float>(dc.FNyy(rr * sn + yo))};
    };
    thread_local std::vector<PointF> pts;
    pts.clear();
    pts.push_back(at(std::cos(alpha), std::sin(alpha)));
    const double end = std::fmin(beta, alpha + kMaxSweep);
    // A sine and a cosine for every piece took a seventh of a full redraw: turn the
    // previous point by the step instead, afresh from the sine and cosine every 64 pieces,
    // so that rounding stays far below what a float, let alone a pixel, would show.
    const double cs = std::cos(s), ss = std::sin(s);
    double c = 0, sn = 0;
    std::size_t k = 0;
    for (double t = alpha; t <= end && pts.size() < kMaxPieces; t += s, ++k) {
        if (k % 64 == 0) {
            c = std::cos(t);
            sn = std::sin(t);
        } else {
            const double turned = c * cs - sn * ss;
            sn = sn * cs + c * ss;
            c = turned;
        }
        pts.push_back(at(c, sn));
    }
    pts.push_back(at(std::cos(beta), std::sin(beta)));
    surface.Polyline(pts.data(), pts.size());
}

}  // namespace horodisk
