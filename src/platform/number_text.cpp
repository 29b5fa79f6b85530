#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/number_text_exact.h"
#include "platform/types.h"

// Emscripten's C++ library has integer std::to_chars/std::from_chars only; there the
// exact conversions of number_text_exact stand in for the floating-point ones
// (-DHORODISK_STD_FLOAT_CHARCONV=0 chooses them anywhere).
#if !defined(HORODISK_STD_FLOAT_CHARCONV)
#if defined(__cpp_lib_to_chars)
#define HORODISK_STD_FLOAT_CHARCONV 1
#else
#define HORODISK_STD_FLOAT_CHARCONV 0
#endif
#endif

namespace horodisk {

namespace {

// The significant digits of a finite value (15 unless asked) and its decimal exponent:
// |value| ~= d0.d1d2... x 10^exponent, rounded to nearest (a tie to even).
struct Decimal15 {
    bool negative = false;
    std::string digits;  // exactly that many digits; all zero for a zero
    int exponent = 0;
};

#if HORODISK_STD_FLOAT_CHARCONV
// std::to_chars ignores the locale, and with a precision it rounds exactly as the exact
// conversion does, so both builds get the same digits.
// to_chars's scientific text ("-1.25e-07") as digits and exponent.
Decimal15 FromScientific(std::string_view text) {
    Decimal15 d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char ch : text.substr(0, e))
        if (ch != '.') d.digits.push_back(ch);
    std::string_view exp = text.substr(e + 1);
    const bool expNegative = exp.front() == '-';
    exp.remove_prefix(1);  // to_chars always writes the exponent's sign
    std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
    if (expNegative) d.exponent = -d.exponent;
    return d;
}

Decimal15 ToDecimal15(double value, int significant = 15) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    return FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}
#else
Decimal15 ToDecimal15(double value, int significant = 15) {
    exact::Digits d = exact::ToDigits(value, significant);
    return {d.negative, std::move(d.digits), d.exponent};
}
#endif

bool AllZero(std::string_view digits) {
    return digits.find_first_not_of('0') == digits.npos;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

int DecimalsOf(std::string_view pattern) {
    const std::size_t dot = pattern.find('.');
    return dot == pattern.npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Length of the longest prefix of text of the form
// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits]; 0 when there is none.
std::size_t NumberPrefix(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

#if !HORODISK_STD_FLOAT_CHARCONV
// A plain decimal of digits below 2^53 and at most 22 decimals, as every number a save
// writes between 1E-04 and 1E+15 is: both the digits and the power of ten are exact
// doubles, so the one correctly rounded division is the double nearest to the text.
std::optional<double> ByOneDivision(std::string_view number) {
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    int decimals = 0;
    bool point = false;
    for (const char ch : number) {
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(ch)) return std::nullopt;  // an exponent: the long way
        const auto d = static_cast<std::uint64_t>(ch - '0');
        if (digits > (kExact - d) / 10) return std::nullopt;
        digits = digits * 10 + d;
        decimals += point;
        if (decimals > 22) return std::nullopt;
    }
    return static_cast<double>(digits) / kPowersOfTen[decimals];
}
#endif

// Converts a text of the NumberPrefix form. Overflow gives +-inf, underflow +-0.
double ConvertNumber(std::string_view number) {
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
#if HORODISK_STD_FLOAT_CHARCONV
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the magnitude of the text: the exponent
        // plus the place of the first non-zero digit relative to the point.
        const std::size_t e = number.find_first_of("eE");
        const std::string_view mantissa = number.substr(0, e);
        long long exponent = 0;
        if (e != number.npos) {
            std::string_view exp = number.substr(e + 1);
            bool expNegative = false;
            if (exp.front() == '+' || exp.front() == '-') {
                expNegative = exp.front() == '-';
                exp.remove_prefix(1);
            }
            for (char ch : exp) {
                exponent = exponent * 10 + (ch - '0');
                if (exponent > 1'000'000'000) break;  // far beyond any double
            }
            if (expNegative) exponent = -exponent;
        }
        const std::size_t dot = mantissa.find('.');
        const std::size_t intLen = dot == mantissa.npos ? mantissa.size() : dot;
        const std::size_t first = mantissa.find_first_not_of("0.");
        long long place = first == mantissa.npos ? 0
                          : first < intLen       ? static_cast<long long>(intLen - first)
                                                 : -static_cast<long long>(first - intLen - 1);
        value = exponent + place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
#else
    // The exact conversion is long; most texts need only the one division.
    const std::optional<double> quick = ByOneDivision(number);
    const double value = quick ? *quick : exact::ToDouble(number);
#endif
    return negative ? -value : value;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    const int decimals = DecimalsOf(pattern);
    const Decimal15 d = ToDecimal15(value);

    // Keep the digits down to the pattern's last decimal; the first digit dropped
    // decides, a 5 rounding away from zero.
    const int keep = d.exponent + 1 + decimals;
    std::string kept;
    if (keep > 0) {
        kept = d.digits.substr(0, static_cast<std::size_t>(std::min(keep, 15)));
        if (keep > 15) kept.append(static_cast<std::size_t>(keep - 15), '0');
    }
    if (keep >= 0 && keep < 15 && d.digits[static_cast<std::size_t>(keep)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[i--] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // kept is now the whole number value x 10^decimals.
    if (kept.size() < static_cast<std::size_t>(decimals) + 1)
        kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
    std::string intPart = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    const std::string fracPart = kept.substr(intPart.size());
    const std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == intPart.npos ? "0" : intPart.substr(nz);

    std::string out;
    if (d.negative && !AllZero(kept)) out.push_back('-');  // never "-0"
    out += intPart;
    if (decimals > 0) {
        out.push_back('.');
        out += fracPart;
    }
    return out;
}

std::int16_t CInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767) return 32767;
    if (value <= -32768) return -32768;
    const double f = std::floor(value);
    const double frac = value - f;  // exact for this range
    double r = f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2) != 0)) r = f + 1;
    return static_cast<std::int16_t>(r);
}

