#pragma once
#include <benchmark/benchmark.h>

#include "platform/surface.h"

namespace horodisk::bench {

// Takes every stroke and paints nothing: what is left of a drawing command is the
// engine's own work.
class NullSurface final : public Surface {
  public:
    void Clear() override {}
    void SetBackColor(Color) override {}
    void SetForeColor(Color) override {}
    void SetDrawWidth(int) override {}
    void SetFontBold(bool) override {}
    void PSet(float, float) override {}
    void LineTo(float, float) override {}
    void Polyline(const PointF* points, std::size_t count) override {
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(count);
    }
    void Circle(float, float, float) override {}
    void SetCurrentXY(float, float) override {}
    void Print(std::string_view) override {}
};

}  // namespace horodisk::bench
