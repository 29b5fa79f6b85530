#include "raster/thin_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

// 2^37 / d rounded up, for the pieces shorter than 16 pixels (nearly all of them).
constexpr int kShortPiece = 1024;
constexpr int kReciprocalShift = 37;
constexpr std::array<std::uint64_t, kShortPiece> kReciprocals = [] {
    std::array<std::uint64_t, kShortPiece> r{};
    for (std::uint64_t d = 1; d < kShortPiece; ++d)
        r[d] = ((std::uint64_t{1} << kReciprocalShift) + d - 1) / d;
    return r;
}();

// The minor step per pixel in 16.16, dMinor * 65536 / dMajor truncated toward zero, for
// |dMinor| <= dMajor (the major axis is the longer one). For a short piece a multiplication
// by the reciprocal gives the exact quotient: the dividend is below 2^26 and 37 >= 26 +
// log2(dMajor) bits of fraction are enough for that (and the product stays below 2^63); a
// division takes several times as long, and the joins wait for it. A longer piece divides
// in double, which is exact too: the quotient is at most 2^16 and the divisor below 2^29, so
// rounding never carries it across an integer.
inline std::int64_t Slope(std::int64_t dMinor, std::int64_t dMajor) {
    if (dMajor < kShortPiece) {
        // kReciprocals[0] is 0: a piece of no length has no slope.
        const std::uint64_t n = static_cast<std::uint64_t>(dMinor < 0 ? -dMinor : dMinor) << 16;
        const auto q = static_cast<std::int64_t>((n * kReciprocals[dMajor]) >> kReciprocalShift);
        return dMinor < 0 ? -q : q;
    }
    return static_cast<std::int64_t>(static_cast<double>(dMinor * 65536) /
                                     static_cast<double>(dMajor));
}

#if defined(__GNUC__)
#define HORODISK_HOT inline __attribute__((always_inline))
#else
#define HORODISK_HOT inline
#endif

// Sets the pixels major = j0 .. j1-1 (at least one), minor = (minor + k inc) >> 16. The
// buffer, its stride and the pixel come as values: read through the stroker, they would be
// read again after every store, which might have changed them.
template <bool Vertical>
HORODISK_HOT void SetRun(std::uint32_t* p, std::ptrdiff_t stride, std::uint32_t pixel,
                         std::int64_t j0, std::int64_t j1, std::int64_t minor, std::int64_t inc) {
    const auto offset = [stride](std::int64_t j, std::int64_t minorAt) {
        return Vertical ? j * stride + (minorAt >> 16) : (minorAt >> 16) * stride + j;
    };
    // Nearly every piece of an arc sets one pixel or two. Both stores go without a branch
    // on which: with one pixel only, the second store sets it again.
    const std::ptrdiff_t first = offset(j0, minor);
    // (A mask rather than a choice, which the compiler would make a branch.)
    const std::ptrdiff_t more = -static_cast<std::ptrdiff_t>(j1 - j0 > 1);
    const std::ptrdiff_t second = first + ((offset(j0 + 1, minor + inc) - first) & more);
    p[first] = pixel;
    p[second] = pixel;
    minor += 2 * inc;
    for (std::int64_t j = j0 + 2; j < j1; ++j, minor += inc) p[offset(j, minor)] = pixel;
}

// The stroker's work, on a copy of its state held in locals while a whole polyline is drawn:
// the pixel stores could otherwise alias the join's fields and force them through memory.
struct Tracer {
    Canvas canvas;
    std::uint32_t pixel;
    detail::ThinJoin join;

    template <bool Checked>
    HORODISK_HOT bool Fixed(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            int caps) {
        if (std::llabs(x2 - x1) < std::llabs(y2 - y1))
            return Run<true, Checked>(y1, x1, y2, x2, caps);
        return Run<false, Checked>(x1, y1, x2, y2, caps);
    }

