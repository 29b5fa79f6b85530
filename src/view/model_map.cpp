#include "view/model_map.h"

#include <cmath>

namespace horodisk {

XY KleinFromDisk(XY z) {
    const double f = 2 / (1 + (z.x * z.x + z.y * z.y));
    return {f * z.x, f * z.y};
}

XY DiskFromKlein(XY k) {
    const double f = 1 / (1 + std::sqrt(std::fmax(0.0, 1 - (k.x * k.x + k.y * k.y))));
    return {f * k.x, f * k.y};
}

XY HalfPlaneFromDisk(XY z) {
    // i (1 + z)(1 - conj z) / |1 - z|^2, with 1 - |z|^2 as (1 - |z|)(1 + |z|): near the rim
    // that keeps the height's digits.
    const double r = std::hypot(z.x, z.y);
    const double den = (1 - z.x) * (1 - z.x) + z.y * z.y;
    return {-2 * z.y / den, (1 - r) * (1 + r) / den};
}

XY DiskFromHalfPlane(XY w) {
    const double den = w.x * w.x + (w.y + 1) * (w.y + 1);
    // |w|^2 - 1 as (|w| - 1)(|w| + 1), for the same reason.
    const double r = std::hypot(w.x, w.y);
    return {(r - 1) * (r + 1) / den, -2 * w.x / den};
}

XY ModelFromDisk(Model model, XY z) {
    switch (model) {
        case Model::Klein:
            return KleinFromDisk(z);
        case Model::HalfPlane:
            return HalfPlaneFromDisk(z);
        default:
            return z;
    }
}

XY DiskFromModel(Model model, XY m) {
    XY z = m;
    if (model == Model::Klein) z = DiskFromKlein(m);
    if (model == Model::HalfPlane) z = DiskFromHalfPlane(m);
    // No negative zero: the polar angle of the centre is the disk's own, 90 degrees.
    return {z.x + 0.0, z.y + 0.0};
}

}  // namespace horodisk
