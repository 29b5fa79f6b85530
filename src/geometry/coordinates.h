#pragma once

namespace horodisk {

struct XY {
    double x = 0;
    double y = 0;
};

// The three drawing constants and the conversions between model coordinates
// (unit disk, y up) and surface millimetres (y down).
struct DrawConstants {
    double DiskRadius = 0;  // mm
    double DiskLeft = 0;    // mm, surface x of the disk's left edge
    double DiskTop = 1;     // mm, surface y of the disk's top edge
    double ArcStep = 0;     // 0.4 mm in model units

    double FNxx(double x) const { return SurfaceX(x); }
    double FNyy(double y) const { return SurfaceY(y); }
    // The same for any floating-point type, vectors of them too (arcs convert several
    // points at once, to the bit as one by one).
    template <class T>
    T SurfaceX(T x) const {
        return (DiskRadius + x * DiskRadius) + DiskLeft;
    }
    template <class T>
    T SurfaceY(T y) const {
        return (DiskRadius - y * DiskRadius) + DiskTop;
    }
    double FNxscr(double X) const { return ((X - DiskLeft) - DiskRadius) / DiskRadius; }
    double FNyscr(double Y) const { return ((DiskRadius + DiskTop) - Y) / DiskRadius; }

    // Surface-to-model conversions divide by DiskRadius; below this the
    // pointer counts as outside the disk.
    bool HasDisk() const { return DiskRadius > 0; }
};

// DiskRadius, DiskLeft and ArcStep for a client area ScaleHeight mm high and an
// instruction panel dialogWidth mm wide.
DrawConstants ComputeDrawConstants(double scaleHeight, double dialogWidth);

// Hyperbolic distance from the centre (-1 on or outside the boundary) and polar angle in [0, 2pi).
struct Polar {
    double dist = 0;
    double angle = 0;
};
Polar ConvertToPolor(double X, double Y);
XY ConvertPolorToXY(double dist, double angle);

}  // namespace horodisk