    // Along the major axis (y when Vertical) one pixel per row or column whose centre the
    // piece passes; the minor position is taken in 16.16 fixed point at the centre for a
    // rising minor, at the start of the pixel for a falling one, as Qt does. Unchecked, every
    // pixel is known to lie on the canvas.
    template <bool Vertical, bool Checked>
    HORODISK_HOT bool Run(std::int64_t major1, std::int64_t minor1, std::int64_t major2,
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
        const std::int64_t inc = Slope(minor2 - minor1, major2 - major1);
        std::int64_t minor = minor1 * 1024;

        // Turning back along the same axis: the turning pixel gets a cap.
        if ((join.lastDir ^ kMask) == dir)
            caps |= swapped ? ThinStroker::kCapEnd : ThinStroker::kCapBegin;
        const std::int64_t round = inc > 0 ? 32 : 0;
        const bool axisAligned = std::llabs(inc) < (1 << 14);
        if (caps == 0 && join.lastDir == dir) {
            // Going on the way the last piece went, from where it ended (or from where a piece
            // too short to cover a pixel began): the first pixel is the row or column after
            // the last one set, so there is no bend to mend.
            const std::int64_t m = (major1 + 32) >> 6, ms = (major2 + 32) >> 6;
            if (m == ms) return false;
            minor += ((m * 64 + round - major1) * inc) >> 6;
            const std::int64_t end = swapped ? m : ms - 1;
            join.lastAxisAligned = axisAligned;
            join.lastX = Vertical ? (minor + (end - m) * inc) >> 16 : end;
            join.lastY = Vertical ? end : (minor + (end - m) * inc) >> 16;
            if constexpr (Checked)
                Plot<Vertical>(m, ms, minor, inc);
            else
                SetSome<Vertical>(m, ms, minor, inc);
            return true;
        }
        if (caps & ThinStroker::kCapBegin) {
            major1 -= 32;
            minor -= inc >> 1;
        }
        if (caps & ThinStroker::kCapEnd) major2 += 32;

        std::int64_t m = (major1 + 32) >> 6;
        std::int64_t ms = (major2 + 32) >> 6;
        // The cap may have rounded the start one pixel back onto the previous piece's end.
        if ((caps & ThinStroker::kCapBegin) && join.hasLast &&
            (Vertical ? join.lastY : join.lastX) == m + 1)
            ++m;

        // Too short to cover a pixel: the join stays with the piece before.
        if (m == ms) return false;

        minor += ((m * 64 + round - major1) * inc) >> 6;
        std::int64_t firstMajor = m, firstMinor = minor >> 16;
        std::int64_t lastMajor = ms - 1, lastMinor = (minor + (ms - m - 1) * inc) >> 16;
        if (swapped) {
            std::swap(firstMajor, lastMajor);
            std::swap(firstMinor, lastMinor);
        }
        if (join.hasLast) {
            const std::int64_t prevMajor = Vertical ? join.lastY : join.lastX;
            const std::int64_t prevMinor = Vertical ? join.lastX : join.lastY;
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
            } else if (join.lastDir != dir &&
                       ((axisAligned && join.lastAxisAligned && prevMinor != (minor >> 16)) ||
                        dMajor > 1 || dMinor > 1)) {
                // A bend would leave a gap: one more pixel at the start closes it.
                if (swapped) {
                    ++ms;
                } else {
                    --m;
                    minor -= inc;
                }
            } else if (join.lastDir == dir && dMajor > 1 && dMinor <= 1) {
                minor += inc >> 1;
                lastMinor = swapped ? (minor >> 16) : ((minor + (ms - m - 1) * inc) >> 16);
            }
        }
        join.lastDir = dir;
        join.lastAxisAligned = axisAligned;
        if constexpr (Checked)
            Plot<Vertical>(m, ms, minor, inc);
        else
            Set<Vertical>(m, ms, minor, inc);
        join.hasLast = true;
        join.lastX = Vertical ? lastMinor : lastMajor;
        join.lastY = Vertical ? lastMajor : lastMinor;
        return true;
    }

    // Sets the pixels major = m .. ms-1, minor = (minor + k inc) >> 16, that lie on the canvas.
    template <bool Vertical>
    void Plot(std::int64_t m, std::int64_t ms, std::int64_t minor, std::int64_t inc) {
        const std::int64_t majorBegin = Vertical ? canvas.top : canvas.left;
        const std::int64_t minorBegin = Vertical ? canvas.left : canvas.top;
        const std::int64_t majorEnd = Vertical ? canvas.height : canvas.width;
        const std::int64_t minorEnd = Vertical ? canvas.width : canvas.height;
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
    HORODISK_HOT void Set(std::int64_t j0, std::int64_t j1, std::int64_t minor, std::int64_t inc) {
        if (j1 > j0) SetSome<Vertical>(j0, j1, minor, inc);
    }
    // The same for at least one pixel.
    template <bool Vertical>
    HORODISK_HOT void SetSome(std::int64_t j0, std::int64_t j1, std::int64_t minor,
                              std::int64_t inc) {
        SetRun<Vertical>(canvas.pixels, canvas.stride, pixel, j0, j1, minor, inc);
    }

    // The pieces from piece i on (from (x, y) to point i) that go on the way the last one
    // went, with no cap: what Run does for each of them, in a loop of their own. Nearly
    // every piece of an arc is one, and one at a time each paid for the choice of its axis
    // and direction, the tests for a join and the join's last pixel. Stops at piece `last`
    // or at the first that turns, and returns its number; the join is that of the last
    // piece that set pixels.
    template <bool Vertical, bool Swapped, bool Checked>
    std::size_t GoOn(const std::int32_t* xy, std::size_t i, std::size_t last, std::int64_t& x,
                     std::int64_t& y) {
        std::int64_t major = Vertical ? y : x, minorAt = Vertical ? x : y;
        // The row or column where the next piece's start rounds to.
        std::int64_t startCell = (major + 32) >> 6;
        bool set = false;
        std::int64_t setM = 0, setMs = 0, setMinor = 0, setInc = 0;
        std::uint32_t* const pixels = canvas.pixels;
        const std::ptrdiff_t stride = canvas.stride;
        const std::uint32_t ink = pixel;
        const std::int32_t* at = xy + 2 * i;
        const std::int32_t* const stop = xy + 2 * last;
        for (; at != stop; at += 2) {
            const std::int64_t major2 = Vertical ? at[1] : at[0];
            const std::int64_t minor2 = Vertical ? at[0] : at[1];
            const std::int64_t dMajor = major2 - major, dMinor = minor2 - minorAt;
            const std::int64_t aMinor = std::llabs(dMinor);
            // The direction Fixed would choose: the longer axis (x on a tie), and along it
            // the way of travel (forward when the piece has no length).
            const bool same = Vertical
                                  ? (Swapped ? -dMajor > aMinor : dMajor > aMinor)
                                  : (Swapped ? dMajor < 0 && -dMajor >= aMinor : dMajor >= aMinor);
            if (!same) break;
            const std::int64_t endCell = (major2 + 32) >> 6;
            if (endCell == startCell) continue;  // covers no pixel: the next starts here too
            // Run's piece from its lower major end: the start, or the end when travelling
            // backwards.
            const std::int64_t lowMajor = Swapped ? major2 : major;
            const std::int64_t lowMinor = Swapped ? minor2 : minorAt;
            const std::int64_t m = Swapped ? endCell : startCell;
            const std::int64_t ms = Swapped ? startCell : endCell;
            const std::int64_t inc = Swapped ? Slope(-dMinor, -dMajor) : Slope(dMinor, dMajor);
            const std::int64_t round = inc > 0 ? 32 : 0;
            const std::int64_t minor = lowMinor * 1024 + (((m * 64 + round - lowMajor) * inc) >> 6);
            if constexpr (Checked)
                Plot<Vertical>(m, ms, minor, inc);
            else
                SetRun<Vertical>(pixels, stride, ink, m, ms, minor, inc);
            set = true;
            setM = m, setMs = ms, setMinor = minor, setInc = inc;
            major = major2, minorAt = minor2, startCell = endCell;
        }
        x = Vertical ? minorAt : major;
        y = Vertical ? major : minorAt;
        if (set) {
            const std::int64_t end = Swapped ? setM : setMs - 1;
            const std::int64_t endMinor = (setMinor + (end - setM) * setInc) >> 16;
            join.lastAxisAligned = std::llabs(setInc) < (1 << 14);
            join.lastX = Vertical ? endMinor : end;
            join.lastY = Vertical ? end : endMinor;
        }
        return static_cast<std::size_t>(at - xy) / 2;
    }

    // A polyline's pieces; a piece that covers no pixel leaves the next one starting where
    // it started.
    template <bool Checked>
    void Polyline(const std::int32_t* xy, std::size_t n) {
        std::int64_t x = xy[0], y = xy[1];
        int caps = ThinStroker::kCapBegin;
        for (std::size_t i = 1; i < n; ++i) {
            // Between the capped first and last pieces, the run of pieces that go on.
            if (i > 1 && i + 1 < n) {
                switch (join.lastDir) {
                    case kLeftToRight:
                        i = GoOn<false, false, Checked>(xy, i, n - 1, x, y);
                        break;
                    case kRightToLeft:
                        i = GoOn<false, true, Checked>(xy, i, n - 1, x, y);
                        break;
                    case kTopToBottom:
                        i = GoOn<true, false, Checked>(xy, i, n - 1, x, y);
                        break;
                    case kBottomToTop:
                        i = GoOn<true, true, Checked>(xy, i, n - 1, x, y);
                        break;
                    default:
                        break;
                }
            }
            if (i == n - 1) caps |= ThinStroker::kCapEnd;
            const std::int64_t x2 = xy[2 * i], y2 = xy[2 * i + 1];
            if (Fixed<Checked>(x, y, x2, y2, caps)) x = x2, y = y2;
            caps = ThinStroker::kNoCaps;
        }
    }
};

}  // namespace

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
    Tracer t{canvas_, pixel_, join_};
    const bool covered = t.Fixed<true>(x1, y1, x2, y2, caps);
    join_ = t.join;
    return covered;
}

