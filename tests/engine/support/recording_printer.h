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

    // The page scale the engine set (SetPageScale), identity if none.
    double scale = 1, dx = 0, dy = 0;

    // The printable area the printer reports: an A4 sheet less 5 mm margins.
    SizeMm printable{200, 287};

    // Failure injection: from the call with this index on (0-based, counting every
    // call) Failed() is true. -1: never.
    int failFrom = -1;
    bool endDocResult = true;

    // Where a recorded drawing position lands on the page.
    PointF OnPage(PointF p) const {
        return {static_cast<float>(dx + scale * p.x), static_cast<float>(dy + scale * p.y)};
    }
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
    SizeMm PrintableArea() const override { return job_.printable; }
    void SetPageScale(double scale, double dx, double dy) override;
    void NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Failed() const override;

  private:
    void Note(const char* name) { job_.calls.emplace_back(name); }
    PrintJob& job_;
};

}  // namespace horodisk::test

namespace horodisk::test {

// What a RecordingPicture was asked to do; it outlives the picture.
struct PictureJob {
    std::string path;
    PictureFormat format = PictureFormat::Svg;
    SizeMm size;
    // "SetFont", "SetForeColor", "Circle", "Polyline", "Print", "Finish", ... in order.
    std::vector<std::string> calls;
    RecordingSurface page;
    std::string fontFamily;
    double fontSize = 0;
    // Failure injection as for PrintJob; finishResult is what Finish returns.
    int failFrom = -1;
    bool finishResult = true;
    bool finished = false;
};

// A PictureFile that records into a PictureJob instead of writing a file.
class RecordingPicture : public PictureFile {
  public:
    explicit RecordingPicture(PictureJob& job) : job_(job) {}

    void Clear() override { Note("Clear"); }
    void SetBackColor(Color c) override { job_.page.SetBackColor(c); }
    void SetForeColor(Color c) override {
        Note("SetForeColor");
        job_.page.SetForeColor(c);
    }
    void SetDrawWidth(int width) override { job_.page.SetDrawWidth(width); }
    void SetFontBold(bool bold) override { job_.page.SetFontBold(bold); }
    void PSet(float x, float y) override {
        Note("PSet");
        job_.page.PSet(x, y);
    }
    void LineTo(float x, float y) override {
        Note("LineTo");
        job_.page.LineTo(x, y);
    }
    void Polyline(const PointF* points, std::size_t count) override {
        Note("Polyline");
        job_.page.Polyline(points, count);
    }
    void Circle(float cx, float cy, float radius) override {
        Note("Circle");
        job_.page.Circle(cx, cy, radius);
    }
    void SetCurrentXY(float x, float y) override { job_.page.SetCurrentXY(x, y); }
    void Print(std::string_view text) override {
        Note("Print");
        job_.page.Print(text);
    }
    void SetFont(std::string_view family, double pointSize) override {
        Note("SetFont");
        job_.fontFamily = family;
        job_.fontSize = pointSize;
    }
    bool Finish() override {
        Note("Finish");
        job_.finished = job_.finishResult;
        return job_.finishResult;
    }
    bool Failed() const override {
        return job_.failFrom >= 0 && static_cast<int>(job_.calls.size()) > job_.failFrom;
    }

  private:
    void Note(const char* name) { job_.calls.emplace_back(name); }
    PictureJob& job_;
};

}  // namespace horodisk::test
