#include "engine/disk_place.h"

namespace horodisk {

DiskPlace PlaceDisk(double scaleWidth, double scaleHeight, double dialogWidth, double logRight) {
    DiskPlace d;
    d.Left = dialogWidth + kDiskMargin;
    const double byHeight = scaleHeight / 2 - 2.5;
    const double byWidth = (scaleWidth - d.Left - kDiskMargin) / 2;
    if (byWidth < byHeight) {
        // Too narrow for the height: as wide as the room, centred in the height instead.
        d.Radius = byWidth;
        d.Top = 1 + (scaleHeight - 5 - 2 * byWidth) / 2;
        return d;
    }
    // The original rule, its bits exactly.
    d.Radius = byHeight;
    const double room = scaleWidth - d.Left - 2 * d.Radius - kDiskMargin;
    if (!(room > kKeptRoom)) return d;
    const double shifted = d.Left + (room - kKeptRoom);
    if (shifted - logRight <= kCentredGap) {
        d.Left = shifted;  // on its way to the middle
        return d;
    }
    d.Left = scaleWidth - kCentredGap - 2 * d.Radius;
    d.LogWidening = d.Left - kCentredGap - logRight;
    return d;
}

}  // namespace horodisk
