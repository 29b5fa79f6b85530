// File > Print: the sketch on the default printer, in black, in the millimetre
// geometry of the drawing surface.
#include <memory>

#include "engine/engine.h"
#include "view/arc.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace horodisk {

namespace {

constexpr const char* kPrinted = "Sketch was successfully sent to your default printer.";
constexpr const char* kPrinterError = "Printer Error";
constexpr double kPointRadius = 0.5;  // mm
constexpr double kLabelDx = 0.7, kLabelDy = 0.5;

}  // namespace

void Engine::MenuPrint_Click() {
    host().SetPointer(Pointer::Hourglass);

    // A printer error ends the command at once: showing the error and then going
    // on to claim success would contradict itself.
    const auto failed = [this](Printer* printer) {
        if (printer) printer->Abort();
        host().SetPointer(Pointer::Default);
        host().MessageBox(kPrinterError, true);
    };

    std::unique_ptr<Printer> printer = host().OpenDefaultPrinter();
    if (!printer) return failed(nullptr);
    Printer& p = *printer;

    p.SetFont("Arial", 8);
    if (p.Failed()) return failed(&p);
    p.NewPage();
    if (p.Failed()) return failed(&p);
    p.SetForeColor(colors.ColorBlack);
    if (p.Failed()) return failed(&p);

    // The window is too small for a disk: the page just begun must not come out blank.
    if (dc.DiskRadius < 10) {
        p.Abort();
        host().SetPointer(Pointer::Default);
        return;
    }

    const auto sx = [this](double x) { return static_cast<float>(dc.FNxx(x)); };
    const auto sy = [this](double y) { return static_cast<float>(dc.FNyy(y)); };

    p.Circle(sx(0), sy(0), static_cast<float>(dc.DiskRadius));
    if (p.Failed()) return failed(&p);

    for (Slot i = tables.FirstObject; i != kNone; i = tables.NextObject[i]) {
        if (tables.ObjKind[i] == 'C') {
            p.Circle(sx(tables.ObjXo[i]), sy(tables.ObjYo[i]),
                     static_cast<float>(dc.DiskRadius * tables.ObjRR[i]));
        } else {
            // DrawArcOnPrinter orders the angles it is given; printing must leave
            // the sketch as it was, so it gets copies.
            double alpha = tables.ObjAlpha[i], beta = tables.ObjBeta[i];
            DrawArcOnPrinter(p, dc, tables.ObjXo[i], tables.ObjYo[i], tables.ObjRR[i], alpha, beta);
        }
        if (p.Failed()) return failed(&p);
    }

    // Points go on paper whatever View > Show Points says; labels follow Show Labels.
    for (Slot s = tables.FirstPoint; s != kNone; s = tables.NextPoint[s]) {
        const double x = dc.FNxx(tables.PointX[s]), y = dc.FNyy(tables.PointY[s]);
        p.Circle(static_cast<float>(x), static_cast<float>(y), kPointRadius);
        if (p.Failed()) return failed(&p);
        if (view.ShowLabels) {
            p.SetCurrentXY(static_cast<float>(x + kLabelDx), static_cast<float>(y + kLabelDy));
            p.Print(tables.Label(s));
        }
        if (p.Failed()) return failed(&p);
    }

    // The job is over either way; there is nothing left to abandon.
    if (!p.EndDoc() || p.Failed()) return failed(nullptr);
    host().SetPointer(Pointer::Default);
    host().MessageBox(kPrinted, false);
}

}  // namespace horodisk