std::int16_t Degrees(double radians) {
    return CInt(radians * 180 / kPi);
}

double Val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    text.remove_prefix(i);
    const std::size_t n = NumberPrefix(text);
    return n == 0 ? 0.0 : ConvertNumber(text.substr(0, n));
}

std::string FileDigitsText(bool negative, std::string digits, int exponent) {
    digits.erase(digits.find_last_not_of('0') + 1);  // the first digit is never 0
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int e = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (e < 10) out.push_back('0');
        out += std::to_string(e);
    } else if (exponent < 0) {
        out += ".";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return out;
}

std::string FileDigitsText(double value, int significant) {
    const Decimal15 d = ToDecimal15(value, significant);
    return FileDigitsText(d.negative, d.digits, d.exponent);
}

std::optional<ShortText> ShortestFileDigitsText(double value) {
#if HORODISK_STD_FLOAT_CHARCONV
    if (!std::isfinite(value) || value == 0) return std::nullopt;
    // "-d.ddde-XX" from the library, laid out again as FileDigitsText lays digits out.
    char sci[32];
    const char* end =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    ShortText t;
    const auto put = [&t](char c) { t.chars[t.size++] = c; };
    if (*p == '-') put(*p++);
    char digits[20];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    ++p;
    const bool expNegative = *p++ == '-';
    int exponent = 0;
    for (; p != end; ++p) exponent = exponent * 10 + (*p - '0');
    if (expNegative) exponent = -exponent;
    if (exponent < -4 || exponent >= 15) {
        put(digits[0]);
        if (count > 1) put('.');
        for (int k = 1; k < count; ++k) put(digits[k]);
        put('E');
        put(expNegative ? '-' : '+');
        const int e = std::abs(exponent);
        if (e >= 100) put(static_cast<char>('0' + e / 100));
        put(static_cast<char>('0' + e / 10 % 10));
        put(static_cast<char>('0' + e % 10));
    } else if (exponent < 0) {
        put('.');
        for (int k = 0; k < -exponent - 1; ++k) put('0');
        for (int k = 0; k < count; ++k) put(digits[k]);
    } else {
        for (int k = 0; k < count || k <= exponent; ++k) {
            if (k == exponent + 1) put('.');
            put(k < count ? digits[k] : '0');
        }
    }
    return t;
#else
    (void)value;
    return std::nullopt;
#endif
}

std::string FileFloat(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";  // also for -0
    const Decimal15 d = ToDecimal15(value);
    return FileDigitsText(d.negative, d.digits, d.exponent);
}

std::optional<double> ParseFileFloat(std::string_view field) {
#if HORODISK_STD_FLOAT_CHARCONV
    // from_chars reads the NumberPrefix form after a sign, and also infinities and NaNs,
    // which begin with a letter: a whole field it reads is a number of that form.
    std::string_view unsigned_ = field;
    if (!unsigned_.empty() && (unsigned_.front() == '+' || unsigned_.front() == '-'))
        unsigned_.remove_prefix(1);
    if (unsigned_.empty() || !(IsDigit(unsigned_.front()) || unsigned_.front() == '.'))
        return std::nullopt;
    double read = 0;
    const auto res = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), read,
                                     std::chars_format::general);
    if (res.ptr != unsigned_.data() + unsigned_.size()) return std::nullopt;
    if (res.ec == std::errc()) {
        const double value = field.front() == '-' ? -read : read;
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    // Out of range: the long way tells overflow from underflow.
#endif
    if (field.empty() || NumberPrefix(field) != field.size()) return std::nullopt;
    const double value = ConvertNumber(field);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int16_t> ParseFileInt(std::string_view field) {
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) return std::nullopt;
    long value = 0;
    for (char ch : field) {
        if (!IsDigit(ch)) return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace horodisk
