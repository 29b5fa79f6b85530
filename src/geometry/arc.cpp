#include "geometry/arc.h"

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

    const auto at = [&](double t) {
        return PointF{static_cast<float>(dc.FNxx(rr * std::cos(t) + xo)),
                      static_cast<float>(dc.FNyy(rr * std::sin(t) + yo))};
    };
    thread_local std::vector<PointF> pts;
    pts.clear();
    pts.push_back(at(alpha));
    const double end = std::fmin(beta, alpha + kMaxSweep);
    for (double t = alpha; t <= end && pts.size() < kMaxPieces; t += s) pts.push_back(at(t));
    pts.push_back(at(beta));
    surface.Polyline(pts.data(), pts.size());
}

}  // namespace horodisk
