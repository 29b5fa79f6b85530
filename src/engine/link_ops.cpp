// File > Copy Link and the opening of a link: the sketch in a URL's fragment.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/link_codec.h"
#include "platform/host.h"
#include "sketch/construction_file.h"
#include "sketch/plain_construction.h"

namespace horodisk {

namespace {

constexpr const char* kBrokenLink =
    "This link does not hold a sketch that can be opened; an empty sketch opens instead.";

}  // namespace

void Engine::MenuCopyLink_Click() {
    // As a save does: a construction that no longer fits its tables goes as the plain drawing.
    const bool fits = construction_.Validate(tables_) == ConstructionFault::None;
    const std::vector<std::string> lines = LogLines(log_.Text());
    host_.CopyLink(EncodeLink(tables_, fits ? construction_ : PlainConstruction(tables_), &lines));
}

bool Engine::OpenLink(std::string_view fragment) {
    LinkRead read = DecodeLink(fragment);
    if (!read.sketch) {
        // Whatever the link held, the student starts on an empty sketch, told once why.
        ClearAll();
        view_.ReDrawEverything();
        host_.MessageBox(kBrokenLink, false);
        view_.Repair();
        return false;
    }
    // A new sketch: nothing selected or deleted before may refer to the new tables.
    ui_.ClearDialog();
    ui_.sel.UndoPoints = 0;
    ui_.sel.UndoObjects = 0;
    tables_ = read.sketch->tables;
    construction_ = std::move(read.sketch->construction);
    log_.Clear();
    for (const std::string& line : read.sketch->log) log_.Line(line);
    view_.ForgetMarks();
    view_.ReDrawEverything();
    view_.Repair();
    return true;
}

}  // namespace horodisk
