#pragma once

namespace horodisk {

// The old window system's unit of control geometry: 1440 to the inch.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr double kMmPerInch = 25.4;

constexpr double TwipsToMm(double twips) {
    return twips * kMmPerInch / kTwipsPerInch;
}

}  // namespace horodisk
