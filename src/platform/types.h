#pragma once
#include <cstdint>

namespace horodisk {

// A slot of the point or object table: 1..200, or kNone.
using Slot = std::int16_t;
inline constexpr Slot kNone = -1;

// 0x00BBGGRR, red in the low byte.
using Color = std::uint32_t;
constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) {
    return c & 0xFF;
}
constexpr int GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// The old platform's pi, used everywhere so that stored angles come out the same.
inline constexpr double kPi = 3.141592654;

inline constexpr const char* kCrLf = "\r\n";

}  // namespace horodisk
