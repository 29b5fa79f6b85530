#include "sketch/section_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/number_text.h"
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
    out.reserve(std::min(inside.size(), maxBytes));
    std::size_t i = 0;
    while (i < inside.size()) {
        // A run of bytes that stand for themselves goes in whole.
        std::size_t run = i;
        while (run < inside.size() && StandsForItself(static_cast<unsigned char>(inside[run])))
            ++run;
        if (run > i) {
            if (run - i > maxBytes - out.size()) return std::nullopt;
            out.append(inside.substr(i, run - i));
            i = run;
            continue;
        }
        if (out.size() >= maxBytes || inside[i] != '%' || inside.size() - i < 3)
            return std::nullopt;
        const int hi = HexValue(inside[i + 1]), lo = HexValue(inside[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(hi * 16 + lo);
        if (StandsForItself(byte)) return std::nullopt;
        out += static_cast<char>(byte);
        i += 3;
    }
    return out;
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

// A text read as FileDigitsText lays decimals out, without allocating: the sign, the
// significant digits (at most 18) as a number and the power of ten of the first.
struct Spelled {
    bool negative = false;
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};
std::optional<Spelled> SpelledOf(std::string_view text) {
    Spelled s;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        s.negative = true;
        ++i;
    }
    int wholeDigits = 0, leadingZeros = 0, seen = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++seen;
        if (!point) ++wholeDigits;
        if (s.count == 0 && c == '0') {
            ++leadingZeros;
            continue;
        }
        if (++s.count > 18) return std::nullopt;
        s.digits = s.digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (s.count == 0) return std::nullopt;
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
    s.exponent = wholeDigits - leadingZeros - 1 + exponent;
    // Trailing zeros are no significant digits of the value (the layout writes none).
    while (s.digits % 10 == 0) {
        s.digits /= 10;
        --s.count;
    }
    return s;
}

// Whether text is FileDigitsText's layout of s, compared as it is written.
bool IsLaidOut(const Spelled& s, std::string_view text) {
    char digits[20];
    std::uint64_t rest = s.digits;
    for (int k = s.count; k-- > 0; rest /= 10) digits[k] = static_cast<char>('0' + rest % 10);
    ShortText t;
    const auto put = [&t](char c) {
        if (t.size < t.chars.size()) t.chars[t.size++] = c;
    };
    if (s.negative) put('-');
    const int e = s.exponent;
    if (e < -4 || e >= 15) {
        put(digits[0]);
        if (s.count > 1) put('.');
        for (int k = 1; k < s.count; ++k) put(digits[k]);
        put('E');
        put(e < 0 ? '-' : '+');
        const int a = std::abs(e);
        if (a >= 1000) return false;
        if (a >= 100) put(static_cast<char>('0' + a / 100));
        put(static_cast<char>('0' + a / 10 % 10));
        put(static_cast<char>('0' + a % 10));
    } else if (e < 0) {
        put('.');
        for (int k = 0; k < -e - 1; ++k) put('0');
        for (int k = 0; k < s.count; ++k) put(digits[k]);
    } else {
        for (int k = 0; k < s.count || k <= e; ++k) {
            if (k == e + 1) put('.');
            put(k < s.count ? digits[k] : '0');
        }
    }
    return t.view() == text;
}

// The check of a 16- or 17-digit text in the writer's layout by exact integer comparisons
// (long_spelling.h): the value read, or nullopt for a text the writer would not write;
// Undecided, and no value, where those comparisons do not apply.
struct LongVerdict {
    Spelling spelling = Spelling::Undecided;
    double value = 0;
};
LongVerdict CheckLongSpelling(std::string_view text) {
    const std::optional<Spelled> s = SpelledOf(text);
    if (!s || (s->count != 16 && s->count != 17) || !IsLaidOut(*s, text)) return {};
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
