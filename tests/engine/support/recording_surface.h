#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"

namespace horodisk::test {

// Remembers every drawing operation, with the colour, width and boldness in force.
class RecordingSurface : public Surface {
  public:
    enum class Op { Clear, PSet, LineTo, Polyline, Circle, Print };
    struct Call {
        Op op;
        Color color;
        int width;
        bool bold;
        std::vector<PointF>
            points;  // PSet/LineTo: one; Polyline: all; Circle: centre; Print: position
        float radius = 0;
        std::string text;
    };

    void Clear() override;
    void SetBackColor(Color c) override { back = c; }
    void SetForeColor(Color c) override { fore = c; }
    void SetDrawWidth(int w) override { width = w; }
    void SetFontBold(bool b) override { bold = b; }
    void PSet(float x, float y) override;
    void LineTo(float x, float y) override;
    void Polyline(const PointF* points, std::size_t count) override;
    void Circle(float cx, float cy, float radius) override;
    void SetCurrentXY(float x, float y) override { current = {x, y}; }
    void Print(std::string_view text) override;
    // A repair's strokes go to repairCalls, so that calls shows what each event drew itself.
    void BeginRepair(float x0, float y0, float x1, float y1) override;
    void EndRepair() override { repairing = false; }

    std::vector<Call> calls;
    struct Area {
        float x0, y0, x1, y1;
    };
    std::vector<Area> repairs;
    std::vector<Call> repairCalls;
    bool repairing = false;
    Color fore = 0, back = 0;
    int width = 1;
    bool bold = false;
    PointF current{0, 0};

    void Reset() {
        calls.clear();
        repairs.clear();
        repairCalls.clear();
    }
    std::vector<const Call*> Of(Op op) const;

  private:
    void Record(Call c) { (repairing ? repairCalls : calls).push_back(std::move(c)); }
};

}  // namespace horodisk::test
