#pragma once
#include <cstddef>

namespace horodisk {

class Surface;
struct BoxMm;
struct DrawConstants;

// Draws the arc of circle (xo, yo, rr) from alpha to beta as short pieces of
// 0.4 mm, in the surface's current colour and width. Exchanges the caller's
// alpha and beta when alpha > beta. The same code draws on the screen and on paper.
// Only the part of the arc near the disk is drawn (within 1.05 of its centre, where
// every arc of a sketch lies) and at most one turn of it, so that however damaged the
// numbers, one arc never costs more than ArcPointBound points. With a clip box (surface
// millimetres), only the stretches of pieces near it are handed to the surface: a repair
// of that box then draws its pixels as the whole arc would, at a fraction of the work.
void DrawArc(Surface& surface, const DrawConstants& dc, double xo, double yo, double rr,
             double& alpha, double& beta, const BoxMm* clip = nullptr);

// The most points DrawArc hands to the surface for one arc at these drawing constants:
// a little more than a circle around the disk takes, so it grows with the surface only.
std::size_t ArcPointBound(const DrawConstants& dc);

struct PointF;

// A clipped stroke keeps the pieces within this of the clip box (mm), and this many pieces
// before and after each run of them, so that its ends' caps and the joins leading into the
// box fall outside it: inside, every pixel is the one the whole stroke sets.
inline constexpr double kClipReach = 1.0;
inline constexpr std::size_t kLeadPieces = 3;

// Hands the surface only the runs of pieces of the polyline pts[0..count) that come near
// clip, each with its lead pieces: what a repair of that box needs of a long stroke.
void StrokeRunsNear(Surface& surface, const PointF* pts, std::size_t count, const BoxMm& clip);

}  // namespace horodisk