void ThinStroker::FixedPolyline(const std::int32_t* xy, std::size_t n) {
    if (n < 2) return;
    Box box{xy[0], xy[1], xy[0], xy[1]};
    for (std::size_t i = 1; i < n; ++i) {
        box.x0 = std::min(box.x0, xy[2 * i]), box.x1 = std::max(box.x1, xy[2 * i]);
        box.y0 = std::min(box.y0, xy[2 * i + 1]), box.y1 = std::max(box.y1, xy[2 * i + 1]);
    }
    FixedPolyline(xy, n, box);
}

void ThinStroker::FixedPolyline(const std::int32_t* xy, std::size_t n, const Box& box) {
    if (n < 2) return;
    Tracer t{canvas_, pixel_, join_};
    // A polyline whose every pixel lies on the canvas needs no test per piece: the pixels lie
    // within a pixel and a half of the ends' box along either axis (caps, the rounding of the
    // minor position, the pixel that closes a bend), so three pixels' room is enough.
    constexpr int kRoom = 3;
    if ((box.x0 >> 6) - kRoom >= canvas_.left && (box.x1 >> 6) + kRoom < canvas_.width &&
        (box.y0 >> 6) - kRoom >= canvas_.top && (box.y1 >> 6) + kRoom < canvas_.height)
        t.Polyline<false>(xy, n);
    else
        t.Polyline<true>(xy, n);
    join_ = t.join;
}

