#include "raster/thin_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace horodisk::raster {

namespace {

// Directions of travel; a reversal along the same axis is the direction xor the mask.
enum Direction : int {
    kTopToBottom = 1,
    kBottomToTop = 2,
    kLeftToRight = 4,
    kRightToLeft = 8,
    kVerticalMask = 3,
    kHorizontalMask = 12,
};

int SwapCaps(int caps) {
    return ((caps & ThinStroker::kCapBegin) ? ThinStroker::kCapEnd : 0) |
           ((caps & ThinStroker::kCapEnd) ? ThinStroker::kCapBegin : 0);
}

// Floor without a library call: this runs twice for every piece of every arc.
std::int64_t Floor64(double v) {
    const double f = v * 64;
    const auto t = static_cast<std::int64_t>(f);
    return t > f ? t - 1 : t;
}

// Cuts the segment to the square |x|, |y| <= limit (Liang-Barsky); false when nothing
// of it lies inside.
bool CutToSquare(double& x1, double& y1, double& x2, double& y2, double limit) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + limit, limit - x1, y1 + limit, limit - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

bool ThinStroker::ToFixed(double x, double y, std::int64_t& fx, std::int64_t& fy) {
    // Also false for a position that is no number.
    if (!(std::fabs(x) <= kGuard && std::fabs(y) <= kGuard)) return false;
    fx = Floor64(x);
    fy = Floor64(y);
    return true;
}

bool ThinStroker::Line(double x1, double y1, double x2, double y2, int caps) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double g = kGuard;
    if (std::fabs(x1) > g || std::fabs(y1) > g || std::fabs(x2) > g || std::fabs(y2) > g) {
        if (!CutToSquare(x1, y1, x2, y2, g)) return false;
    }
    return Fixed(Floor64(x1), Floor64(y1), Floor64(x2), Floor64(y2), caps);
}

bool ThinStroker::Fixed(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        int caps) {
    if (std::llabs(x2 - x1) < std::llabs(y2 - y1)) return Run<true>(y1, x1, y2, x2, caps);
    return Run<false>(x1, y1, x2, y2, caps);
}

