// File > Copy Link and the opening of a link: the sketch in a URL's fragment.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/link_codec.h"
#include "engine/session_state.h"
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
    session_.Touch(tables_, construction_);
    const bool readable = DecodeLink(fragment).sketch.has_value();
    pendingLink_ = std::string(fragment);
    AskBefore(Pending::Link);
    view_.Repair();
    return readable;
}

bool Engine::OpenLinkNow() {
    LinkRead read = DecodeLink(pendingLink_);
    pendingLink_.clear();
    if (!read.sketch) {
        // Whatever the link held, the student starts on an empty sketch, told once why.
        ClearAll();
        view_.ReDrawEverything();
        host_.MessageBox(kBrokenLink, false);
        return false;
    }
    // A new sketch: nothing selected or deleted before may refer to the new tables.
    ui_.Reset();
    ui_.ClearDialog();
    ui_.sel.UndoPoints = 0;
    ui_.sel.UndoObjects = 0;
    tables_ = read.sketch->tables;
    construction_ = std::move(read.sketch->construction);
    log_.Clear();
    for (const std::string& line : read.sketch->log) log_.Line(line);
    // Unsaved and without a name: it differs from the empty sketch a new one starts from, so
    // Save As asks for a name and leaving asks whether to save it.
    SketchTables empty;
    empty.Reset();
    session_.Adopt(SketchBytes(empty, Construction{}, {}), {});
    view_.ForgetMarks();
    view_.ReDrawEverything();
    return true;
}

}  // namespace horodisk
