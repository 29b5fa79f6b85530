#include "sketch/long_spelling.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace horodisk {

namespace {

// Both g++ and clang (also for wasm32) have it; two 64-bit words are all it is.
__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t kLimit = 1'000'000'000'000'000'000;  // 10^18
constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;

constexpr std::array<std::uint64_t, kMaxExactScale + 1> kPow5 = [] {
    std::array<std::uint64_t, kMaxExactScale + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxExactScale; ++i) p[i] = p[i - 1] * 5;  // 5^27 < 2^63
    return p;
}();

// Exact up to 10^22; the rest only start the search below.
constexpr double kPow10[kMaxExactScale + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27};

int BitWidth(U128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 64 + std::bit_width(high)
                     : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x)));
}

// The sign of a x 2^shift - b.
int CompareShifted(U128 a, int shift, U128 b) {
    if (shift >= 0) {
        if (a == 0) return b == 0 ? 0 : -1;
        if (BitWidth(a) + shift > 128) return 1;  // b < 2^128
        a <<= shift;
    } else {
        if (b == 0) return 1;  // a > 0 here: a = 0 only with the zero digits no caller passes
        if (BitWidth(b) - shift > 128) return -1;
        b <<= -shift;
    }
    return (a > b) - (a < b);
}

// The sign of d x 10^q - b x 2^y, exactly, for d, b < 2^64 and |q| <= kMaxExactScale.
// With q >= 0 that is the sign of d 5^q 2^(q - y) - b; with q = -k, of d - b 5^k 2^(y + k).
// Each product of a 64-bit number and a power of 5 below 2^63 fits in 128 bits.
int CompareDecimal(std::uint64_t d, int q, std::uint64_t b, int y) {
    if (q >= 0) return CompareShifted(U128{d} * kPow5[q], q - y, b);
    return -CompareShifted(U128{b} * kPow5[-q], y - q, d);
}

// A normal positive double as m x 2^e, 2^52 <= m < 2^53.
struct Binary {
    std::uint64_t m;
    int e;
};
Binary Decompose(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    return {(bits & (kHidden - 1)) | kHidden, biased - 1075};
}

}  // namespace

// An approximation within a few units in the last place, then moved to the double whose
// rounding interval holds the decimal. The interval of v = m 2^e reaches up to the midpoint
// (2m + 1) 2^(e - 1) and down to (2m - 1) 2^(e - 1), or to (2^54 - 1) 2^(e - 2) when
// m = 2^52 (the double below is then half as far); a decimal on a midpoint goes to the
// double with the even m. The decimal lies between 10^-27 and 10^45, so every double on
// the way is normal.
std::optional<double> NearestDouble(std::uint64_t digits, int scale) {
    if (digits == 0 || digits >= kLimit || std::abs(scale) > kMaxExactScale) return std::nullopt;
    double v = static_cast<double>(digits);
    v = scale >= 0 ? v * kPow10[scale] : v / kPow10[-scale];
    for (int step = 0; step < 8; ++step) {
        const Binary b = Decompose(v);
        const int above = CompareDecimal(digits, scale, 2 * b.m + 1, b.e - 1);
        if (above > 0 || (above == 0 && (b.m & 1) != 0)) {
            v = std::nextafter(v, std::numeric_limits<double>::infinity());
            continue;
        }
        const int below = b.m == kHidden ? CompareDecimal(digits, scale, 4 * b.m - 1, b.e - 2)
                                         : CompareDecimal(digits, scale, 2 * b.m - 1, b.e - 1);
        if (below < 0 || (below == 0 && (b.m & 1) != 0)) {
            v = std::nextafter(v, 0.0);
            continue;
        }
        return v;
    }
    return std::nullopt;  // never: the first guess is at most a few steps away
}

// Why the test below is the writer's own. Let v = m 2^e (m > 2^52, so both neighbours are
// 2^e away) be the double nearest to G x 10^q, G of n = 16 or 17 digits. The decimals that
// read back to v are those of I = [(2m - 1) 2^(e - 1), (2m + 1) 2^(e - 1)], its ends included
// exactly when m is even (a tie goes to the even neighbour); I is symmetric about v. For each
// count c the writer rounds v to c digits (R_c, a tie to the even digit) and keeps the first
// of c = 15, 16, 17 that reads back. R_c is a c-digit decimal nearest to v, so it is in I
// whenever any c-digit decimal is; and a decimal of 15 digits is one of 16 as well. So the
// writer wrote G exactly when
//   (1) G = R_n(v): (2G - 1) 10^q <= 2v <= (2G + 1) 10^q, on an end only for an even G; and
//   (2) no decimal of n - 1 digits is in I.
// Given (1), |v - G 10^q| <= 10^q / 2, and G (n digits, the last not 0) is strictly between
// 10^(n-1) and 10^n, so v has G's decade, and with G = 10c + r (0 <= r < 10) the (n-1)-digit
// decimals nearest to v are 10c and 10(c + 1) (every other is more than 9.5 units away,
// farther than one of these): (2) holds when the nearer of the two is not in I. On a tie
// both are as far from v, and so both in I or neither. Every comparison is between a decimal
// d 10^q and a binary b 2^y with d < 2^58 and b < 2^55, which CompareDecimal makes exactly.
Spelling LongSpelling(std::uint64_t digits, int count, int scale, double magnitude) {
    if ((count != 16 && count != 17) || digits >= kLimit || std::abs(scale) > kMaxExactScale ||
        !(magnitude > 0) || std::fpclassify(magnitude) != FP_NORMAL)
        return Spelling::Undecided;
    const Binary b = Decompose(magnitude);
    if (b.m == kHidden) return Spelling::Undecided;
    const std::uint64_t g = digits;
    const bool evenG = (g & 1) == 0;

    // (1): 2v = m 2^(e + 1) against the halfway decimals on both sides of G.
    const int low = CompareDecimal(2 * g - 1, scale, b.m, b.e + 1);
    const int high = CompareDecimal(2 * g + 1, scale, b.m, b.e + 1);
    if (low > 0 || high < 0) return Spelling::Other;
    if ((low == 0 || high == 0) && !evenG) return Spelling::Other;

    // (2): the nearer of 10c and 10(c + 1), by v against their midpoint (2c + 1) 5.
    const std::uint64_t c = g / 10;
    const int side = CompareDecimal((2 * c + 1) * 5, scale, b.m, b.e);
    const std::uint64_t nearer = (side >= 0 ? c : c + 1) * 10;
    const int fromLow = CompareDecimal(nearer, scale, 2 * b.m - 1, b.e - 1);
    const int fromHigh = CompareDecimal(nearer, scale, 2 * b.m + 1, b.e - 1);
    const bool evenM = (b.m & 1) == 0;
    if (fromLow >= 0 && fromHigh <= 0 && (evenM || (fromLow != 0 && fromHigh != 0)))
        return Spelling::Other;
    return Spelling::Writers;
}

}  // namespace horodisk
