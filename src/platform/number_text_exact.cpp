#include "platform/number_text_exact.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace horodisk::exact {

namespace {

// Unsigned integer of any size: 32-bit limbs, least significant first, no zero limb on top.
class Big {
  public:
    // Zero is stored as no limbs at all, which IsZero, BitLength and the comparison rely on.
    explicit Big(std::uint64_t v = 0) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }

    bool IsZero() const { return limbs_.empty(); }

    int BitLength() const {
        if (limbs_.empty()) return 0;
        return 32 * static_cast<int>(limbs_.size() - 1) + std::bit_width(limbs_.back());
    }

    // *this = *this * factor + addend.
    void MulAdd(std::uint32_t factor, std::uint32_t addend) {
        // A limb times factor plus carry is at most (2^32 - 1) x 2^32, so the 64-bit sum cannot
        // overflow.
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    // Multiplies in steps as large as a limb allows: n = 30 takes 5^13 twice, then 5^4 = 625.
    void MulPow5(int n) {
        constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of 5 in a limb
        for (; n >= 13; n -= 13) MulAdd(kPow5_13, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        MulAdd(rest, 0);
    }

    void MulPow10(int n) {
        MulPow5(n);
        ShiftLeft(n);
    }

    void ShiftLeft(int bits) {
        // A zero must leave here: limbs inserted below it would be zero limbs on top.
        if (limbs_.empty() || bits == 0) return;
        const int whole = bits / 32, part = bits % 32;
        // Whole limbs are left to the insert below; with part 0 the shift by 32 - part would be
        // undefined.
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0);
    }

    void ShiftRightOne() {
        // Going upwards, each limb takes its new top bit from a neighbour that has not been
        // shifted yet.
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        Trim();
    }

    // Requires *this >= other.
    void Subtract(const Big& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow -
                             (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            // A negative difference borrows 2^32 from the next limb: 2^32 - 1 gives a low limb of
            // 0xFFFFFFFF and a top limb of 0, which Trim removes.
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        Trim();
    }

    friend bool operator>=(const Big& a, const Big& b) {
        // More limbs means a larger number only because no top limb is zero.
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
        return true;
    }

    std::string ToDecimal() const {
        constexpr std::uint32_t kChunk = 1'000'000'000;
        std::vector<std::uint32_t> chunks;  // nine digits each, least significant first
        Big n = *this;
        while (!n.IsZero()) {
            std::uint64_t rem = 0;
            // Long division from the top limb; rem stays below kChunk, so each quotient fits a
            // limb again.
            for (std::size_t i = n.limbs_.size(); i-- > 0;) {
                const std::uint64_t cur = (rem << 32) | n.limbs_[i];
                n.limbs_[i] = static_cast<std::uint32_t>(cur / kChunk);
                rem = cur % kChunk;
            }
            n.Trim();
            chunks.push_back(static_cast<std::uint32_t>(rem));
        }
        if (chunks.empty()) return "0";
        std::string out = std::to_string(chunks.back());
        for (std::size_t i = chunks.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(chunks[i]);
            // Lower chunks need their leading zeros: 1000000005 is held as 5 and 1 and printed as
            // "1" then "000000005".
            out.append(9 - part.size(), '0');
            out += part;
        }
        return out;
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Every double and every midpoint between two doubles has at most 767 significant
// digits, so digits beyond these can only break a tie: one sticky digit stands for them.
constexpr std::size_t kMaxDigits = 800;

// The double nearest to digits x 10^exp10, where 10^-325 < that value < 10^309.
double Nearest(std::string_view digits, int exp10) {
    Big num;
    // Nine digits at a time keep value and scale within 32 bits; a shorter last chunk gets a
    // smaller scale.
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        const std::string_view chunk = digits.substr(i, 9);
        std::uint32_t value = 0, scale = 1;
        for (char ch : chunk)
            value = value * 10 + static_cast<std::uint32_t>(ch - '0'), scale *= 10;
        num.MulAdd(scale, value);
    }
    Big den(1);
    if (exp10 >= 0)
        num.MulPow10(exp10);
    else
        den.MulPow10(-exp10);

    // Scale so that q = floor(num / den) has 54 or 55 bits: value = (q + rest) x 2^k.
    const int k = num.BitLength() - den.BitLength() - 54;
    // Either side is only ever shifted left, so no bits are lost before the division.
    if (k > 0)
        den.ShiftLeft(k);
    else
        num.ShiftLeft(-k);
    std::uint64_t q = 0;
    // Binary long division: den starts 54 places up and drops one per turn, and num ends as the
    // remainder.
    den.ShiftLeft(54);
    for (int bit = 54; bit >= 0; --bit) {
        if (num >= den) {
            num.Subtract(den);
            q |= std::uint64_t{1} << bit;
        }
        den.ShiftRightOne();
    }
    const bool sticky = !num.IsZero();

    // Keep 53 bits, fewer where the result is subnormal, and round to nearest, a tie to even.
    int shift = std::bit_width(q) - 53;
    // Doubles have no bits below 2^-1074, so a subnormal result gives up more of q.
    if (k + shift < -1074) shift = -1074 - k;
    if (shift > 56) return 0;  // q < 2^55: below half the smallest subnormal
    std::uint64_t m = q >> shift;
    const bool half = (q >> (shift - 1)) & 1;
    const bool below = sticky || (q & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    if (half && (below || (m & 1) != 0)) ++m;
    int e = k + shift;
    // Rounding up can carry to 2^53. Halving that is exact, and the larger e lets the next test
    // catch a value that rounds to 2^1024.
    if (m == std::uint64_t{1} << 53) {
        m >>= 1;
        ++e;
    }
    if (e > 971) return std::numeric_limits<double>::infinity();  // 971 + 53 = 1024
    // m fits 53 bits and e is at least -1074, so this step does not round a second time.
    return std::ldexp(static_cast<double>(m), e);
}

}  // namespace

// Needs a finite value and at least one significant digit; returns exactly that many digits.
Digits ToDigits(double value, int significant) {
    const std::size_t keep = static_cast<std::size_t>(significant);
    Digits d;
    d.negative = std::signbit(value);
    if (value == 0) {
        d.digits.assign(keep, '0');
        return d;
    }
    // |value| = m x 2^e exactly; with e < 0 that is m x 5^-e x 10^e.
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    // The fraction is in [0.5, 1) with at most 53 bits, so m is exact. For 0.5, m = 2^52 and e =
    // -53, which the loop below reduces to 1 and -1.
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int e = binaryExponent - 53;
    while ((m & 1) == 0 && e < 0) m >>= 1, ++e;
    Big n(m);
    int exp10 = 0;
    if (e >= 0) {
        n.ShiftLeft(e);
    } else {
        n.MulPow5(-e);
        exp10 = e;
    }
    std::string all = n.ToDecimal();
    d.exponent = exp10 + static_cast<int>(all.size()) - 1;
    if (all.size() <= keep) {
        all.append(keep - all.size(), '0');
        d.digits = all;
        return d;
    }
    const char first = all[keep];
    const bool rest = all.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool odd = (all[keep - 1] - '0') % 2 == 1;
    all.resize(keep);
    // Only a 5 followed by nothing but zeros is a tie: to two digits, 0.125 gives 12 and 0.375
    // gives 38.
    if (first > '5' || (first == '5' && (rest || odd))) {
        std::size_t i = keep;
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        if (i > 0) {
            ++all[i - 1];
        } else {
            // All kept digits were nines: 9.5 to one digit becomes "10", is cut back to "1", and
            // the exponent rises from 0 to 1.
            all.insert(all.begin(), '1');
            all.pop_back();
            ++d.exponent;
        }
    }
    d.digits = all;
    return d;
}

// Expects the text without a sign, which ConvertNumber has already removed.
double ToDouble(std::string_view number) {
    // value = digits x 10^exp10; leading zeros are not kept, digits past kMaxDigits
    // only count as places (and as a sticky digit when one of them is not zero).
    std::string digits;
    long long exp10 = 0;
    bool afterPoint = false, dropped = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char ch = number[i];
        if (ch == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(ch)) break;
        // Counted before leading zeros are skipped, so "0.05" yields digits "5" and exp10 -2.
        if (afterPoint) --exp10;
        if (digits.empty() && ch == '0') continue;
        if (digits.size() < kMaxDigits) {
            digits.push_back(ch);
        } else {
            dropped = dropped || ch != '0';
            // A dropped digit still holds a place; after the point this cancels the decrement
            // above.
            ++exp10;
        }
    }
    if (dropped) {
        // The extra digit sits one place lower, so the value grows only by less than one unit of
        // the last kept digit.
        digits.push_back('1');
        --exp10;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        long long exponent = 0;
        // The cap prevents overflow while the remaining exponent digits are still consumed.
        for (; i < number.size() && IsDigit(number[i]); ++i)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[i] - '0');
        exp10 += negative ? -exponent : exponent;
    }
    // A zero has no leading digit to place, whatever its exponent.
    if (digits.empty()) return 0;
    // 10^lead <= value < 10^(lead + 1)
    const long long lead = static_cast<long long>(digits.size()) + exp10 - 1;
    // These limits also bound the powers of ten that Nearest has to build.
    if (lead > 308) return std::numeric_limits<double>::infinity();
    if (lead < -325) return 0;
    return Nearest(digits, static_cast<int>(exp10));
}

}  // namespace horodisk::exact
