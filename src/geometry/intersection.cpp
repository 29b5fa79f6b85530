#include "geometry/intersection.h"

#include <cmath>
#include <utility>

#include "geometry/geodesic.h"
#include "platform/types.h"

namespace horodisk {

namespace {
bool Inside(XY p) {
    return p.x * p.x + p.y * p.y < 1;
}
}  // namespace

CircleIntersection FindIntersectPoint(double Nxo, double Nyo, double Nrr, double Uxo, double Uyo,
                                      double Urr) {
    CircleIntersection r;
    const double D2 = (Uxo - Nxo) * (Uxo - Nxo) + (Uyo - Nyo) * (Uyo - Nyo);
    const double D = std::sqrt(D2);
    if (D > Nrr + Urr || Nrr > D + Urr || Urr > D + Nrr) return r;  // apart, or one inside
    if (D < 0.00001) return r;                                      // concentric
    const double c = FindAngleOfLine(Nxo, Nyo, Uxo, Uyo);
    // Cosine of the angle at N's centre between U's centre and the intersection points.
    const double k = ((D2 + Nrr * Nrr) - Urr * Urr) / ((2 * D) * Nrr);

    // Touching circles: rounding can put k just outside [-1, 1], or just inside and
    // split the one point into two. The touching point lies towards U's centre (k = 1)
    // or away from it (k = -1, U around N).
    const bool touching = D == Nrr + Urr || D == std::fabs(Nrr - Urr) || !(std::fabs(k) < 1);
    if (touching) {
        const double h = k >= 0 ? 0.0 : kPi;
        r.A = {Nxo + Nrr * std::cos(c + h), Nyo + Nrr * std::sin(c + h)};
        r.B = r.A;
        r.ok = Inside(r.A) ? 1 : 0;
        return r;
    }

    double h = std::atan(std::sqrt(1 - k * k) / k);
    if (h < 0) h = kPi + h;
    r.A = {Nxo + Nrr * std::cos(c + h), Nyo + Nrr * std::sin(c + h)};
    r.B = {Nxo + Nrr * std::cos(c - h), Nyo + Nrr * std::sin(c - h)};
    const bool inA = Inside(r.A), inB = Inside(r.B);
    if (inA && inB) {
        r.ok = 2;
    } else if (inA) {
        r.ok = 1;
    } else if (inB) {
        r.ok = 1;
        r.A = r.B;
    }
    return r;
}

void SortDoubles(double& X, double& Y) {
    if (X > Y) std::swap(X, Y);
}

}  // namespace horodisk
