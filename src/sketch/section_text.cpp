#include "sketch/section_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/number_text.h"
#include "sketch/digit_run.h"
#include "sketch/long_spelling.h"

namespace horodisk {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool StandsForItself(unsigned char c) {
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '%';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // small letters too: one text per value
}

std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The layout of FileFloat, for any number of digits.
std::string DigitsText(double value, int significant) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return FileDigitsText(value, significant);
}

}  // namespace

std::string QuoteText(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (StandsForItself(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> UnquoteText(std::string_view inside, std::size_t maxBytes) {
    std::string out;
    if (!UnquoteTextInto(inside, maxBytes, out)) return std::nullopt;
    return out;
}

bool UnquoteTextInto(std::string_view inside, std::size_t maxBytes, std::string& out) {
    out.clear();
    out.reserve(std::min(inside.size(), maxBytes));
    std::size_t i = 0;
    while (i < inside.size()) {
        // A run of bytes that stand for themselves goes in whole.
        std::size_t run = i;
        while (run < inside.size() && StandsForItself(static_cast<unsigned char>(inside[run])))
            ++run;
        if (run > i) {
            if (run - i > maxBytes - out.size()) return false;
            out.append(inside.substr(i, run - i));
            i = run;
            continue;
        }
        if (out.size() >= maxBytes || inside[i] != '%' || inside.size() - i < 3) return false;
        const int hi = HexValue(inside[i + 1]), lo = HexValue(inside[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const auto byte = static_cast<unsigned char>(hi * 16 + lo);
        if (StandsForItself(byte)) return false;
        out += static_cast<char>(byte);
        i += 3;
    }
    return true;
}

namespace {

// A normal value that is not a power of two lies in the middle of the decimals that read
// back to it. Then, for n at least the shortest digits' count, the n-digit decimal nearest
// to it reads back and is the shortest one; and a shortest of 15 digits or fewer is the
// nearest 15-digit decimal, since 15 digits are finer than half the value's spacing. So the
// fewest of 15, 16 or 17 digits that read back are the shortest digits, found in one step.
bool HasShortestForm(double value) {
    constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
    return std::fpclassify(value) == FP_NORMAL && (BitsOf(value) & kMantissa) != 0;
}

// The search, where the shortest digits may not be the answer or cannot be had.
std::string SearchedFloatText(double value) {
    for (int n = 15; n < 17; ++n) {
        std::string text = DigitsText(value, n);
        const auto back = ParseFileFloat(text);
        if (back && BitsOf(*back) == BitsOf(value)) return text;
    }
    return DigitsText(value, 17);  // 17 digits always read back
}

// The decimal that text spells as FileDigitsText lays decimals out ([-] digits [. digits]
// [E sign digits]), when it has at most 15 significant digits: those digits padded to 15
// and the exponent of the first; nullopt for another form or more digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
std::optional<Decimal> FifteenDigitsOf(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    std::string all;
    int wholeDigits = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || all.size() >= 32) return std::nullopt;
        all += c;
        if (!point) ++wholeDigits;
    }
    int exponent = 0;
    if (i < text.size()) {
        if (++i == text.size() || (text[i] != '+' && text[i] != '-')) return std::nullopt;
        const bool negativeExponent = text[i++] == '-';
        if (i == text.size() || text.size() - i > 3) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos || all.size() - first > 15) return std::nullopt;
    d.digits = all.substr(first);
    d.digits.resize(15, '0');
    d.exponent = wholeDigits - static_cast<int>(first) - 1 + exponent;
    return d;
}

// The decimal a text spells when it is laid out exactly as FileDigitsText lays decimals
// out, read in one pass without allocating: the sign, the significant digits (at most 18) as
// a number and the power of ten of the first; nullopt for a text of any other layout (or
// more digits). That layout, for digits d (the first and the last not 0) of n and E:
//   E < -4 or E >= 15:  [-] d0 [. d1 ... d(n-1)] E sign two digits, or three from 100
//   -4 <= E < 0:        [-] . (-E - 1 zeros) d
//   0 <= E < 15:        [-] d0 ... dE [. the rest], or d and zeros up to E + 1 digits
struct Spelled {
    bool negative = false;
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};
std::optional<Spelled> LaidOutDigitsOf(std::string_view text) {
    Spelled s;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        s.negative = true;
        ++i;
    }
    // The mantissa: whole digits, then perhaps a point and fraction digits; zeros before the
    // first other digit are not significant, nor (for the value) those after the last.
    const std::size_t begin = i;
    while (i < text.size() && text[i] == '0') ++i;
    int leadingZeros = static_cast<int>(i - begin);
    i = ReadDigitRun(text, i, s.digits, s.count, 18);
    if (i == std::string_view::npos) return std::nullopt;
    const int whole = static_cast<int>(i - begin);
    int fraction = 0;
    const bool point = i < text.size() && text[i] == '.';
    if (point) {
        const std::size_t start = ++i;
        if (s.count == 0)
            while (i < text.size() && text[i] == '0') ++i;
        if (s.count == 0) leadingZeros += static_cast<int>(i - start);
        i = ReadDigitRun(text, i, s.digits, s.count, 18);
        if (i == std::string_view::npos) return std::nullopt;
        fraction = static_cast<int>(i - start);
    }
    if (i < text.size() && text[i] != 'E') return std::nullopt;
    if (s.count == 0) return std::nullopt;
    if (point && fraction == 0) return std::nullopt;
    int trailingZeros = 0;
    while (s.digits % 10 == 0) {
        s.digits /= 10;
        ++trailingZeros;
    }
    s.count -= trailingZeros;
    const int n = s.count;
    if (i == text.size()) {  // no exponent
        s.exponent = whole - leadingZeros - 1;
        const int e = s.exponent;
        if (e < -4 || e >= 15) return std::nullopt;
        if (e < 0) {
            if (whole != 0 || leadingZeros != -e - 1 || trailingZeros != 0) return std::nullopt;
        } else if (leadingZeros != 0 || whole != e + 1) {
            return std::nullopt;
        } else if (point ? (trailingZeros != 0 || fraction != n - whole) : n > whole) {
            return std::nullopt;
        }
        return s;
    }
    // The exponent form: one digit before the point, the point only before more digits.
    if (whole != 1 || leadingZeros != 0 || trailingZeros != 0 || point != (n > 1))
        return std::nullopt;
    ++i;
    if (text.size() - i < 3 || text.size() - i > 4) return std::nullopt;
    const char sign = text[i++];
    if (sign != '+' && sign != '-') return std::nullopt;
    const std::size_t width = text.size() - i;
    int e = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        e = e * 10 + (text[i] - '0');
    }
    if (width != (e >= 100 ? 3u : 2u)) return std::nullopt;
    if (sign == '-') e = -e;
    if ((sign == '-') != (e < 0) || (e >= -4 && e < 15)) return std::nullopt;
    s.exponent = e;
    return s;
}

// The check of a 16- or 17-digit text in the writer's layout by exact integer comparisons
// (long_spelling.h): the value read, or nullopt for a text the writer would not write;
// Undecided, and no value, where those comparisons do not apply.
struct LongVerdict {
    Spelling spelling = Spelling::Undecided;
    double value = 0;
};
LongVerdict CheckLongSpelling(std::string_view text) {
    const std::optional<Spelled> s = LaidOutDigitsOf(text);
    if (!s || (s->count != 16 && s->count != 17)) return {};
    const int scale = s->exponent - s->count + 1;
    const std::optional<double> magnitude = NearestDouble(s->digits, scale);
    if (!magnitude) return {};
    return {LongSpelling(s->digits, s->count, scale, *magnitude),
            s->negative ? -*magnitude : *magnitude};
}

}  // namespace

std::string ExactFloatText(double value) {
    if (!std::isfinite(value)) return FileFloat(value);
    if (HasShortestForm(value))
        if (const std::optional<ShortText> text = ShortestFileDigitsText(value))
            return std::string(text->view());
    return SearchedFloatText(value);
}

std::optional<double> ParseExactFloat(std::string_view text) {
    // Long enough for 17 digits, a sign, a point and an exponent, or the zeros of 1E-05.
    if (text.empty() || text.size() > 32) return std::nullopt;
    // 16 and 17 digits, as most computed values need: decided without converting the value
    // to text, which costs a big-integer conversion where the library has no shortest digits.
    if (const LongVerdict v = CheckLongSpelling(text); v.spelling != Spelling::Undecided)
        return v.spelling == Spelling::Writers ? std::optional<double>(v.value) : std::nullopt;
    const auto value = ParseFileFloat(text);
    if (!value) return std::nullopt;
    if (std::isfinite(*value) && HasShortestForm(*value))
        if (const std::optional<ShortText> exact = ShortestFileDigitsText(*value))
            return exact->view() == text ? value : std::nullopt;
    // A normal double nearest to a decimal of at most 15 significant digits rounds back to
    // that decimal at 15 digits, which therefore read back: ExactFloatText's first try is the
    // text's own digits laid out. Comparing that layout spares the conversion of the value,
    // which without the library's shortest digits is a big-integer one for each number read.
    if (std::fpclassify(*value) == FP_NORMAL)
        if (const std::optional<Decimal> d = FifteenDigitsOf(text))
            return FileDigitsText(d->negative, d->digits, d->exponent) == text ? value
                                                                               : std::nullopt;
    if (ExactFloatText(*value) != text) return std::nullopt;
    return value;
}

}  // namespace horodisk
