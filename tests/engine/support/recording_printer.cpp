/*
 * Notes each call by name in the job's calls and passes the drawing on to the job's page, which
 * keeps the colours, width and position in force. Everything lands in the PrintJob, so a test can
 * read it after the printer is gone.
 */
#include "support/recording_printer.h"

namespace horodisk::test {

void RecordingPrinter::Clear() {
    Note("Clear");
    // The page records a clear as one more operation; strokes already recorded stay.
    job_.page.Clear();
}
void RecordingPrinter::SetBackColor(Color c) {
    Note("SetBackColor");
    job_.page.SetBackColor(c);
}
void RecordingPrinter::SetForeColor(Color c) {
    Note("SetForeColor");
    job_.page.SetForeColor(c);
}
void RecordingPrinter::SetDrawWidth(int width) {
    Note("SetDrawWidth");
    job_.page.SetDrawWidth(width);
}
void RecordingPrinter::SetFontBold(bool bold) {
    Note("SetFontBold");
    job_.page.SetFontBold(bold);
}
void RecordingPrinter::PSet(float x, float y) {
    Note("PSet");
    job_.page.PSet(x, y);
}
void RecordingPrinter::LineTo(float x, float y) {
    Note("LineTo");
    job_.page.LineTo(x, y);
}
void RecordingPrinter::Polyline(const PointF* points, std::size_t count) {
    Note("Polyline");
    job_.page.Polyline(points, count);
}
void RecordingPrinter::Circle(float cx, float cy, float radius) {
    Note("Circle");
    job_.page.Circle(cx, cy, radius);
}
void RecordingPrinter::SetCurrentXY(float x, float y) {
    Note("SetCurrentXY");
    job_.page.SetCurrentXY(x, y);
}
void RecordingPrinter::Print(std::string_view text) {
    Note("Print");
    job_.page.Print(text);
}
void RecordingPrinter::SetFont(std::string_view family, double pointSize) {
    Note("SetFont");
    job_.fontFamily = family;
    job_.fontSize = pointSize;
}
void RecordingPrinter::SetPageScale(double scale, double dx, double dy) {
    Note("SetPageScale");
    // Strokes stay recorded in unscaled coordinates; PrintJob::OnPage applies these values. With
    // scale 2 and dx 10, x = 5 lands at 20.
    job_.scale = scale;
    job_.dx = dx;
    job_.dy = dy;
}
void RecordingPrinter::NewPage() {
    Note("NewPage");
}
bool RecordingPrinter::EndDoc() {
    Note("EndDoc");
    return job_.endDocResult;
}
void RecordingPrinter::Abort() {
    Note("Abort");
}
bool RecordingPrinter::Failed() const {
    // With failFrom 2, two calls give 2 > 2, false; the third makes it true, and it stays so.
    return job_.failFrom >= 0 && static_cast<int>(job_.calls.size()) > job_.failFrom;
}

}  // namespace horodisk::test
