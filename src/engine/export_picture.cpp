// File > Export Picture: what File > Print puts on paper, at the window's full size, as an
// SVG, PDF or PNG file. The host's picture dialog answers with ExportPicture, at once on the
// desktop, later in the browser.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/paper.h"
#include "engine/print_log.h"
#include "platform/host.h"
#include "platform/surface.h"
#include "view/model_walk.h"
#include "view/sketch_walk.h"

namespace horodisk {

namespace {
constexpr const char* kFileError = "File Error";
}  // namespace

void Engine::MenuExport_Click() {
    host_.ChoosePictureFile();
}

void Engine::ExportPicture(const std::string& path, bool withLog) {
    WritePicture(path, withLog);
    view_.Repair();
}

void Engine::WritePicture(const std::string& path, bool withLog) {
    if (path.empty()) return;
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) return host_.MessageBox(kFileError, false);
    // As on paper: a window too small for a disk has nothing to show.
    if (!view_.HasRoom()) return;

    // The picture starts at the drawing's left edge (the panel's column is no part of it)
    // and holds the whole disk with its labels, unscaled.
    DrawingExtent extent = ExtentOf(view_.dc, view_.settings.ShowLabels);
    WidenForModels(extent, view_.Layout());
    DrawConstants dc = view_.dc;
    dc.DiskLeft -= extent.box.x0;
    const ModelLayout models = view_.LayoutAt(dc);
    SizeMm size{extent.box.Width() + extent.textReach.width,
                extent.box.y1 + extent.textReach.height};
    // The log's column is laid out by the estimate, which no font's text outgrows: the
    // picture's size must be known before the file is begun.
    PictureLog log;
    if (withLog) {
        log = LayOutLogInPicture(LogLines(log_.Text()), size, EstimatedMeasure());
        size = log.size;
    }

    host_.SetPointer(Pointer::Hourglass);
    std::unique_ptr<PictureFile> picture = host_.CreatePictureFile(path, *format, size);
    bool written = false;
    if (picture) {
        picture->SetFont("Arial", 8);
        written = DrawSketch(*picture, models, tables_, PaperStyle(view_)) &&
                  (!withLog || PrintLog(*picture, log.texts, 1, 0, 0, [] {})) && picture->Finish();
    }
    host_.SetPointer(Pointer::Default);
    if (!written) host_.MessageBox(kFileError, false);
}

}  // namespace horodisk
