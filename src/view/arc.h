#pragma once

namespace horodisk {

class Surface;
struct DrawConstants;

// Draws the arc of circle (xo, yo, rr) from alpha to beta as short pieces of
// 0.4 mm, in the surface's current colour and width. Exchanges the caller's
// alpha and beta when alpha > beta. The same code draws on the screen and on paper.
void DrawArc(Surface& surface, const DrawConstants& dc, double xo, double yo, double rr,
             double& alpha, double& beta);
inline void DrawArcOnPrinter(Surface& printer, const DrawConstants& dc, double xo, double yo,
                             double rr, double& alpha, double& beta) {
    DrawArc(printer, dc, xo, yo, rr, alpha, beta);
}

}  // namespace horodisk
