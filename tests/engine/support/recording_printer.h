#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/recording_surface.h"

namespace horodisk::test {

// What a RecordingPrinter was asked to do. It outlives the printer, which the
// engine destroys at the end of the print command.
struct PrintJob {
    // Every call in order, by name: "SetFont", "NewPage", "SetForeColor", "Circle",
    // "Polyline", "PSet", "LineTo", "SetCurrentXY", "Print", "EndDoc", "Abort", ...
    std::vector<std::string> calls;
    // The drawing itself, with the colour in force for each stroke.
    RecordingSurface page;
    std::string fontFamily;
    double fontSize = 0;

    // Failure injection: from the call with this index on (0-based, counting every
    // call) Failed() is true. -1: never.
    int failFrom = -1;
    bool endDocResult = true;
};

// A Printer that records into a PrintJob instead of printing.
class RecordingPrinter : public Printer {
  public:
    explicit RecordingPrinter(PrintJob& job) : job_(job) {}

    void Clear() override;
    void SetBackColor(Color c) override;
    void SetForeColor(Color c) override;
    void SetDrawWidth(int width) override;
    void SetFontBold(bool bold) override;
    void PSet(float x, float y) override;
    void LineTo(float x, float y) override;
    void Polyline(const PointF* points, std::size_t count) override;
    void Circle(float cx, float cy, float radius) override;
    void SetCurrentXY(float x, float y) override;
    void Print(std::string_view text) override;

    void SetFont(std::string_view family, double pointSize) override;
    void NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Failed() const override;

  private:
    void Note(const char* name) { job_.calls.emplace_back(name); }
    PrintJob& job_;
};

}  // namespace horodisk::test
