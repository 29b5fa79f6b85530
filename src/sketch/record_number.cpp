#include "sketch/record_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/number_text.h"
#include "sketch/digit_run.h"

namespace horodisk {

namespace {

// A save writes a value with 15 significant digits. A value read from at most 15 of them
// (as every file the program writes has) is the double nearest to them, and rounding that
// double to 15 digits gives the same digits back: it reads back unchanged. Not so for
// subnormal values, which hold fewer digits, nor for -0, which a save writes as 0.
bool ReadsBackAsItIs(std::string_view text, double value) {
    if (value == 0) return !std::signbit(value);
    if (!(std::fabs(value) >= std::numeric_limits<double>::min())) return false;
    // The text is a number (ParseFileFloat took it): a sign, digits with at most one point,
    // then perhaps an exponent. Its significant digits run from the first that is not 0.
    const std::size_t exponent = std::min(text.find('e'), text.find('E'));
    std::string_view mantissa = text.substr(0, exponent);
    if (mantissa.front() == '-' || mantissa.front() == '+') mantissa.remove_prefix(1);
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return true;
    mantissa.remove_prefix(first);
    const bool point = mantissa.find('.') != std::string_view::npos;
    return mantissa.size() - point <= 15;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The run of digits at t[i], added to digits; zeros before the first other digit are not
// significant. The index after the run, or npos past 15 significant digits.
std::size_t ReadDigits(std::string_view t, std::size_t i, std::uint64_t& digits, int& significant) {
    if (digits == 0)
        while (i < t.size() && t[i] == '0') ++i;
    return ReadDigitRun(t, i, digits, significant, 15);
}

}  // namespace

// Those digits and that power of ten are exact doubles, so one correctly rounded
// multiplication or division gives the double nearest to the text, which is what
// ParseFileFloat reads; and the value, normal or +0, reads back as it is.
std::optional<RecordNumber> ReadQuickRecordNumber(std::string_view t, std::size_t& used) {
    std::size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    i += negative;
    std::uint64_t digits = 0;
    int significant = 0;
    const std::size_t wholeStart = i;
    i = ReadDigits(t, i, digits, significant);
    if (i == std::string_view::npos) return std::nullopt;
    const bool whole = i > wholeStart;
    int decimals = 0;
    if (i < t.size() && t[i] == '.') {
        const std::size_t start = ++i;
        i = ReadDigits(t, i, digits, significant);
        if (i == std::string_view::npos || i == start) return std::nullopt;
        decimals = static_cast<int>(i - start);
    } else if (!whole) {
        return std::nullopt;
    }
    int exponent = 0;
    if (i < t.size() && t[i] == 'E') {
        if (t.size() - i < 3 || (t[i + 1] != '+' && t[i + 1] != '-')) return std::nullopt;
        const bool negativeExponent = t[i + 1] == '-';
        const std::size_t start = i + 2;
        for (i = start; i < t.size() && i - start < 3 && IsDigit(t[i]); ++i)
            exponent = exponent * 10 + (t[i] - '0');
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    used = i;
    if (digits == 0) return RecordNumber{negative ? -0.0 : 0.0, !negative};
    const int power = exponent - decimals;
    if (power < -22 || power > 22) return std::nullopt;
    const double magnitude = power < 0 ? static_cast<double>(digits) / kPow10[-power]
                                       : static_cast<double>(digits) * kPow10[power];
    return RecordNumber{negative ? -magnitude : magnitude, true};
}

std::optional<RecordNumber> ReadRecordNumber(std::string_view field) {
    std::size_t used = 0;
    if (const std::optional<RecordNumber> quick = ReadQuickRecordNumber(field, used))
        if (used == field.size()) return quick;
    const std::optional<double> value = ParseFileFloat(field);
    if (!value) return std::nullopt;
    return RecordNumber{*value, ReadsBackAsItIs(field, *value)};
}

}  // namespace horodisk