// Along the major axis (y when Vertical) one pixel per row or column whose centre the
// piece passes; the minor position is taken in 16.16 fixed point at the centre for a
// rising minor, at the start of the pixel for a falling one, as Qt does.
template <bool Vertical>
bool ThinStroker::Run(std::int64_t major1, std::int64_t minor1, std::int64_t major2,
                      std::int64_t minor2, int caps) {
    constexpr int kMask = Vertical ? kVerticalMask : kHorizontalMask;
    int dir = Vertical ? kTopToBottom : kLeftToRight;
    bool swapped = false;
    if (major1 > major2) {
        swapped = true;
        std::swap(major1, major2);
        std::swap(minor1, minor2);
        caps = SwapCaps(caps);
        dir = Vertical ? kBottomToTop : kRightToLeft;
    }
    // Truncated like the integer quotient, which it equals: |inc| <= 2^16 and the divisor is
    // below 2^29, so the double's rounding can never carry it across an integer.
    const std::int64_t inc =
        major2 == major1
            ? 0
            : static_cast<std::int64_t>(static_cast<double>((minor2 - minor1) * 65536) /
                                        static_cast<double>(major2 - major1));
    std::int64_t minor = minor1 * 1024;

    // Turning back along the same axis: the turning pixel gets a cap.
    if ((lastDir_ ^ kMask) == dir) caps |= swapped ? kCapEnd : kCapBegin;
    if (caps & kCapBegin) {
        major1 -= 32;
        minor -= inc >> 1;
    }
    if (caps & kCapEnd) major2 += 32;

    std::int64_t m = (major1 + 32) >> 6;
    std::int64_t ms = (major2 + 32) >> 6;
    const std::int64_t round = inc > 0 ? 32 : 0;
    // The cap may have rounded the start one pixel back onto the previous piece's end.
    if ((caps & kCapBegin) && hasLast_ && (Vertical ? lastY_ : lastX_) == m + 1) ++m;

    if (m == ms) {
        // Too short to cover a pixel: the join stays with the piece before.
        return false;
    }
    {
        minor += ((m * 64 + round - major1) * inc) >> 6;
        std::int64_t firstMajor = m, firstMinor = minor >> 16;
        std::int64_t lastMajor = ms - 1, lastMinor = (minor + (ms - m - 1) * inc) >> 16;
        if (swapped) {
            std::swap(firstMajor, lastMajor);
            std::swap(firstMinor, lastMinor);
        }
        const bool axisAligned = std::llabs(inc) < (1 << 14);
        if (hasLast_) {
            const std::int64_t prevMajor = Vertical ? lastY_ : lastX_;
            const std::int64_t prevMinor = Vertical ? lastX_ : lastY_;
            const std::int64_t dMajor = std::llabs(prevMajor - firstMajor);
            const std::int64_t dMinor = std::llabs(prevMinor - firstMinor);
            if (dMajor == 0 && dMinor == 0) {
                // The previous piece set this pixel already.
                if (swapped) {
                    --ms;
                } else {
                    ++m;
                    minor += inc;
                }
            } else if (lastDir_ != dir &&
                       ((axisAligned && lastAxisAligned_ && prevMinor != (minor >> 16)) ||
                        dMajor > 1 || dMinor > 1)) {
                // A bend would leave a gap: one more pixel at the start closes it.
                if (swapped) {
                    ++ms;
                } else {
                    --m;
                    minor -= inc;
                }
            } else if (lastDir_ == dir && dMajor > 1 && dMinor <= 1) {
                minor += inc >> 1;
                lastMinor = swapped ? (minor >> 16) : ((minor + (ms - m - 1) * inc) >> 16);
            }
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        Plot<Vertical>(m, ms, minor, inc);
        hasLast_ = true;
        lastX_ = Vertical ? lastMinor : lastMajor;
        lastY_ = Vertical ? lastMajor : lastMinor;
    }
    return true;
}

// Sets the pixels major = m .. ms-1, minor = (minor + k inc) >> 16, that lie on the canvas.
template <bool Vertical>
void ThinStroker::Plot(std::int64_t m, std::int64_t ms, std::int64_t minor, std::int64_t inc) {
    const std::int64_t majorBegin = Vertical ? canvas_.top : canvas_.left;
    const std::int64_t minorBegin = Vertical ? canvas_.left : canvas_.top;
    const std::int64_t majorEnd = Vertical ? canvas_.height : canvas_.width;
    const std::int64_t minorEnd = Vertical ? canvas_.width : canvas_.height;
    // Nearly every piece lies on the canvas: then there is nothing to cut.
    const std::int64_t lastMinor = minor + (ms - 1 - m) * inc;
    if (m >= majorBegin && ms <= majorEnd && (minor >> 16) >= minorBegin &&
        (minor >> 16) < minorEnd && (lastMinor >> 16) >= minorBegin &&
        (lastMinor >> 16) < minorEnd) {
        Set<Vertical>(m, ms, minor, inc);
        return;
    }
    // Columns (or rows) on the canvas.
    std::int64_t j0 = std::max<std::int64_t>(m, majorBegin), j1 = std::min(ms, majorEnd);
    if (j0 >= j1) return;
    minor += (j0 - m) * inc;
    // Of those, the ones whose minor position is on the canvas too: the minor position
    // is monotonic, so that is one run, found by division and set without tests.
    const std::int64_t lo = minorBegin << 16, hi = minorEnd << 16;  // minor in [lo, hi)
    if (inc == 0) {
        if (minor < lo || minor >= hi) return;
    } else {
        const std::int64_t a = inc > 0 ? inc : -inc;
        const std::int64_t v = inc > 0 ? minor : -minor;  // rising in k
        // Rising: v + k a in [vlo, vhi) where for a falling minor the bounds mirror.
        const std::int64_t vlo = inc > 0 ? lo : -(hi - 1), vhi = inc > 0 ? hi : -(lo - 1);
        std::int64_t kFirst = 0, kEnd = j1 - j0;
        if (v < vlo) kFirst = std::max(kFirst, FloorDiv(vlo - v + a - 1, a));
        kEnd = std::min(kEnd, FloorDiv(vhi - v + a - 1, a));
        if (kFirst >= kEnd) return;
        minor += kFirst * inc;
        j1 = j0 + kEnd;
        j0 += kFirst;
    }
    Set<Vertical>(j0, j1, minor, inc);
}

template <bool Vertical>
void ThinStroker::Set(std::int64_t j0, std::int64_t j1, std::int64_t minor, std::int64_t inc) {
    if constexpr (Vertical) {
        std::uint32_t* p = canvas_.pixels + j0 * canvas_.stride;
        for (std::int64_t j = j0; j < j1; ++j, p += canvas_.stride, minor += inc)
            p[minor >> 16] = pixel_;
    } else {
        std::uint32_t* row = canvas_.pixels;
        const std::ptrdiff_t stride = canvas_.stride;
        for (std::int64_t j = j0; j < j1; ++j, minor += inc)
            row[(minor >> 16) * stride + j] = pixel_;
    }
}

template bool ThinStroker::Run<true>(std::int64_t, std::int64_t, std::int64_t, std::int64_t, int);
template bool ThinStroker::Run<false>(std::int64_t, std::int64_t, std::int64_t, std::int64_t, int);

}  // namespace horodisk::raster
