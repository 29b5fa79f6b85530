// File > Print: the sketch on the default printer, in black, in the millimetre
// geometry of the drawing surface.
#include <memory>

#include "engine/engine.h"
#include "engine/paper.h"
#include "engine/print_log.h"
#include "platform/host.h"
#include "platform/surface.h"
#include "view/model_walk.h"
#include "view/sketch_walk.h"

namespace horodisk {

namespace {

constexpr const char* kPrinted = "Sketch was successfully sent to your default printer.";
constexpr const char* kPrinterError = "Printer Error";

}  // namespace

void Engine::MenuPrint_Click() {
    host_.SetPointer(Pointer::Hourglass);

    // A printer error ends the command at once: showing the error and then going
    // on to claim success would contradict itself.
    const auto failed = [this](Printer* printer) {
        if (printer) printer->Abort();
        host_.SetPointer(Pointer::Default);
        host_.MessageBox(kPrinterError, true);
    };

    std::unique_ptr<Printer> printer = host_.OpenDefaultPrinter();
    if (!printer) return failed(nullptr);
    Printer& p = *printer;

    const bool withLog = printWithLog_;

    p.SetFont("Arial", 8);
    if (p.Failed()) return failed(&p);
    p.NewPage();
    if (p.Failed()) return failed(&p);
    p.SetForeColor(view_.colors.ColorBlack);
    if (p.Failed()) return failed(&p);

    // The window is too small for a disk: the page just begun must not come out blank.
    if (!view_.HasRoom()) {
        p.Abort();
        host_.SetPointer(Pointer::Default);
        return;
    }

    // A window larger than the page is scaled down to fit: a page that loses part of the
    // sketch is no success. One that fits keeps the window's millimetres exactly.
    const ModelLayout models = view_.Layout();
    DrawingExtent extent = ExtentOf(view_.dc, view_.settings.ShowLabels);
    WidenForModels(extent, models);
    const PageFit fit = FitToPage(extent, p.PrintableArea());
    if (!fit.fits) return failed(&p);
    if (!fit.Identity()) p.SetPageScale(fit.scale, fit.dx, fit.dy);
    if (p.Failed()) return failed(&p);

    // The same walk as the screen's, in black.
    if (!DrawSketch(p, models, tables_, PaperStyle(view_))) return failed(&p);

    // The log beside or below the disk on the page, in the drawing's coordinates as the
    // page scale has them, continued on further pages.
    if (withLog) {
        const BoxMm& b = extent.box;
        const BoxMm onPage{fit.dx + fit.scale * b.x0, fit.dy + fit.scale * b.y0,
                           fit.dx + fit.scale * b.x1 + extent.textReach.width,
                           fit.dy + fit.scale * b.y1 + extent.textReach.height};
        p.SetForeColor(view_.colors.ColorBlack);
        const auto texts =
            LayOutLogOnPages(LogLines(log_.Text()), onPage, p.PrintableArea(), MeasureOf(p));
        if (!PrintLog(p, texts, fit.scale, fit.dx, fit.dy, [&] { p.NewPage(); })) return failed(&p);
    }

    // The job is over either way; there is nothing left to abandon.
    if (!p.EndDoc() || p.Failed()) return failed(nullptr);
    host_.SetPointer(Pointer::Default);
    host_.MessageBox(kPrinted, false);
}

}  // namespace horodisk
