#include "sketch/section_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/number_text.h"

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
    const auto value = ParseFileFloat(text);
    if (!value) return std::nullopt;
    if (std::isfinite(*value) && HasShortestForm(*value))
        if (const std::optional<ShortText> exact = ShortestFileDigitsText(*value))
            return exact->view() == text ? value : std::nullopt;
    if (ExactFloatText(*value) != text) return std::nullopt;
    return value;
}

}  // namespace horodisk
