#include "sketch/record_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/number_text.h"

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

// The forms FileFloat writes ([-] digits [. digits] or [-] . digits, then perhaps E, a sign
// and two or three digits) with at most 15 significant digits and a power of ten within
// 10^±22, in one pass. Those digits and that power are exact doubles, so one correctly
// rounded multiplication or division gives the double nearest to the text, which is what
// ParseFileFloat reads; and the value, normal or +0, reads back as it is. nullopt for any
// other text, which the general reader then takes.
std::optional<RecordNumber> QuickRecordNumber(std::string_view f) {
    std::size_t i = 0;
    const bool negative = i < f.size() && f[i] == '-';
    i += negative;
    std::uint64_t digits = 0;
    int significant = 0, decimals = 0, whole = 0;
    for (; i < f.size() && IsDigit(f[i]); ++i, ++whole) {
        if (digits == 0 && f[i] == '0') continue;
        if (++significant > 15) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(f[i] - '0');
    }
    if (i < f.size() && f[i] == '.') {
        for (++i; i < f.size() && IsDigit(f[i]); ++i, ++decimals) {
            if (digits == 0 && f[i] == '0') continue;
            if (++significant > 15) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(f[i] - '0');
        }
        if (decimals == 0) return std::nullopt;
    } else if (whole == 0) {
        return std::nullopt;
    }
    int exponent = 0;
    if (i < f.size()) {
        if (f[i] != 'E' || f.size() - i < 4 || f.size() - i > 5) return std::nullopt;
        const char sign = f[i + 1];
        if (sign != '+' && sign != '-') return std::nullopt;
        for (i += 2; i < f.size(); ++i) {
            if (!IsDigit(f[i])) return std::nullopt;
            exponent = exponent * 10 + (f[i] - '0');
        }
        if (sign == '-') exponent = -exponent;
    }
    if (digits == 0) return RecordNumber{negative ? -0.0 : 0.0, !negative};
    const int power = exponent - decimals;
    if (power < -22 || power > 22) return std::nullopt;
    const double magnitude = power < 0 ? static_cast<double>(digits) / kPow10[-power]
                                       : static_cast<double>(digits) * kPow10[power];
    return RecordNumber{negative ? -magnitude : magnitude, true};
}

}  // namespace

std::optional<RecordNumber> ReadRecordNumber(std::string_view field) {
    if (const std::optional<RecordNumber> quick = QuickRecordNumber(field)) return quick;
    const std::optional<double> value = ParseFileFloat(field);
    if (!value) return std::nullopt;
    return RecordNumber{*value, ReadsBackAsItIs(field, *value)};
}

}  // namespace horodisk