std::int32_t* ThinStroker::Scratch(std::size_t n) {
    thread_local std::vector<std::int32_t> buffer;
    if (buffer.size() < 2 * n) buffer.resize(2 * n);
    return buffer.data();
}

bool ThinStroker::FixedPoints(const float* xy, std::size_t n, double sx, double sy,
                              std::int32_t* out) {
    if (n == 0) return true;
    Box box;
    return FixedPoints(xy, n, sx, sy, out, box);
}

bool ThinStroker::FixedPoints(const float* xy, std::size_t n, double sx, double sy,
                              std::int32_t* out, Box& box) {
    // v * sx * 64 is v * (sx * 64) to the bit: a factor of 64 changes no rounding.
#if defined(__SSE2__)
    // A point's x and y in the two lanes of a register, each as Floor32 has it: truncated,
    // then one less where that went up. Compilers leave the plain loop below scalar, with a
    // branch per point, and it cost a tenth of a redraw. Two points a turn, and the box
    // found in the same turn rather than by a pass of its own: the box of the scaled
    // positions, as floor keeps their order, floors to the box of the results. Every point
    // lies within the guard when the box does and none is no number; else the results mean
    // nothing and the answer is false.
    const __m128d scale = _mm_set_pd(sy * 64, sx * 64);
    const auto scaled = [&](__m128 pair) { return _mm_mul_pd(_mm_cvtps_pd(pair), scale); };
    const auto loadPair = [](const float* at) {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
    };
    const __m128d first = scaled(loadPair(xy));
    __m128d low = first, high = first;
    __m128d noNumber = _mm_cmpunord_pd(first, first);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128 four = _mm_loadu_ps(xy + 2 * i);
        const __m128d a = scaled(four), b = scaled(_mm_movehl_ps(four, four));
        low = _mm_min_pd(low, _mm_min_pd(a, b));
        high = _mm_max_pd(high, _mm_max_pd(a, b));
        noNumber = _mm_or_pd(noNumber, _mm_cmpunord_pd(a, b));
        const __m128i ta = _mm_cvttpd_epi32(a), tb = _mm_cvttpd_epi32(b);
        const __m128d upA = _mm_cmpgt_pd(_mm_cvtepi32_pd(ta), a);
        const __m128d upB = _mm_cmpgt_pd(_mm_cvtepi32_pd(tb), b);
        // The four lanes' 64-bit masks as four 32-bit -1 or 0.
        const __m128 less =
            _mm_shuffle_ps(_mm_castpd_ps(upA), _mm_castpd_ps(upB), _MM_SHUFFLE(2, 0, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         _mm_add_epi32(_mm_unpacklo_epi64(ta, tb), _mm_castps_si128(less)));
    }
    if (i < n) {
        const __m128d f = scaled(loadPair(xy + 2 * i));
        low = _mm_min_pd(low, f);
        high = _mm_max_pd(high, f);
        noNumber = _mm_or_pd(noNumber, _mm_cmpunord_pd(f, f));
        const __m128i t = _mm_cvttpd_epi32(f);
        const __m128i up = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), f));
        // The two lanes' masks (64 bits each) as two 32-bit -1 or 0 beside each other.
        const __m128i less = _mm_shuffle_epi32(up, _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * i), _mm_add_epi32(t, less));
    }
    double lo[2], hi[2];
    _mm_storeu_pd(lo, low);
    _mm_storeu_pd(hi, high);
    const double g = kGuard * 64;
    if (_mm_movemask_pd(noNumber) != 0 || !(lo[0] >= -g && lo[1] >= -g && hi[0] <= g && hi[1] <= g))
        return false;
    const auto floorOf = [](double f) {
        const auto t = static_cast<std::int32_t>(f);
        return t - (t > f);
    };
    box = {floorOf(lo[0]), floorOf(lo[1]), floorOf(hi[0]), floorOf(hi[1])};
    return true;
