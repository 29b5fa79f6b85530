// libFuzzer target for the sketch-file reader: any input is either refused or gives
// tables that are safe to use, save and load again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sketch/sketch_file.h"

namespace {

using horodisk::kNone;
using horodisk::SketchTables;
using horodisk::Slot;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "sketch_file_fuzzer: %s\n", what);
    std::abort();
}

// Lists end within 200 steps on slots 1..200; live objects stand on live points.
void CheckSafe(const SketchTables& t) {
    bool livePoint[SketchTables::kSlots + 1] = {};
    int steps = 0;
    for (Slot i = t.FirstPoint; i != kNone; i = t.NextPoint[i]) {
        if (i < 1 || i > SketchTables::kSlots || ++steps > SketchTables::kSlots)
            Fail("live point list unsafe");
        livePoint[i] = true;
    }
    steps = 0;
    for (Slot i = t.FreePoint; i != kNone; i = t.NextPoint[i])
        if (i < 1 || i > SketchTables::kSlots || livePoint[i] || ++steps > SketchTables::kSlots)
            Fail("free point stack unsafe");
    steps = 0;
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        if (i < 1 || i > SketchTables::kSlots || ++steps > SketchTables::kSlots)
            Fail("live object list unsafe");
        for (Slot p : {t.ObjP1[i], t.ObjP2[i]})
            if (p < 1 || p > SketchTables::kSlots || !livePoint[p]) Fail("object on no live point");
        if (!(t.ObjRR[i] > 0)) Fail("object radius not positive");
    }
    steps = 0;
    for (Slot i = t.FreeObject; i != kNone; i = t.NextObject[i])
        if (i < 1 || i > SketchTables::kSlots || ++steps > SketchTables::kSlots)
            Fail("free object stack unsafe");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tables = horodisk::ReadSketchText(text);
    if (!tables) return 0;
    CheckSafe(*tables);

    const std::string once = horodisk::WriteSketchText(*tables);
    const auto again = horodisk::ReadSketchText(once);
    if (!again) Fail("a saved sketch does not load again");
    if (horodisk::WriteSketchText(*again) != once) Fail("saving a reloaded sketch changes it");
    return 0;
}
