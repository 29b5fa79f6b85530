#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace horodisk {

// Eight ASCII digits in a little-endian word: whether they are, and their value (the
// well-known multiply-and-shift reduction, two digits, then four, then eight at a time).
inline bool IsEightDigits(std::uint64_t v) {
    return (((v + 0x4646464646464646) | (v - 0x3030303030303030)) & 0x8080808080808080) == 0;
}
inline std::uint32_t EightDigits(std::uint64_t v) {
    constexpr std::uint64_t kMask = 0x000000FF000000FF;
    constexpr std::uint64_t kMul1 = 0x000F424000000064;  // 100 + (10^6 << 32)
    constexpr std::uint64_t kMul2 = 0x0000271000000001;  // 1 + (10^4 << 32)
    v -= 0x3030303030303030;
    v = (v * 10) + (v >> 8);
    return static_cast<std::uint32_t>(((v & kMask) * kMul1 + ((v >> 16) & kMask) * kMul2) >> 32);
}

// The run of digits at t[i], appended to `digits` and counted in `count`, eight at a time
// where eight are there. The index after the run, or npos once count would pass `most`
// (at most 18, so that digits stays below 10^18).
inline std::size_t ReadDigitRun(std::string_view t, std::size_t i, std::uint64_t& digits,
                                int& count, int most) {
    if constexpr (std::endian::native == std::endian::little) {
        while (t.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, t.data() + i, sizeof word);
            if (!IsEightDigits(word)) break;
            if ((count += 8) > most) return std::string_view::npos;
            digits = digits * 100'000'000 + EightDigits(word);
            i += 8;
        }
    }
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (++count > most) return std::string_view::npos;
        digits = digits * 10 + static_cast<std::uint64_t>(t[i] - '0');
    }
    return i;
}

}  // namespace horodisk
