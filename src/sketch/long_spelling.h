#pragma once
#include <cstdint>
#include <optional>

namespace horodisk {

// Exact decisions about decimals of up to 18 digits, digits x 10^scale with |scale| at most
// kMaxExactScale, made with fixed-width integers (two 64-bit words) instead of big ones: the
// section reader's check of 16- and 17-digit numbers, which a C++ library without
// floating-point to_chars (Emscripten's) could otherwise only make by big-integer conversions.
inline constexpr int kMaxExactScale = 27;

// The double nearest to digits x 10^scale (a tie to the even one), for 0 < digits < 10^18;
// nullopt outside that range.
std::optional<double> NearestDouble(std::uint64_t digits, int scale);

// Whether the decimal digits x 10^scale with `count` (16 or 17) significant digits, the last
// not 0, is the one ExactFloatText writes for `magnitude`, the positive double nearest to it:
// the digits are `magnitude` rounded to `count` digits, and neither 15 digits nor (for 17)
// 16 read back to it. Undecided for a magnitude that is a power of two, whose neighbours are
// not equally far, or outside the range above; the caller then asks the slow conversions.
enum class Spelling : std::uint8_t { Writers, Other, Undecided };
Spelling LongSpelling(std::uint64_t digits, int count, int scale, double magnitude);

}  // namespace horodisk
