// libFuzzer target for the sketch-file reader: any input is either refused or gives
// tables that are safe to use, save and load again to the same bytes, and whose redraw
// stays within a fixed number of line points. The input's first bytes, taken as the
// numbers of an arc, must also draw within the bound of one arc. The same input, read as
// the construction section after record 402 (against a small sketch and an empty one), is
// refused with a fault or is exactly the bytes the writer writes for what it read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "geometry/coordinates.h"
#include "platform/surface.h"
#include "sketch/construction_file.h"
#include "sketch/sketch_file.h"
#include "support/construction_fixture.h"
#include "view/arc.h"

namespace {

using horodisk::DrawConstants;
using horodisk::kNone;
using horodisk::PointF;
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

// Counts the points of the polylines it is given; nothing else is drawn by arcs.
class CountingSurface : public horodisk::Surface {
  public:
    void Clear() override {}
    void SetBackColor(horodisk::Color) override {}
    void SetForeColor(horodisk::Color) override {}
    void SetDrawWidth(int) override {}
    void SetFontBold(bool) override {}
    void PSet(float, float) override { ++points; }
    void LineTo(float, float) override { ++points; }
    void Polyline(const PointF*, std::size_t count) override { points += count; }
    void Circle(float, float, float) override {}
    void SetCurrentXY(float, float) override {}
    void Print(std::string_view) override {}
    std::size_t points = 0;
};

// The design size and a big window.
const DrawConstants kSizes[] = {horodisk::ComputeDrawConstants(100, 43.92),
                                horodisk::ComputeDrawConstants(1000, 43.92)};

// Every live arc as the redraw draws it (circles are one call each).
void CheckRedrawBound(const SketchTables& t) {
    for (const DrawConstants& dc : kSizes) {
        CountingSurface s;
        std::size_t arcs = 0;
        for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
            if (t.IsCircle(i)) continue;
            double alpha = t.ObjAlpha[i], beta = t.ObjBeta[i];
            horodisk::DrawArc(s, dc, t.ObjXo[i], t.ObjYo[i], t.ObjRR[i], alpha, beta);
            ++arcs;
        }
        if (s.points > arcs * horodisk::ArcPointBound(dc)) Fail("a redraw beyond its bound");
    }
}

void CheckArcBound(const std::uint8_t* data, std::size_t size) {
    double v[5];
    if (size < sizeof v) return;
    std::memcpy(v, data, sizeof v);
    for (const DrawConstants& dc : kSizes) {
        CountingSurface s;
        double alpha = v[3], beta = v[4];
        horodisk::DrawArc(s, dc, v[0], v[1], v[2], alpha, beta);
        if (s.points > horodisk::ArcPointBound(dc)) Fail("an arc beyond its bound");
    }
}

// A section that reads fits its tables and is written again to the same bytes.
void CheckSection(std::string_view text, const SketchTables& t) {
    const horodisk::SectionRead r = horodisk::ReadConstructionSection(text, t);
    if (!r.section) {
        if ((r.fault == horodisk::SectionFault::None) != text.empty())
            Fail("a section refused without a fault, or no section with one");
        return;
    }
    if (r.fault != horodisk::SectionFault::None) Fail("a section read with a fault");
    const horodisk::Construction& c = r.section->construction;
    if (c.Validate(t) != horodisk::ConstructionFault::None) Fail("a section that does not fit");
    if (horodisk::WriteConstructionSection(c, r.section->log) != text)
        Fail("a section read and written again changes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckArcBound(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const SketchTables kFixture = horodisk::test::FixtureTables();
    static const SketchTables kEmpty = [] {
        SketchTables t;
        t.Reset();
        return t;
    }();
    CheckSection(text, kFixture);
    CheckSection(text, kEmpty);
    const auto tables = horodisk::ReadSketchText(text);
    if (!tables) return 0;
    CheckSafe(*tables);
    CheckRedrawBound(*tables);

    const std::string once = horodisk::WriteSketchText(*tables);
    const auto again = horodisk::ReadSketchText(once);
    if (!again) Fail("a saved sketch does not load again");
    if (horodisk::WriteSketchText(*again) != once) Fail("saving a reloaded sketch changes it");
    return 0;
}