#elif defined(__wasm_simd128__)
    // The browser's build: the same two points a turn in WebAssembly's vectors. Within the
    // guard a floored position is a whole number that fits in 32 bits, so the saturating
    // conversion gives Floor32's answer exactly; outside it, or for no number, the answer
    // is false as above.
    const v128_t scale = wasm_f64x2_make(sx * 64, sy * 64);
    const auto scaled = [&](v128_t pair) {
        return wasm_f64x2_mul(wasm_f64x2_promote_low_f32x4(pair), scale);
    };
    const auto floored = [](v128_t f) {
        return wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_floor(f));
    };
    const v128_t first = scaled(wasm_v128_load64_zero(xy));
    v128_t low = first, high = first;
    v128_t noNumber = wasm_f64x2_ne(first, first);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const v128_t four = wasm_v128_load(xy + 2 * i);
        const v128_t a = scaled(four), b = scaled(wasm_i64x2_shuffle(four, four, 1, 1));
        low = wasm_f64x2_pmin(low, wasm_f64x2_pmin(a, b));
        high = wasm_f64x2_pmax(high, wasm_f64x2_pmax(a, b));
        noNumber = wasm_v128_or(noNumber, wasm_v128_or(wasm_f64x2_ne(a, a), wasm_f64x2_ne(b, b)));
        wasm_v128_store(out + 2 * i, wasm_i32x4_shuffle(floored(a), floored(b), 0, 1, 4, 5));
    }
    if (i < n) {
        const v128_t f = scaled(wasm_v128_load64_zero(xy + 2 * i));
        low = wasm_f64x2_pmin(low, f);
        high = wasm_f64x2_pmax(high, f);
        noNumber = wasm_v128_or(noNumber, wasm_f64x2_ne(f, f));
        wasm_v128_store64_lane(out + 2 * i, floored(f), 0);
    }
    const double lo[2] = {wasm_f64x2_extract_lane(low, 0), wasm_f64x2_extract_lane(low, 1)};
    const double hi[2] = {wasm_f64x2_extract_lane(high, 0), wasm_f64x2_extract_lane(high, 1)};
    const double g = kGuard * 64;
    if (wasm_v128_any_true(noNumber) || !(lo[0] >= -g && lo[1] >= -g && hi[0] <= g && hi[1] <= g))
        return false;
    box = {
        static_cast<std::int32_t>(std::floor(lo[0])), static_cast<std::int32_t>(std::floor(lo[1])),
        static_cast<std::int32_t>(std::floor(hi[0])), static_cast<std::int32_t>(std::floor(hi[1]))};
    return true;
#else
    bool inside = true;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xy[2 * i] * sx, y = xy[2 * i + 1] * sy;
        const bool in = InGuard(x) & InGuard(y);
        inside = inside & in;
        out[2 * i] = Floor32(in ? x : 0);
        out[2 * i + 1] = Floor32(in ? y : 0);
        if (i == 0) box = {out[0], out[1], out[0], out[1]};
        box.x0 = std::min(box.x0, out[2 * i]), box.x1 = std::max(box.x1, out[2 * i]);
        box.y0 = std::min(box.y0, out[2 * i + 1]), box.y1 = std::max(box.y1, out[2 * i + 1]);
    }
    return inside;
#endif
}

}  // namespace horodisk::raster
