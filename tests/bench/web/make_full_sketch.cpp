// Writes the benchmarks' full sketch (199 points and 199 infinite lines, as
// tests/bench/full_sketch.cpp makes it for the desktop benchmarks) to a sketch file for the
// page to open, and prints where its hover move goes on a surface of the given size; given a
// second file, also writes there the drag benchmark's sketch (BuildDragSketch, with its
// construction, so that the page's File > Open brings the recipes) and where its drag goes:
//   web_full_sketch OUT.hdk WIDTH_PX HEIGHT_PX [DRAG.hdk]
//   -> {"point": slot, "pointMm": [x, y], "emptyMm": [x, y]
//       [, "drag": {"point": slot, "fromMm": [x, y], "toMm": [x, y]}]}
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "full_sketch.h"
#include "platform/surface.h"
#include "support/fake_host.h"

namespace {

class NullSurface final : public horodisk::Surface {
  public:
    void Clear() override {}
    void SetBackColor(horodisk::Color) override {}
    void SetForeColor(horodisk::Color) override {}
    void SetDrawWidth(int) override {}
    void SetFontBold(bool) override {}
    void PSet(float, float) override {}
    void LineTo(float, float) override {}
    void Polyline(const horodisk::PointF*, std::size_t) override {}
    void Circle(float, float, float) override {}
    void SetCurrentXY(float, float) override {}
    void Print(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: web_full_sketch OUT.hdk WIDTH_PX HEIGHT_PX [DRAG.hdk]\n");
        return 2;
    }
    NullSurface surface;
    horodisk::test::FakeHost host;
    horodisk::Engine engine(surface, host);
    // Millimetres of a surface as the desktop and the page have them: px * 25.4 / 96.
    engine.Form_Load(std::atoi(argv[2]) * 25.4 / 96, std::atoi(argv[3]) * 25.4 / 96);
    if (!horodisk::bench::BuildFullSketch(engine)) {
        std::fprintf(stderr, "the sketch did not fill the tables\n");
        return 1;
    }
    if (!engine.SaveSketch(argv[1])) {
        std::fprintf(stderr, "cannot save %s\n", argv[1]);
        return 1;
    }
    const horodisk::bench::HoverSpots h = horodisk::bench::FindHoverSpots(engine);
    std::printf("{\"point\": %d, \"pointMm\": [%.17g, %.17g], \"emptyMm\": [%.17g, %.17g]",
                static_cast<int>(h.point), h.pointX, h.pointY, h.emptyX, h.emptyY);
    if (argc == 5) {
        // A fresh engine: the drag sketch is built from an empty one, as in the desktop's.
        horodisk::Engine drag(surface, host);
        drag.Form_Load(std::atoi(argv[2]) * 25.4 / 96, std::atoi(argv[3]) * 25.4 / 96);
        const horodisk::bench::DragSketch d = horodisk::bench::BuildDragSketch(drag);
        if (!d.error.empty()) {
            std::fprintf(stderr, "the drag sketch: %s\n", d.error.c_str());
            return 1;
        }
        if (!drag.SaveSketch(argv[4])) {
            std::fprintf(stderr, "cannot save %s\n", argv[4]);
            return 1;
        }
        std::printf(
            ", \"drag\": {\"point\": %d, \"fromMm\": [%.17g, %.17g], "
            "\"toMm\": [%.17g, %.17g]}",
            static_cast<int>(d.point), d.ax, d.ay, d.bx, d.by);
    }
    std::printf("}\n");
    return 0;
}
