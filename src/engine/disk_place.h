#pragma once

namespace horodisk {

// Where the disk sits in the client area and how much wider than its design the log
// column grows, in millimetres.
struct DiskPlace {
    double Radius = 0;
    double Left = 0;  // the disk's left edge
    double Top = 1;   // the disk's top edge
    double LogWidening = 0;
};

// The disk is sized by the smaller of the height and the width right of the panel's column.
// A window with room to spare beside it (wider than the design's proportions) first moves
// the disk towards the middle of that room, then, once the disk's gaps to the log column
// and to the right edge are equal, widens the log column with the rest, so that the disk
// stays centred between them and the log's lines have room. Whenever there is no more room
// than the design window has, every value is the one of the window's original rule, to the
// bit: radius from the height, left 3 mm right of the panel, top 1 mm.
// logRight is the right edge of the log column at its design width.
DiskPlace PlaceDisk(double scaleWidth, double scaleHeight, double dialogWidth, double logRight);

// The room right of the disk (past its margin) that keeps the original place: the design
// window has about 3 mm, and a taller menu bar up to 7 mm more than that.
inline constexpr double kKeptRoom = 10;
// The least margin between the disk and the window's right edge.
inline constexpr double kDiskMargin = 3;
// The gap on either side of a centred disk.
inline constexpr double kCentredGap = kDiskMargin + kKeptRoom;

}  // namespace horodisk
