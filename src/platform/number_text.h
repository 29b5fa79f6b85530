#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace horodisk {

// Number patterns of the log and the read-outs: "0.00", "0.000", "###0", "0".
// Rounds half away from zero on the decimal value (2.675 -> "2.68"); a negative
// value that rounds to zero prints without its sign.
std::string Format(double value, std::string_view pattern);

// Nearest 16-bit integer, a half to the even neighbour (0.5 -> 0, 1.5 -> 2).
std::int16_t CInt(double value);

// Whole degrees of an angle in radians, as shown everywhere: CInt(angle * 180 / pi).
std::int16_t Degrees(double radians);

// The longest leading decimal number of a text (blanks skipped); 0 when there is none.
// "2abc" -> 2, "  -1.5e1x" -> -15, "abc" -> 0, "." -> 0.
double Val(std::string_view text);

// Sketch-file text of a float: at most 15 significant digits, no leading zero
// before the point (.5, -.25), integral values bare (99), exponent form for very
// small or large magnitudes (1.5E-07, 2E+16). Always a full stop.
std::string FileFloat(double value);
// The same layout for a decimal given as its significant digits (the first not 0) and the
// power of ten of the first: negative, "15", -1 -> "-.15".
std::string FileDigitsText(bool negative, std::string digits, int exponent);
// A finite, non-zero value rounded to `significant` digits (1 to 17) in that layout.
std::string FileDigitsText(double value, int significant);
// A number's text held without allocating, for readers that only compare it.
struct ShortText {
    std::array<char, 32> chars{};
    std::size_t size = 0;
    std::string_view view() const { return {chars.data(), size}; }
};
// The fewest significant digits (at most 17) that read back to a finite, non-zero value, in
// that layout; nullopt where the C++ library has no shortest conversion (Emscripten's).
std::optional<ShortText> ShortestFileDigitsText(double value);
// Reads every form FileFloat writes, with or without the leading zero; nullopt
// unless the whole field is a finite number.
std::optional<double> ParseFileFloat(std::string_view field);
// A 16-bit integer field, nullopt when out of range or not an integer.
std::optional<std::int16_t> ParseFileInt(std::string_view field);

}  // namespace horodisk
