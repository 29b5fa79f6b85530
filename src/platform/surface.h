#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace horodisk {

struct PointF {
    float x;
    float y;
};

struct SizeMm {
    double width = 0;
    double height = 0;
};

// How a picture that keeps its pixels draws the presentation view: strokes of these widths
// in millimetres (the sketch's width 1, and a mark's), anti-aliased, labels of this height,
// and the legend's swatches. Off, strokes are the aliased pixel widths SetDrawWidth names.
struct PresentationLook {
    bool on = false;
    double lineMm = 0, markMm = 0, labelMm = 0;
    std::vector<Color> legend;
};

// A drawing surface addressed in millimetres, y downward: the main window's
// client area or a printed page. Every operation paints at once.
class Surface {
  public:
    virtual ~Surface() = default;

    // Fills with the background colour (the window also restores its colour legend).
    virtual void Clear() = 0;
    virtual void SetBackColor(Color c) = 0;
    virtual void SetForeColor(Color c) = 0;
    virtual void SetDrawWidth(int width) = 0;  // 1 or 3 pixels
    // The presentation view's look; paper keeps its own and ignores it.
    virtual void SetPresentation(const PresentationLook& look) { (void)look; }
    virtual void SetFontBold(bool bold) = 0;

    // One pixel in the current colour; it becomes the current position.
    virtual void PSet(float x, float y) = 0;
    // Line from the current position; its end becomes the current position.
    virtual void LineTo(float x, float y) = 0;
    // PSet on the first point, then LineTo each further one. Arcs are drawn in one
    // call so that a surface can hand the whole stroke to its rasteriser.
    virtual void Polyline(const PointF* points, std::size_t count) {
        if (count == 0) return;
        PSet(points[0].x, points[0].y);
        for (std::size_t i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
    }
    // Outline of a whole circle in the current colour and width.
    virtual void Circle(float cx, float cy, float radius) = 0;

    virtual void SetCurrentXY(float x, float y) = 0;
    // Text (UTF-8) with its top-left corner at the current position, transparent background.
    virtual void Print(std::string_view text) = 0;

    // Repairing a rectangle (millimetres): until EndRepair, drawing is confined to it, and it
    // starts as the surface's own background there. A surface that keeps no picture
    // (paper) ignores both.
    virtual void BeginRepair(float x0, float y0, float x1, float y1) {
        (void)x0, (void)y0, (void)x1, (void)y1;
    }
    virtual void EndRepair() {}

    // A surface that keeps its picture may keep a copy of one rectangle's pixels
    // (millimetres), so that a mark drawn over them can be taken away by putting them back
    // rather than by painting over it and repairing. KeepUnder replaces any earlier copy and
    // says whether it kept one; PutBackUnder puts the copy back once and says whether there
    // was one (a rebuilt picture has none).
    virtual bool KeepUnder(float x0, float y0, float x1, float y1) {
        (void)x0, (void)y0, (void)x1, (void)y1;
        return false;
    }
    virtual bool PutBackUnder() { return false; }

    // The width of text in the current font, in millimetres, or a negative number for a
    // surface that cannot measure it (the caller estimates then).
    virtual double TextWidthMm(std::string_view text) const {
        (void)text;
        return -1;
    }

    // Whether drawing has failed (a printer's errors are sticky); a screen never fails.
    virtual bool Failed() const { return false; }
};

// A page of the default printer. Errors are sticky: after any failure Failed() is true.
class Printer : public Surface {
  public:
    virtual void SetFont(std::string_view family, double pointSize) = 0;
    // The part of the page the printer can mark; drawing at (0, 0) lands on its top-left.
    virtual SizeMm PrintableArea() const = 0;
    // From now on a drawing position (x, y) goes on the page at (dx + scale x, dy + scale y)
    // and radii are multiplied by scale; line widths and the text's size are not scaled.
    virtual void SetPageScale(double scale, double dx, double dy) = 0;
    virtual void NewPage() = 0;
    // Sends the page to the printer; false when the print system refused it.
    virtual bool EndDoc() = 0;
    // Abandons the job: nothing reaches the printer.
    virtual void Abort() = 0;
    bool Failed() const override = 0;
};

enum class PictureFormat { Svg, Pdf, Png };

// A picture file being written, addressed in millimetres like a page. Nothing reaches the
// target path until Finish, which writes a temporary file beside it and renames it over it.
class PictureFile : public Surface {
  public:
    virtual void SetFont(std::string_view family, double pointSize) = 0;
    // Writes the file; false when that failed, and then no file, partial or not, is left.
    virtual bool Finish() = 0;
};

}  // namespace horodisk
