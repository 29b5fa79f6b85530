#pragma once
#include <string>
#include <string_view>

// Exact decimal conversions of doubles with big-integer arithmetic, for C++
// libraries without floating-point std::to_chars/std::from_chars (Emscripten's).
// They round as those do (to nearest, a tie to even) and never read the locale,
// so both builds write and read the same texts.
namespace horodisk::exact {

// |value| rounded to `significant` (>= 1) decimal digits: value ~= d0.d1d2... x 10^exponent.
// A zero gives all-zero digits and exponent 0; `negative` is the sign bit (-0.0 too).
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
Digits ToDigits(double value, int significant);

// The double nearest to an unsigned decimal text of the form
// (digits [. [digits]] | . digits) [(e|E) [sign] digits], of any length.
// Too large gives infinity, too small 0.
double ToDouble(std::string_view number);

}  // namespace horodisk::exact
